// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/mainwindow.h"

#include "app/ui/commandbuttons.h"
#include "app/ui/mainwindowfilehost.h"
#include "browser/checklistmodel.h"
#include "browser/statustext.h"
#include "browser/ui/folderlist.h"
#include "common/ui/icons.h"
#include "browser/ui/imagebrowser.h"
#include "browser/ui/optionspanel.h"
#include "common/ui/previewpanel.h"
#include "browser/ui/statuspanels.h"
#include "document/paths.h"
#include "help/helpcontext.h"
#include "help/ui/contexthelp.h"
#include "platform/exceptionguard.h"
#include "platform/ioerror.h"
#include "platform/prompter.h"
#include "showfile/recentfiles.h"
#include "showfile/ui/recentfilesmenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumetra {

namespace {

constexpr int ControlWidth = 217;

} // namespace

// ---------------------------------------------------------------------------
// Construction

TfmMain::TfmMain(Prompter &prompter, const StartupOptions &startupOptions, QWidget *parent)
    : QMainWindow(parent)
    , startup(startupOptions)
    , m_ownPrompter(prompter.forWindow(this))
    , m_prompter(*m_ownPrompter)
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowIcon(Icons::application());
    setHelpContext(this, HelpContext::MainWindow);
    doc = new ShowDocument(this);
    buildMenus();
    buildControls();
    // The designed size; when the control column needs more room for its
    // captions in this font, the window grows by that much so that the file
    // list and the folder list keep their designed widths.
    const int extra = qMax(0, pnControl->sizeHint().width() - ControlWidth);
    resize(565 + extra, 473);
    FormCreate();
}

void TfmMain::buildControls()
{
    auto *central = new QWidget(this);
    auto *outer = new QHBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // ---- pnControl: preview, options, speed buttons, Begin and Select All ----
    pnControl = new QFrame(central);
    pnControl->setObjectName(QStringLiteral("pnControl"));
    pnControl->setFrameShape(QFrame::StyledPanel);
    // The designed widths are minimums: captions must fit whatever the font.
    pnControl->setMinimumWidth(ControlWidth);
    pnControl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *control = new QVBoxLayout(pnControl);
    control->setContentsMargins(6, 4, 6, 6);
    control->setSpacing(4);

    lbSlideNo = new QLabel(tr("Preview"), pnControl);
    lbSlideNo->setObjectName(QStringLiteral("lbSlideNo"));
    lbSlideNo->setAlignment(Qt::AlignCenter);
    QFont bold = lbSlideNo->font();
    bold.setBold(true);
    lbSlideNo->setFont(bold);
    control->addWidget(lbSlideNo);

    pnPreview = new PreviewPanel(pnControl);
    connect(pnPreview, &PreviewPanel::headingChanged, lbSlideNo, &QLabel::setText);
    control->addWidget(pnPreview, 0, Qt::AlignHCenter);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(4);
    middle->setContentsMargins(0, 0, 0, 0);
    pnOptions = new OptionsPanel(*doc, pnControl);
    follow(pnOptions->btSelectAudio, SelectAudio1);
    middle->addWidget(pnOptions);

    Bevel2 = new QFrame(pnControl);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameShape(QFrame::StyledPanel);
    Bevel2->setFrameShadow(QFrame::Sunken);
    auto *speed = new QVBoxLayout(Bevel2);
    speed->setContentsMargins(2, 4, 2, 4);
    speed->setSpacing(4);
    btView = speedButton(Bevel2, "btView", ViewImage1, Icons::view(), tr("View Image"));
    btCaption = speedButton(Bevel2, "btCaption", EditSlideCaption1, Icons::caption(),
                            tr("Edit Caption"));
    btArrange = speedButton(Bevel2, "btArrange", ArrangeSlides1, Icons::arrange(),
                            tr("Arrange Slides"));
    btOpen = speedButton(Bevel2, "btOpen", Open1, Icons::open(), tr("Open Slide Show"));
    btSave = speedButton(Bevel2, "btSave", SaveSildeShow1, Icons::save(),
                         tr("Save Slide Show"));
    for (QToolButton *b : {btView, btCaption, btArrange, btOpen, btSave})
        speed->addWidget(b, 0, Qt::AlignHCenter);
    speed->addStretch(1);
    middle->addWidget(Bevel2, 0);
    control->addLayout(middle);

    Splitter3 = new ImageBrowser(*doc, *pnPreview, m_prompter, central);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    btBegin = new QPushButton(Icons::begin(), tr("&Begin Show"), pnControl);
    btBegin->setObjectName(QStringLiteral("btBegin"));
    follow(btBegin, BeginSlideShow1);
    bottom->addWidget(btBegin, 1);
    bottom->addWidget(Splitter3->btSelAll, 1);
    // A taller window leaves the room above the buttons: Begin Show and
    // Select All stay at the bottom of the column.
    control->addStretch(1);
    control->addLayout(bottom);
    // The column never narrows below what its controls need: at the window's
    // minimum size nothing in it overlaps.
    pnControl->setMinimumWidth(qMax(ControlWidth, pnControl->sizeHint().width()));
    outer->addWidget(pnControl);
    outer->addWidget(Splitter3, 1);
    setCentralWidget(central);

    sbMain = new StatusPanels(this);
    setStatusBar(sbMain);

    ShowTimer = new QTimer(this);
    ShowTimer->setObjectName(QStringLiteral("ShowTimer"));
    ShowTimer->setInterval(doc->showTimerInterval());
}

void TfmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto item = [](QMenu *menu, QAction *&action, const char *name, const QString &caption) {
        action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        setHelpContext(action, HelpContext::FileMenus);
    };

    File1 = bar->addMenu(tr("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    item(File1, BeginSlideShow1, "BeginSlideShow1", tr("&Begin Slide Show"));
    item(File1, NewSlideShow1, "NewSlideShow1", tr("&New Slide Show"));
    item(File1, Open1, "Open1", tr("&Open Slide Show"));
    item(File1, SaveSildeShow1, "SaveSildeShow1", tr("&Save Slide Show"));
    item(File1, SaveAs1, "SaveAs1", tr("Save &As"));
    item(File1, ExportVideo1, "ExportVideo1", tr("Export &Video..."));
    item(File1, Exit1, "Exit1", tr("E&xit"));
    File1->addSeparator()->setObjectName(QStringLiteral("N2"));
    // The keys every desktop program answers, beside the menus' own letters.
    BeginSlideShow1->setShortcut(QKeySequence(Qt::Key_F5)); // as presentation programs do
    NewSlideShow1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveSildeShow1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ExportVideo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    miRecent = new RecentFilesMenu(tr("&Recent Files"), File1);
    File1->addMenu(miRecent);
    setHelpContext(miRecent->menuAction(), HelpContext::FileMenus);
    connect(miRecent, &RecentFilesMenu::picked, this,
            [this](const QString &path) { guarded([&] { RecentFileClick(path); }); });

    Options1 = bar->addMenu(tr("&Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    item(Options1, ArrangeSlides1, "ArrangeSlides1", tr("&Arrange Slides"));
    item(Options1, EditSlideCaption1, "EditSlideCaption1", tr("&Edit Slide Caption"));
    // Songs as well as MIDI files: the file dialog names the kinds.
    item(Options1, ImportMusicFilemid1, "ImportMusicFilemid1", tr("&Import Music File"));
    item(Options1, ViewImage1, "ViewImage1", tr("&View Image"));
    Options1->addSeparator()->setObjectName(QStringLiteral("N3"));
    item(Options1, EnablePreview1, "EnablePreview1", tr("&Enable Preview Window"));
    EnablePreview1->setCheckable(true);
    EnablePreview1->setChecked(true);
    item(Options1, ShowCaptions1, "ShowCaptions1", tr("&Show Slide Captions"));
    ShowCaptions1->setCheckable(true);
    ShowCaptions1->setChecked(true);
    Options1->addSeparator()->setObjectName(QStringLiteral("N4"));
    item(Options1, FitSlidesToMusic1, "FitSlidesToMusic1", tr("Fit Slides to &Music"));
    item(Options1, EvenLoudness1, "EvenLoudness1", tr("Even &Loudness"));
    EvenLoudness1->setCheckable(true);
    EvenLoudness1->setChecked(true);

    // Not in a menu: the options panel's button is its only view.
    SelectAudio1 = new QAction(tr("Select Audio &Tracks"), this);
    SelectAudio1->setObjectName(QStringLiteral("SelectAudio1"));

    Help1 = bar->addMenu(tr("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    QuickStartGuide1 = Help1->addAction(tr("&User's Guide"));
    QuickStartGuide1->setObjectName(QStringLiteral("QuickStartGuide1"));
    Help1->addSeparator()->setObjectName(QStringLiteral("N1"));
    About1 = Help1->addAction(tr("&About..."));
    About1->setObjectName(QStringLiteral("About1"));
}

// FormCreate: runs before any other window exists and touches none of them.
void TfmMain::FormCreate()
{
    ApplyStartupWindowState();
    setExceptionHandler([this](const QString &m) { AppException(m); });

    m_workFolder = std::make_unique<WorkFolder>();
    // The folder that holds every working folder never enters the desktop's
    // thumbnail cache.
    pnPreview->useThumbnailCache(m_workFolder->parentFolder());
    m_fileHost = std::make_unique<MainWindowFileHost>(*this);
    m_fileCommands = std::make_unique<ShowFileCommands>(*doc, *m_fileHost, m_prompter);
    doc->workDir = m_workFolder->path();
    doc->exeDir = startup.folders.user;
    doc->appTitle = QStringLiteral("Lumetra");
    doc->firstShow = true;
    doc->previewOn = true;
    setWindowTitle(mainCaption(doc->appTitle, doc->showFile));
    UpdateRecentFiles(doc->showFile, true);
    setAcceptDrops(true);
    wireCommands();
    updateActions();
}

void TfmMain::wireCommands()
{
    auto on = [this](QAction *command, auto handler) {
        connect(command, &QAction::triggered, this, [this, handler] { guarded([&] { handler(); }); });
    };
    on(NewSlideShow1, [this] { m_fileCommands->newShow(); });
    on(Open1, [this] { LoadShow(QString()); });
    on(SaveSildeShow1, [this] { m_fileCommands->SaveShow(false); });
    on(SaveAs1, [this] { m_fileCommands->SaveShow(true); });
    on(Exit1, [this] { close(); });
    on(EnablePreview1, [this] { EnablePreview1Click(); });
    connect(File1, &QMenu::aboutToShow, this, [this] {
        miRecent->menuAction()->setEnabled(!doc->recentFiles.isEmpty());
        updateActions();
    });
    connect(Options1, &QMenu::aboutToShow, this, &TfmMain::updateActions);

    connect(Splitter3, &ImageBrowser::changed, this, [this] {
        UpdateStatusBar();
        updateActions();
    });
    connect(doc, &ShowDocument::statusBarUpdate, this, &TfmMain::UpdateStatusBar);
    connect(doc, &ShowDocument::delayChanged, this,
            [this] { ShowTimer->setInterval(doc->showTimerInterval()); });
}

void TfmMain::ApplyStartupWindowState()
{
    switch (startup.windowState) {
    case StartupOptions::WindowState::Minimized:
        setWindowState(windowState() | Qt::WindowMinimized);
        break;
    case StartupOptions::WindowState::Maximized:
        setWindowState(windowState() | Qt::WindowMaximized);
        break;
    case StartupOptions::WindowState::Normal:
        break;
    }
}

// FormDestroy: the document goes, then the working folder is emptied and
// removed. A folder that cannot be removed is reported and stays.
TfmMain::~TfmMain()
{
    // The controls outlive this part of the object while QWidget tears them
    // down; none of their signals may reach a handler any more.
    for (QObject *child : findChildren<QObject *>())
        for (QObject *handlers : std::initializer_list<QObject *>{this, Splitter3, pnOptions, pnPreview})
            QObject::disconnect(child, nullptr, handlers, nullptr);
    m_fileCommands.reset();
    m_fileHost.reset();
    delete doc;
    doc = nullptr;
    if (const int err = m_workFolder->remove())
        AppException(IoError(err).message());
    setExceptionHandler({});
}

// ---------------------------------------------------------------------------
// Showing and closing

void TfmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system (a restore from the
    // task bar); FormShow runs when the program shows the window.
    if (!event->spontaneous())
        guarded([&] { FormShow(); });
}

void TfmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        emit broughtToFront();
}

void TfmMain::FormShow()
{
    if (doc->firstShow) {
        doc->firstShow = false;
        // Centred on the screen the first time.
        if (QScreen *s = screen(); s && !isMaximized() && !isMinimized()) {
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
        emit creditsRequested(true);
        // Said once: without a working folder no show can be opened.
        if (const QString problem = m_workFolder->problem(); !problem.isEmpty())
            m_prompter.message(Prompter::Kind::Warning, workFolderStartupWarning(problem));
        if (!startup.tracksNotCopied.isEmpty())
            m_prompter.message(Prompter::Kind::Warning,
                               tracksNotCopiedText(doc->exeDir + QLatin1Char('/') + trackLibraryFolderName(),
                                                   startup.tracksNotCopied));
        if (!startup.showPath.isEmpty())
            LoadShow(startup.showPath);
    }
    Splitter3->refreshOnShow();
    UpdateStatusBar();
    updateActions();
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    // A show is being written or read: the lists are half filled, and the
    // work must finish (or be cancelled) before anything else runs.
    if (busy()) {
        event->ignore();
        return;
    }
    bool canClose = true;
    guarded([&] { canClose = FormCloseQuery(); });
    if (canClose)
        guarded([&] { canClose = FormClose(); });
    if (canClose) {
        event->accept();
        emit closing();
    } else {
        event->ignore();
    }
}

bool TfmMain::busy() const
{
    return m_fileHost && m_fileHost->busy();
}

bool TfmMain::FormCloseQuery()
{
    return m_prompter.message(Prompter::Kind::Confirm, tr("Quit Lumetra?"),
                              Prompter::Buttons::YesNo)
        == Prompter::Answer::Yes;
}

bool TfmMain::FormClose()
{
    if (doc->modified()
        && m_prompter.message(Prompter::Kind::Confirm, saveChangesQuestion(doc->showFile),
                              Prompter::Buttons::YesNo)
               == Prompter::Answer::Yes
        // Cancelling the file dialog ends the program without saving, as the
        // user chose; a save that failed keeps the show and the window.
        && SaveShow() == ShowFileCommands::SaveResult::NotSaved)
        return false;
    // Leave the working folder so that nothing holds it when it is removed.
    try {
        Splitter3->browseTo(doc->exeDir);
    } catch (const IoError &) {
        QDir::setCurrent(QDir::rootPath());
    }
    return true;
}

void TfmMain::AppException(const QString &message)
{
    m_prompter.message(Prompter::Kind::Error, appExceptionText(message), Prompter::Buttons::Ok);
}

void TfmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfmMain::dropEvent(QDropEvent *event)
{
    const QStringList paths = droppedFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has ended, so the program the files came from is
    // not held up by the questions and the progress of the open.
    QTimer::singleShot(0, this, [this, paths] { guarded([&] { FilesDropped(paths); }); });
}

// ---------------------------------------------------------------------------
// Status and commands

void TfmMain::UpdateStatusBar()
{
    sbMain->showTexts(statusTexts(doc->slideFiles.count(), doc->trackFiles.count(), doc->delay(),
                                  doc->advance(), doc->loop()));
}

void TfmMain::updateActions()
{
    const ButtonStates b = doc->buttonStates(Splitter3->clb1Items->count());
    ArrangeSlides1->setEnabled(b.arrange);
    BeginSlideShow1->setEnabled(b.begin);
    ExportVideo1->setEnabled(b.begin);
    ViewImage1->setEnabled(b.view);
    EditSlideCaption1->setEnabled(b.caption);
}

void TfmMain::EnablePreview1Click()
{
    // The menu item has inverted its own check mark.
    doc->previewOn = EnablePreview1->isChecked();
    Splitter3->previewSwitched();
}

// ---------------------------------------------------------------------------
// Shows on disk

void TfmMain::LoadShow(const QString &path)
{
    m_fileCommands->LoadShow(path);
}

ShowFileCommands::SaveResult TfmMain::SaveShow()
{
    return m_fileCommands->SaveShow(false);
}

void TfmMain::UpdateRecentFiles(const QString &path, bool load)
{
    lumetra::UpdateRecentFiles(doc->recentFiles, doc->exeDir, path, load);
    recentFilesChanged();
}

void TfmMain::recentFilesChanged()
{
    miRecent->setPaths(doc->recentFiles.items());
}

void TfmMain::RecentFileClick(const QString &path)
{
    LoadShow(path);
}

// Files dropped on the window from the desktop: the first one is opened,
// whatever it is; LoadShow refuses what is not a show.
void TfmMain::FilesDropped(const QStringList &paths)
{
    if (!paths.isEmpty())
        LoadShow(paths.first());
}

} // namespace lumetra
