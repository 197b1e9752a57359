// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/appwindows.h"

#include "app/datafolders.h"
#include "app/ui/mainwindow.h"
#include "browser/checklistmodel.h"
#include "browser/ui/folderlist.h"
#include "browser/ui/imagebrowser.h"
#include "browser/ui/imagechecklist.h"
#include "document/showdocument.h"
#include "export/ui/videoexportcommand.h"
#include "platform/exceptionguard.h"
#include "platform/mididevice.h"
#include "platform/prompter.h"
#include "platform/ui/jpegloader.h"
#include "help/ui/contexthelp.h"
#include "help/ui/guidehelp.h"
#include "document/paths.h"
#include "export/videoplan.h"
#include "show/midiimport.h"
#include "show/musicfit.h"
#include "tools/captionrules.h"
#include "show/showsettings.h"
#include "show/ui/querymusicselect.h"
#include "show/ui/selectsongdialog.h"
#include "show/ui/showwindow.h"
#include "showfile/ui/recentfilesmenu.h"
#include "help/helpcontext.h"
#include "tools/ui/arrangedialog.h"
#include "tools/ui/captiondialog.h"
#include "tools/ui/creditsbox.h"
#include "tools/ui/printpreview.h"
#include "tools/ui/viewwindow.h"
#include "help/userguide.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QPrinter>
#include <QSettings>

