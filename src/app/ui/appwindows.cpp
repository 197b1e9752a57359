#include "app/ui/appwindows.h"

#include "app/ui/mainwindow.h"
#include "browser/ui/imagebrowser.h"
#include "browser/checklistmodel.h"
#include "platform/mididevice.h"
#include "platform/prompter.h"
#include "tools/captionrules.h"
#include "show/ui/querymusicselect.h"
#include "show/ui/selectsongdialog.h"
#include "show/ui/showwindow.h"
#include "tools/ui/arrangedialog.h"
#include "tools/ui/captiondialog.h"
#include "tools/ui/printpreview.h"
#include "tools/ui/viewwindow.h"

namespace lumetra {

AppWindows::AppWindows(Prompter &prompter, const StartupOptions &startup)
    : m_prompter(prompter)
{
    m_main = std::make_unique<TfmMain>(prompter, startup);
    TfmMain *parent = m_main.get();
    ShowDocument &doc = *m_main->doc;
    m_showDevice = std::make_unique<NullMidiDevice>();
    m_show = std::make_unique<TfmShow>(doc, prompter, *m_main->ShowTimer, *m_showDevice,
                                       *m_main->ShowCaptions1);
    m_selectSong = std::make_unique<TfmSelectSong>(parent);
    m_arrange = std::make_unique<TfmArrange>(doc, parent);
    m_view = std::make_unique<TfmView>(parent);
    m_preview = std::make_unique<TfmPreview>(parent);
    m_caption = std::make_unique<TfmCaption>(doc, parent);
    m_queryMusicSelect = std::make_unique<TfmQueryMusicSelect>(parent);
    wire();
}

AppWindows::~AppWindows() = default;

void AppWindows::wire()
{
    TfmMain &main = *m_main;
    TfmShow *show = m_show.get();
    // The show takes the main window's place; it follows the options and
    // its music flag from the document itself. The advisory of Begin Show
    // (fmQueryMusicSelect) comes with the show music.
    show->setMainWindow(&main);
    QObject::connect(&main, &TfmMain::showCaptionChanged, show, &QWidget::setWindowTitle);
    QObject::connect(main.BeginSlideShow1, &QAction::triggered, show, [show] { show->btBeginClick(); });
    QObject::connect(main.EditSlideCaption1, &QAction::triggered, &main, [this] { EditSlideCaption1Click(); });
    QObject::connect(main.ArrangeSlides1, &QAction::triggered, &main, [this] { ArrangeSlides1Click(); });
    // ShowCaptions1 keeps its state in its own check mark, which the show
    // window reads at each slide and its Hide/Show Caption sets.
}

// "&Edit Slide Caption": the caption of the selected image's slide, the image
// added to the show first when it is not in it.
void AppWindows::EditSlideCaption1Click()
{
    TfmMain &main = *m_main;
    ShowDocument &doc = *main.doc;
    if (main.Splitter3->clb1Items->count() == 0) {
        m_prompter.message(Prompter::Kind::Plain,
                           QStringLiteral("You must select an image before adding a caption"));
        return;
    }
    doc.captionEditing();
    const QString item = main.Splitter3->tickSelected();
    const int slide = CaptionRules::findSlide(doc.slideFiles, item);
    if (slide < 0) {
        m_prompter.message(Prompter::Kind::Plain, QStringLiteral("Error: Can't find Caption."));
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

} // namespace lumetra