namespace lumetra {

namespace {
MidiDevice &orSilent(MidiDevice *given, std::unique_ptr<MidiDevice> &own)
{
    if (given)
        return *given;
    own = std::make_unique<NullMidiDevice>();
    return *own;
}
} // namespace

AppWindows::AppWindows(Prompter &prompter, const StartupOptions &startup, Music music,
                       std::optional<DecodeBudget> decodeBudget, VideoExporter::Services video)
    : m_rootPrompter(prompter)
    , m_showMusic(orSilent(music.show, m_ownShowMusic))
    , m_previewMusic(orSilent(music.preview, m_ownPreviewMusic))
    , m_evenLoudness(std::move(music.evenLoudness))
{
    m_main = std::make_unique<TfmMain>(prompter, startup);
    TfmMain *parent = m_main.get();
    // The main window's commands show their boxes over the main window;
    // each other window binds the prompter to itself.
    Prompter &mainPrompter = m_main->prompter();
    m_help = std::make_unique<GuideHelp>(
        startup.folders.data + QLatin1Char('/') + userGuideFileName(), mainPrompter);
    ShowDocument &doc = *m_main->doc;
    m_show = std::make_unique<TfmShow>(doc, prompter, *m_main->ShowTimer, m_showMusic,
                                       *m_main->ShowCaptions1);
    m_selectSong = std::make_unique<TfmSelectSong>(doc, doc.exeDir, m_previewMusic, parent, video.songs);
    m_arrange = std::make_unique<TfmArrange>(doc, parent);
    m_view = std::make_unique<TfmView>(doc, prompter, parent,
                                       decodeBudget.value_or(JpegLoader::currentDecodeBudget()));
    m_caption = std::make_unique<TfmCaption>(doc, parent);
    m_queryMusicSelect = std::make_unique<TfmQueryMusicSelect>(*m_selectSong, parent);
    // The export draws the show's transition and motion as the show window
    // has them now.
    m_settings = userSettings();
    TfmShow *show = m_show.get();
    m_songs = video.songs;
    m_exportVideo = std::make_unique<VideoExportCommand>(
        doc, mainPrompter, *m_main->ShowCaptions1, std::move(video), *m_settings,
        [show] { return show->settings(); }, parent);
    m_main->EvenLoudness1->setChecked(m_show->settings().evenLoudness);
    wire();
    wireHelp();
}

AppWindows::~AppWindows() = default;

HelpSystem &AppWindows::help() const
{
    return *m_help;
}

QPrinter &AppWindows::printer() const
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

TfmPreview &AppWindows::fmPreview() const
{
    if (!m_preview) {
        m_preview = std::make_unique<TfmPreview>(m_view->viewJpeg, printer(), m_rootPrompter, m_main.get());
        new ContextHelp(m_preview.get(), *m_help, ContextHelp::Style::Popup);
    }
    return *m_preview;
}

void AppWindows::wire()
{
    TfmMain &main = *m_main;
    TfmShow *show = m_show.get();
    // The show takes the main window's place; it follows the options and
    // its music flag from the document itself.
    show->setMainWindow(&main);
    QObject::connect(&main, &TfmMain::showCaptionChanged, show, &QWidget::setWindowTitle);
    QObject::connect(main.BeginSlideShow1, &QAction::triggered, show, [show] { show->btBeginClick(); });
    QObject::connect(main.EditSlideCaption1, &QAction::triggered, &main, [this] { EditSlideCaption1Click(); });
    QObject::connect(main.ArrangeSlides1, &QAction::triggered, &main, [this] { ArrangeSlides1Click(); });
    QObject::connect(main.ExportVideo1, &QAction::triggered, &main,
                     [this] { guarded([&] { m_exportVideo->exportVideo(); }); });
    // ShowCaptions1 keeps its state in its own check mark, which the show
    // window reads at each slide and its Hide/Show Caption sets.

    // The viewer, and from its print button the print preview.
    QObject::connect(main.ViewImage1, &QAction::triggered, &main,
                     [this] { guarded([&] { ViewImage1Click(); }); });
    QObject::connect(m_view.get(), &TfmView::printRequested, &main,
                     [this] { guarded([&] { fmPreview().Execute(); }); });

    // The splash at the first showing, the about box, the user's guide.
    TfmMain *owner = &main;
    const int splash = main.startup.splashMilliseconds;
    QObject::connect(&main, &TfmMain::creditsRequested, owner, [owner, splash](bool isSplash) {
        if (!isSplash)
            TfmCreditsR::ShowCredits(owner, TfmCreditsR::About);
        else if (splash > 0)
            TfmCreditsR::ShowCredits(owner, TfmCreditsR::Splash, splash);
    });
    QObject::connect(main.About1, &QAction::triggered, owner,
                     [owner] { guarded([&] { TfmCreditsR::ShowCredits(owner, TfmCreditsR::About); }); });
    QObject::connect(main.QuickStartGuide1, &QAction::triggered, owner,
                     [this] { guarded([&] { openUserGuide(*m_help, m_main->prompter()); }); });
    // The program ends with its main window: the help window goes too.
    QObject::connect(&main, &TfmMain::closing, owner, [this] { m_help->closeWindow(); });

    // Music: the track dialog (its result is not read), the import, and the
    // advisory that Begin Show shows when music is on and no track is chosen.
    ShowDocument &doc = *main.doc;
    TfmSelectSong *selectSong = m_selectSong.get();
    QObject::connect(main.SelectAudio1, &QAction::triggered, selectSong, [selectSong] { selectSong->exec(); });
    QObject::connect(main.ImportMusicFilemid1, &QAction::triggered, &main,
                     [this, &doc] { importMusicFile(m_main->prompter(), doc.exeDir, m_songs); });
    QObject::connect(main.FitSlidesToMusic1, &QAction::triggered, &main,
                     [this] { guarded([&] { FitSlidesToMusic1Click(); }); });
    QObject::connect(main.EvenLoudness1, &QAction::toggled, &main, [this](bool on) {
        // Kept with the show's other settings, which the show window owns.
        ShowSettings settings = m_show->settings();
        if (settings.evenLoudness == on)
            return;
        settings.evenLoudness = on;
        m_show->setSettings(settings);
        m_show->saveSettings();
        if (m_evenLoudness)
            m_evenLoudness(on);
    });
    TfmQueryMusicSelect *query = m_queryMusicSelect.get();
    show->setQueryMusicSelect([query] { query->exec(); });
    // A show with music (opened, or its tracks chosen): the synthesizer may
    // load in the background, so that Begin Show's first note is not late.
    // The synthesizer lets go after a while without music; it loads again
    // whenever the show may soon begin: the main window brought to the front
    // again, the File menu opened, the Begin button pressed (it acts on its
    // release).
    MidiDevice *showMusic = &m_showMusic;
    const auto prepareMusic = [&doc, showMusic] {
        if (doc.musicEnabled() && !doc.trackFiles.isEmpty())
            showMusic->prepare();
    };
    QObject::connect(&doc, &ShowDocument::statusBarUpdate, &main, prepareMusic);
    QObject::connect(&main, &TfmMain::showCaptionChanged, &main, prepareMusic); // a show opened
    QObject::connect(&main, &TfmMain::broughtToFront, &main, prepareMusic);
    QObject::connect(main.File1, &QMenu::aboutToShow, &main, prepareMusic);
    QObject::connect(main.btBegin, &QPushButton::pressed, &main, prepareMusic);
}

// "&Edit Slide Caption": the caption of the selected image's slide, the image
// added to the show first when it is not in it.
void AppWindows::EditSlideCaption1Click()
{
    TfmMain &main = *m_main;
    ShowDocument &doc = *main.doc;
    if (main.Splitter3->clb1Items->count() == 0) {
        m_main->prompter().message(Prompter::Kind::Plain,
                           QCoreApplication::translate("AppWindows", "You must select an image before adding a caption"));
        return;
    }
    doc.captionEditing();
    const QString item = main.Splitter3->tickSelected();
    const int slide = CaptionRules::findSlide(doc.slideFiles, item);
    if (slide < 0) {
        m_main->prompter().message(Prompter::Kind::Plain, QCoreApplication::translate("AppWindows", "Error: Can't find Caption."));
        return;
    }
    m_caption->editIndex = slide;
    m_caption->exec();
}

// "&Arrange Slides": the dialog, then the show counts as changed and the
// preview shows the selected image under its new slide number.
void AppWindows::ArrangeSlides1Click()
{
    m_arrange->exec();
    m_main->doc->slidesArranged();
    m_main->Splitter3->refreshPreview();
}

// "Fit Slides to &Music": the delay that makes the show last about as long as
// its tracks once through, or a message that says why none does.
void AppWindows::FitSlidesToMusic1Click()
{
    ShowDocument &doc = *m_main->doc;
    QList<ExportTrack> tracks;
    for (const QString &path : doc.trackFiles.items())
        tracks.append(readExportTrack(FilePart::whole(path), localName(path), m_songs));
    const MusicFit fit = fitDelayToMusic(musicCycleSeconds(tracks), doc.slideFiles.count());
    if (!fit.fits) {
        m_main->prompter().message(Prompter::Kind::Information, fit.text);
        return;
    }
    // As if the user had moved the delay's track bar.
    if (fit.delaySeconds != doc.delay())
        doc.delayChange(fit.delaySeconds);
}

// F1: the main window and the show window open the topic in the help window;
// the dialogs with the help button show it as a pop-up. The viewer, the
// credits box and the music advisory have no topics.
void AppWindows::wireHelp()
{
    TfmMain &main = *m_main;
    auto *mainHelp = new ContextHelp(&main, *m_help, ContextHelp::Style::Window);
    for (QMenu *menu : {main.File1, static_cast<QMenu *>(main.miRecent), main.Options1})
        mainHelp->watchMenu(menu);
    setHelpContext(main.File1->menuAction(), HelpContext::FileMenus);
    setHelpContext(main.Options1->menuAction(), HelpContext::FileMenus);
    setHelpContext(m_show.get(), HelpContext::ShowWindow);
    new ContextHelp(m_show.get(), *m_help, ContextHelp::Style::Window);
    for (QWidget *dialog : std::initializer_list<QWidget *>{m_caption.get(), m_arrange.get(), m_selectSong.get()})
        new ContextHelp(dialog, *m_help, ContextHelp::Style::Popup);
    // The print preview gets its own when it is made (fmPreview()).
}

void AppWindows::ViewImage1Click()
{
    ImageBrowser &browser = *m_main->Splitter3;
    if (browser.clb1Items->count() == 0) {
        m_main->prompter().message(Prompter::Kind::Plain,
                           QCoreApplication::translate("AppWindows", "There are no images in this directory to view."));
        return;
    }
    const int row = browser.ensureSelection();
    const QString path = browser.itemPath(row);
    // A file gone since the folder was listed: nothing happens.
    if (!QFileInfo(path).isFile())
        return;
    m_view->ViewImage(browser.dlb1->directory(), browser.clb1Items->name(row));
}

} // namespace lumetra
