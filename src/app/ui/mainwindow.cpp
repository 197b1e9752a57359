#include "app/ui/mainwindow.h"

#include "app/ui/appwindows.h"
#include "app/ui/lumetraapplication.h"
#include "app/workfolder.h"
#include "browser/checklistmodel.h"
#include "browser/folderlisting.h"
#include "browser/previewfit.h"
#include "browser/statustext.h"
#include "browser/ui/drivebox.h"
#include "browser/ui/folderlist.h"
#include "browser/ui/icons.h"
#include "browser/ui/imagechecklist.h"
#include "browser/ui/previewpanel.h"
#include "document/paths.h"
#include "platform/ioerror.h"
#include "platform/prompter.h"
#include "platform/volumes.h"
#include "show/ui/showwindow.h"
#include "showfile/workdir.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QScopedValueRollback>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumetra {

namespace {

constexpr int ControlWidth = 217;
constexpr int FilesWidth = 179;
constexpr int OptionsWidth = 167;
constexpr int OptionsHeight = 163;
const char *const HelpContext = "helpContext";

const QString SelectAllCaption = QStringLiteral("&Select All >>");
const QString UnselectAllCaption = QStringLiteral("&Unselect All >>");

// The hourglass for the whole application, restored on every path out.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// lbDelay2: a minus sign under the track bar's left end and a plus sign under
// its right end. The text keeps the classic spacing; the signs are drawn at
// the ends so that they sit under the bar whatever the font.
class SignLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        const QRect r = contentsRect().adjusted(4, 0, -4, 0);
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("-"));
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("+"));
    }
};

void keepSpaceWhenHidden(QWidget *w)
{
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
}

QFrame *panel(QWidget *parent, const char *name, QFrame::Shape shape = QFrame::NoFrame)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(shape);
    return f;
}

QToolButton *speedButton(QWidget *parent, const char *name, const QIcon &icon, const QString &hint)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(icon);
    b->setIconSize(QSize(22, 22));
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(34, 32);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

TfmMain::TfmMain(const StartupOptions &startupOptions, QWidget *parent)
    : QMainWindow(parent)
    , startup(startupOptions)
{
    setObjectName(QStringLiteral("fmMain"));
    setWindowIcon(Icons::application());
    setProperty(HelpContext, 200);
    buildControls();
    buildMenus();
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
    pnControl = panel(central, "pnControl", QFrame::StyledPanel);
    // The designed widths are minimums: captions must fit whatever the font.
    pnControl->setMinimumWidth(ControlWidth);
    pnControl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *control = new QVBoxLayout(pnControl);
    control->setContentsMargins(6, 4, 6, 6);
    control->setSpacing(4);

    lbSlideNo = new QLabel(QStringLiteral("Preview"), pnControl);
    lbSlideNo->setObjectName(QStringLiteral("lbSlideNo"));
    lbSlideNo->setAlignment(Qt::AlignCenter);
    QFont bold = lbSlideNo->font();
    bold.setBold(true);
    lbSlideNo->setFont(bold);
    control->addWidget(lbSlideNo);

    pnPreview = new PreviewPanel(pnControl);
    PreviewImage = pnPreview->image();
    lbPreviewFile = pnPreview->fileLabel();
    control->addWidget(pnPreview, 0, Qt::AlignHCenter);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(4);
    middle->setContentsMargins(0, 0, 0, 0);

    pnOptions = panel(pnControl, "pnOptions", QFrame::StyledPanel);
    pnOptions->setFrameShadow(QFrame::Raised);
    pnOptions->setMinimumWidth(OptionsWidth);
    pnOptions->setMinimumHeight(OptionsHeight);
    auto *opts = new QVBoxLayout(pnOptions);
    opts->setContentsMargins(5, 3, 5, 4);
    opts->setSpacing(1);

    Label3 = new QLabel(QStringLiteral("Slide Show Options"), pnOptions);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(bold);
    opts->addWidget(Label3);
    auto *bevel1 = new QFrame(pnOptions);
    bevel1->setObjectName(QStringLiteral("Bevel1"));
    bevel1->setFrameShape(QFrame::HLine);
    bevel1->setFrameShadow(QFrame::Sunken);
    opts->addWidget(bevel1);

    auto check = [&](QCheckBox *&box, const char *name, const QString &caption, int help) {
        box = new QCheckBox(caption, pnOptions);
        box->setObjectName(QLatin1String(name));
        box->setChecked(true);
        if (help)
            box->setProperty(HelpContext, help);
    };
    check(chkAutoSize, "chkAutoSize", QStringLiteral("Fit Image to &Window"), 240);
    opts->addWidget(chkAutoSize);
    check(chkLoop, "chkLoop", QStringLiteral("&Loop Slide Show"), 240);
    opts->addWidget(chkLoop);

    auto *advanceRow = new QHBoxLayout;
    advanceRow->setSpacing(0);
    check(chkAdvance, "chkAdvance", QStringLiteral("&Automatic Advance"), 240);
    advanceRow->addWidget(chkAdvance);
    LbDelay = new QLabel(QStringLiteral(": 10 Sec"), pnOptions);
    LbDelay->setObjectName(QStringLiteral("LbDelay"));
    keepSpaceWhenHidden(LbDelay);
    advanceRow->addWidget(LbDelay);
    advanceRow->addStretch(1);
    opts->addLayout(advanceRow);

    Delay = new QSlider(Qt::Horizontal, pnOptions);
    Delay->setObjectName(QStringLiteral("Delay"));
    Delay->setRange(ShowDocument::MinDelay, ShowDocument::MaxDelay);
    Delay->setValue(ShowDocument::DefaultDelay);
    Delay->setSingleStep(1);
    Delay->setPageStep(5);
    Delay->setTickInterval(5);
    Delay->setTickPosition(QSlider::TicksAbove);
    Delay->setProperty(HelpContext, 240);
    Delay->setToolTip(QStringLiteral("Seconds per slide"));
    keepSpaceWhenHidden(Delay);
    opts->addWidget(Delay);

    lbDelay2 = new SignLabel(QStringLiteral("-                            +"), pnOptions);
    lbDelay2->setObjectName(QStringLiteral("lbDelay2"));
    QFont signs(QStringLiteral("Arial"));
    signs.setPixelSize(15);
    signs.setBold(true);
    lbDelay2->setFont(signs);
    lbDelay2->setFixedHeight(16);
    keepSpaceWhenHidden(lbDelay2);
    opts->addWidget(lbDelay2);

    check(chkSEnable, "chkSEnable", QStringLiteral("&Enable Music Tracks"), 0);
    opts->addWidget(chkSEnable);

    btSelectAudio = new QPushButton(Icons::audio(), QStringLiteral("Select Audio &Tracks"), pnOptions);
    btSelectAudio->setObjectName(QStringLiteral("btSelectAudio"));
    btSelectAudio->setProperty(HelpContext, 230);
    opts->addWidget(btSelectAudio);
    opts->addStretch(1);
    middle->addWidget(pnOptions);

    Bevel2 = panel(pnControl, "Bevel2", QFrame::StyledPanel);
    Bevel2->setFrameShadow(QFrame::Sunken);
    auto *speed = new QVBoxLayout(Bevel2);
    speed->setContentsMargins(2, 4, 2, 4);
    speed->setSpacing(4);
    btView = speedButton(Bevel2, "btView", Icons::view(), QStringLiteral("View Image"));
    btCaption = speedButton(Bevel2, "btCaption", Icons::caption(), QStringLiteral("Edit Caption"));
    btArrange = speedButton(Bevel2, "btArrange", Icons::arrange(), QStringLiteral("Arrange Slides"));
    btOpen = speedButton(Bevel2, "btOpen", Icons::open(), QStringLiteral("Open Slide Show"));
    btSave = speedButton(Bevel2, "btSave", Icons::save(), QStringLiteral("Save Slide Show"));
    for (QToolButton *b : {btView, btCaption, btArrange, btOpen, btSave})
        speed->addWidget(b, 0, Qt::AlignHCenter);
    speed->addStretch(1);
    middle->addWidget(Bevel2, 0);
    control->addLayout(middle);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    btBegin = new QPushButton(Icons::begin(), QStringLiteral("&Begin Show"), pnControl);
    btBegin->setObjectName(QStringLiteral("btBegin"));
    btBegin->setEnabled(false);
    btSelAll = new QPushButton(SelectAllCaption, pnControl);
    btSelAll->setObjectName(QStringLiteral("btSelAll"));
    bottom->addWidget(btBegin, 1);
    bottom->addWidget(btSelAll, 1);
    control->addLayout(bottom);
    control->addStretch(1);
    outer->addWidget(pnControl);

    // ---- pn3 | Splitter3 | pn2 ------------------------------------------------
    Splitter3 = new QSplitter(Qt::Horizontal, central);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setHandleWidth(3);
    Splitter3->setChildrenCollapsible(false);

    pn3 = panel(Splitter3, "pn3");
    auto *files = new QVBoxLayout(pn3);
    files->setContentsMargins(4, 4, 2, 4);
    files->setSpacing(2);
    Label2 = new QLabel(QStringLiteral("JPG Image Files"), pn3);
    Label2->setObjectName(QStringLiteral("Label2"));
    files->addWidget(Label2);
    clb1 = new ImageCheckList(pn3);
    clb1->setProperty(HelpContext, 220);
    clb1Items = clb1->checkModel();
    files->addWidget(clb1);
    Splitter3->addWidget(pn3);

    pn2 = panel(Splitter3, "pn2");
    auto *folders = new QVBoxLayout(pn2);
    folders->setContentsMargins(2, 4, 4, 4);
    folders->setSpacing(2);
    pn7 = panel(pn2, "pn7");
    Label5 = new QLabel(QStringLiteral("Drive"), pn7);
    Label5->setObjectName(QStringLiteral("Label5"));
    drlb1 = new DriveBox(pn7);
    drlb1->setObjectName(QStringLiteral("drlb1"));
    drlb1->setProperty(HelpContext, 220);
    const int labelHeight = Label5->sizeHint().height();
    const int boxHeight = drlb1->sizeHint().height();
    Label5->move(0, 0);
    drlb1->move(0, labelHeight + 1);
    pn7->setFixedHeight(labelHeight + boxHeight + 4);
    pn7->installEventFilter(this);
    folders->addWidget(pn7);
    Label1 = new QLabel(QStringLiteral("Directory"), pn2);
    Label1->setObjectName(QStringLiteral("Label1"));
    folders->addWidget(Label1);
    dlb1 = new FolderList(pn2);
    dlb1->setObjectName(QStringLiteral("dlb1"));
    dlb1->setProperty(HelpContext, 220);
    folders->addWidget(dlb1, 1);
    Splitter3->addWidget(pn2);
    Splitter3->setStretchFactor(0, 0);
    Splitter3->setStretchFactor(1, 1);
    Splitter3->setSizes({FilesWidth, 565 - ControlWidth - FilesWidth - 3});
    outer->addWidget(Splitter3, 1);
    setCentralWidget(central);

    // ---- sbMain ---------------------------------------------------------------
    sbMain = new QStatusBar(this);
    sbMain->setObjectName(QStringLiteral("sbMain"));
    const char *panelTexts[3] = {"Slides:", "Tracks:", "Duration:"};
    for (int i = 0; i < 3; ++i) {
        sbPanel[i] = new QLabel(QLatin1String(panelTexts[i]), sbMain);
        sbPanel[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i + 1));
        sbPanel[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        sbPanel[i]->setContentsMargins(3, 0, 3, 0);
        if (i < 2)
            sbPanel[i]->setFixedWidth(110);
        sbMain->addWidget(sbPanel[i], i < 2 ? 0 : 1);
    }
    setStatusBar(sbMain);

    ShowTimer = new QTimer(this);
    ShowTimer->setObjectName(QStringLiteral("ShowTimer"));
    ShowTimer->setInterval(ShowDocument::DefaultDelay * 1000);

    // The browser starts at the process's current folder.
    startInFolder(QDir::currentPath());
    drlb1->refresh();
    drlb1->showVolumeOf(dlb1->directory());
    pn7Resize();
}

void TfmMain::startInFolder(const QString &folder)
{
    for (const QString &f : {folder, QDir::homePath(), QDir::rootPath()}) {
        try {
            dlb1->setDirectory(f);
            return;
        } catch (const IoError &) {
        }
    }
}

void TfmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    auto item = [](QMenu *menu, QAction *&action, const char *name, const QString &caption) {
        action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setProperty(HelpContext, 290);
    };

    File1 = bar->addMenu(QStringLiteral("&File"));
    File1->setObjectName(QStringLiteral("File1"));
    item(File1, BeginSlideShow1, "BeginSlideShow1", QStringLiteral("&Begin Slide Show"));
    item(File1, NewSlideShow1, "NewSlideShow1", QStringLiteral("&New  Slide Show"));
    item(File1, Open1, "Open1", QStringLiteral("&Open Slide Show"));
    item(File1, SaveSildeShow1, "SaveSildeShow1", QStringLiteral("&Save Silde Show"));
    item(File1, SaveAs1, "SaveAs1", QStringLiteral("Save &As"));
    item(File1, Exit1, "Exit1", QStringLiteral("E&xit"));
    File1->addSeparator()->setObjectName(QStringLiteral("N2"));
    miRecent = File1->addMenu(QStringLiteral("&Recent Files"));
    miRecent->setObjectName(QStringLiteral("miRecent"));
    miRecent->menuAction()->setProperty(HelpContext, 290);

    Options1 = bar->addMenu(QStringLiteral("&Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    item(Options1, ArrangeSlides1, "ArrangeSlides1", QStringLiteral("&Arrange Slides"));
    item(Options1, EditSlideCaption1, "EditSlideCaption1", QStringLiteral("&Edit Slide Caption"));
    item(Options1, ImportMusicFilemid1, "ImportMusicFilemid1",
         QStringLiteral("&Import Music File (*.mid)"));
    item(Options1, ViewImage1, "ViewImage1", QStringLiteral("&View Image"));
    Options1->addSeparator()->setObjectName(QStringLiteral("N3"));
    item(Options1, EnablePreview1, "EnablePreview1", QStringLiteral("&Enable Preview Window"));
    EnablePreview1->setCheckable(true);
    EnablePreview1->setChecked(true);
    item(Options1, ShowCaptions1, "ShowCaptions1", QStringLiteral("&Show Slide Captions"));
    ShowCaptions1->setCheckable(true);
    ShowCaptions1->setChecked(true);

    Help1 = bar->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    QuickStartGuide1 = Help1->addAction(QStringLiteral("&User's Guide"));
    QuickStartGuide1->setObjectName(QStringLiteral("QuickStartGuide1"));
    Help1->addSeparator()->setObjectName(QStringLiteral("N1"));
    About1 = Help1->addAction(QStringLiteral("&About..."));
    About1->setObjectName(QStringLiteral("About1"));
}

// FormCreate: runs before any other window exists and touches none of them.
void TfmMain::FormCreate()
{
    ApplyStartupWindowState();
    LumetraApplication::setExceptionHandler([this](const QString &m) { AppException(m); });

    const QString workDir = chooseWorkDir(workFolderBase());
    const QString exeDir = programFolder(QCoreApplication::applicationDirPath());
    helpFile = exeDir + QStringLiteral("/LUMETRA USERS GUIDE.html");

    doc = new ShowDocument(this);
    m_fileCommands = std::make_unique<ShowFileCommands>(*doc, *this);
    noPreviewPicture = Icons::noPreview();
    PreviewImage->setPixmap(noPreviewPicture);
    doc->workDir = workDir;
    doc->exeDir = exeDir;
    ClearWorkDir(workDir);
    doc->modified = false;
    doc->showFile.clear();
    doc->appTitle = QStringLiteral("Lumetra");
    doc->firstShow = true;
    doc->previewOn = true;
    setWindowTitle(mainCaption(doc->appTitle, doc->showFile));
    UpdateRecentFiles(doc->showFile, true);
    setAcceptDrops(true);

    bindOptions();

    // Wiring of the controls to their handlers.
    auto on = [this](auto *sender, auto signal, auto handler) {
        connect(sender, signal, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    connect(dlb1, &FolderList::changed, this, [this] { guarded([&] { dlb1Change(); }); });
    connect(drlb1, &DriveBox::volumeChosen, this,
            [this](const QString &root) { guarded([&] { drlb1Change(root); }); });
    connect(clb1Items, &CheckListModel::userToggled, this,
            [this] { guarded([&] { clb1ClickCheck(); }); });
    connect(clb1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_selectingByCode)
            guarded([&] { clb1Click(); });
    });
    connect(clb1, &QAbstractItemView::doubleClicked, this, [this] { guarded([&] { clb1DblClick(); }); });
    connect(clb1, &ImageCheckList::enterPressed, this,
            [this] { guarded([&] { clb1KeyPress(QChar(13)); }); });
    on(btSelAll, &QPushButton::clicked, &TfmMain::btSelAllClick);
    on(EnablePreview1, &QAction::triggered, &TfmMain::EnablePreview1Click);
    on(File1, &QMenu::aboutToShow, &TfmMain::File1Click);
    on(Options1, &QMenu::aboutToShow, &TfmMain::Options1Click);
    on(Exit1, &QAction::triggered, &TfmMain::Exit1Click);
    on(BeginSlideShow1, &QAction::triggered, &TfmMain::BeginSlideShow1Click);
    on(NewSlideShow1, &QAction::triggered, &TfmMain::NewSlideShow1Click);
    on(Open1, &QAction::triggered, &TfmMain::Open1Click);
    on(SaveSildeShow1, &QAction::triggered, &TfmMain::SaveSildeShow1Click);
    on(SaveAs1, &QAction::triggered, &TfmMain::SaveAs1Click);
    on(ArrangeSlides1, &QAction::triggered, &TfmMain::ArrangeSlides1Click);
    on(EditSlideCaption1, &QAction::triggered, &TfmMain::EditSlideCaption1Click);
    on(ImportMusicFilemid1, &QAction::triggered, &TfmMain::ImportMusicFilemid1Click);
    on(ViewImage1, &QAction::triggered, &TfmMain::ViewImage1Click);
    on(ShowCaptions1, &QAction::triggered, &TfmMain::ShowCaptions1Click);
    on(QuickStartGuide1, &QAction::triggered, &TfmMain::QuickStartGuide1Click);
    on(About1, &QAction::triggered, &TfmMain::About1Click);
    on(btView, &QToolButton::clicked, &TfmMain::btViewClick);
    on(btCaption, &QToolButton::clicked, &TfmMain::btCaptionClick);
    on(btArrange, &QToolButton::clicked, &TfmMain::btArrangeClick);
    on(btOpen, &QToolButton::clicked, &TfmMain::btOpenClick);
    on(btSave, &QToolButton::clicked, &TfmMain::btSaveClick);
    on(btBegin, &QPushButton::clicked, &TfmMain::btBeginClick);
    on(btSelectAudio, &QPushButton::clicked, &TfmMain::btSelectAudioClick);
    on(ShowTimer, &QTimer::timeout, &TfmMain::ShowTimerTimer);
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

// The option controls mirror the document: a check box's value change runs
// its handler (the document's setter) whoever made it; the track bar runs
// DelayChange only when the user moves it, never when code sets it.
void TfmMain::bindOptions()
{
    connect(chkAutoSize, &QCheckBox::toggled, doc, &ShowDocument::setAutoSize);
    connect(chkLoop, &QCheckBox::toggled, doc, &ShowDocument::setLoop);
    connect(chkAdvance, &QCheckBox::toggled, doc, &ShowDocument::setAdvance);
    connect(chkSEnable, &QCheckBox::toggled, doc, &ShowDocument::setMusicEnabled);
    // actionTriggered comes only from the user (mouse, keys, wheel), with the
    // new position already in sliderPosition; a value set by code arrives
    // through valueChanged alone and only keeps the document in step.
    connect(Delay, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderNoAction && Delay->sliderPosition() != doc->delay())
            guarded([&] { doc->delayChange(Delay->sliderPosition()); });
    });
    connect(Delay, &QSlider::valueChanged, doc, &ShowDocument::setDelay);

    connect(doc, &ShowDocument::optionsChanged, this, &TfmMain::syncOptionControls);
    connect(doc, &ShowDocument::delayChanged, this, &TfmMain::applyDelayControls);
    connect(doc, &ShowDocument::advanceChanged, this, &TfmMain::applyDelayControls);
    connect(doc, &ShowDocument::statusBarUpdate, this, &TfmMain::UpdateStatusBar);
    connect(doc, &ShowDocument::autoSizeChanged, this, [](bool on) {
        if (fmShow)
            fmShow->setStretch(on);
    });
    syncOptionControls();
    applyDelayControls();
}

void TfmMain::syncOptionControls()
{
    chkAutoSize->setChecked(doc->autoSize());
    chkLoop->setChecked(doc->loop());
    chkAdvance->setChecked(doc->advance());
    chkSEnable->setChecked(doc->musicEnabled());
    if (Delay->value() != doc->delay())
        Delay->setValue(doc->delay());
}

// FormDestroy: the document goes, then the working folder is emptied and
// removed. A folder that cannot be removed is reported and stays.
TfmMain::~TfmMain()
{
    // The controls outlive this part of the object while QWidget tears them
    // down; none of their signals may reach a handler any more.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
    const QString workDir = doc ? doc->workDir : QString();
    m_fileCommands.reset();
    delete doc;
    doc = nullptr;
    try {
        if (!workDir.isEmpty()) {
            ClearWorkDir(workDir);
            if (const int err = removeWorkDir(workDir))
                throw IoError(err);
        }
    } catch (const std::exception &e) {
        AppException(QString::fromUtf8(e.what()));
    }
    LumetraApplication::setExceptionHandler({});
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
        ShowCredits(true);
        if (!startup.showPath.isEmpty())
            LoadShow(startup.showPath);
    }
    ListImages();
    if (clb1Items->count() == 0) {
        btSelAll->setEnabled(false);
    } else {
        btSelAll->setEnabled(true);
        if (clb1->selectedRow() < 0)
            selectItemByCode(0);
    }
    const int row = clb1->selectedRow();
    if (row >= 0 && doc->previewOn)
        ShowPreview(itemPath(row));
    else
        ClearPreview();
    UpdateStatusBar();
    UpdateButtons();
}

void TfmMain::closeEvent(QCloseEvent *event)
{
    // A show is being written or read: the lists are half filled, and the
    // work must finish (or be cancelled) before anything else runs.
    if (m_busyDepth > 0) {
        event->ignore();
        return;
    }
    bool canClose = true;
    guarded([&] { canClose = FormCloseQuery(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    guarded([&] { canClose = FormClose(); });
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
}

bool TfmMain::FormCloseQuery()
{
    return Prompter::instance().message(Prompter::Kind::Confirm, QStringLiteral("Quit Lumetra?"),
                                        Prompter::Buttons::YesNo)
        == Prompter::Answer::Yes;
}

bool TfmMain::FormClose()
{
    const QString name = showFileName(doc->showFile);
    if (doc->modified
        && Prompter::instance().message(Prompter::Kind::Confirm,
                                        QStringLiteral("Save Changes to %1?").arg(name),
                                        Prompter::Buttons::YesNo)
               == Prompter::Answer::Yes
        // Cancelling the file dialog ends the program without saving, as the
        // user chose; a save that failed keeps the show and the window.
        && SaveShow() == ShowFileCommands::SaveResult::NotSaved)
        return false;
    // Leave the working folder so that nothing holds it when it is removed.
    try {
        dlb1->setDirectory(doc->exeDir);
    } catch (const IoError &) {
        QDir::setCurrent(QDir::rootPath());
    }
    return true;
}

void TfmMain::Exit1Click()
{
    close();
}

void TfmMain::AppException(const QString &message)
{
    Prompter::instance().message(Prompter::Kind::Error, appExceptionText(message),
                                 Prompter::Buttons::Ok);
}

void TfmMain::dragEnterEvent(QDragEnterEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void TfmMain::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop has ended, so the program the files came from is
    // not held up by the questions and the progress of the open.
    QTimer::singleShot(0, this, [this, paths] { guarded([&] { FilesDropped(paths); }); });
}

bool TfmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pn7 && event->type() == QEvent::Resize)
        pn7Resize();
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Document operations

void TfmMain::SyncSelection()
{
    const bool relist = doc->syncSelection(clb1Items->checkItems(), dlb1->directory(), [] {
        Prompter::instance().message(Prompter::Kind::Plain, ShowDocument::limitMessage(),
                                     Prompter::Buttons::Ok);
    });
    if (relist)
        ListImages();
    UpdateStatusBar();
    UpdateButtons();
}

void TfmMain::UpdateButtons()
{
    const ButtonStates b = doc->buttonStates(clb1Items->count());
    btArrange->setEnabled(b.arrange);
    btBegin->setEnabled(b.begin);
    btView->setEnabled(b.view);
    btCaption->setEnabled(b.caption);
}

void TfmMain::clb1ClickCheck()
{
    doc->modified = true;
    SyncSelection();
}

// ---------------------------------------------------------------------------
// Browser

QString TfmMain::itemPath(int row) const
{
    return AddSlash(dlb1->directory()) + clb1Items->name(row);
}

void TfmMain::selectItemByCode(int row)
{
    QScopedValueRollback<bool> byCode(m_selectingByCode, true);
    clb1->selectRow(row);
}

void TfmMain::ListImages()
{
    QScopedValueRollback<bool> byCode(m_selectingByCode, true);
    const QStringList names = listJpegEntries(dlb1->directory());
    clb1Items->setItems(names, doc->checkMarks(names));
}

void TfmMain::dlb1Change()
{
    drlb1->showVolumeOf(dlb1->directory());
    ListImages();
    UpdateButtons();
    if (clb1Items->count() == 0) {
        btSelAll->setEnabled(false);
        ClearPreview();
        return;
    }
    if (doc->slideFiles.count() >= 1)
        btBegin->setEnabled(true);
    btSelAll->setEnabled(true);
    clb1->setFocus();
    if (doc->previewOn)
        ShowPreview(itemPath(0));
    else
        ClearPreview();
    UpdateSelAllCaption();
}

void TfmMain::drlb1Change(const QString &root)
{
    // A drive keeps its own current folder, as it does on systems with drive
    // letters: coming back to a volume returns to the folder left there.
    QHash<QString, QString> &lastFolder = m_driveFolders;
    const QString from = dlb1->directory();
    lastFolder.insert(volumeRootOf(from), from);
    if (!volumeReady(root)) {
        drlb1->showVolumeOf(from);
        throw IoError(IoError::DriveNotReady);
    }
    QString target = lastFolder.value(root, root);
    if (folderState(target) != FolderState::Ok)
        target = root;
    try {
        dlb1->setDirectory(target);
    } catch (...) {
        drlb1->showVolumeOf(dlb1->directory());
        throw;
    }
}

void TfmMain::clb1Click()
{
    const int row = clb1->selectedRow();
    if (row >= 0 && doc->previewOn)
        ShowPreview(itemPath(row));
    else
        ClearPreview();
}

void TfmMain::clb1DblClick()
{
    doc->modified = true;
    try {
        const int row = clb1->selectedRow();
        if (row < 0)
            return;
        clb1Items->setChecked(row, !clb1Items->isChecked(row));
        SyncSelection();
    } catch (...) {
        // Silent by design: a double-click with nothing to toggle does nothing.
    }
}

void TfmMain::clb1KeyPress(QChar key)
{
    if (key == QChar(13))
        clb1DblClick();
}

void TfmMain::btSelAllClick()
{
    doc->modified = true;
    const bool selectAll = btSelAll->text() == SelectAllCaption;
    clb1Items->setAllChecked(selectAll);
    btSelAll->setText(selectAll ? UnselectAllCaption : SelectAllCaption);
    SyncSelection();
    if (clb1Items->count() > 0 && doc->previewOn) {
        ShowPreview(itemPath(0));
        selectItemByCode(0);
    } else {
        ClearPreview();
    }
}

void TfmMain::UpdateSelAllCaption()
{
    if (clb1Items->count() > 0) {
        btSelAll->setEnabled(true);
        btSelAll->setText(clb1Items->allChecked() ? UnselectAllCaption : SelectAllCaption);
    } else {
        btSelAll->setText(SelectAllCaption);
        btSelAll->setEnabled(false);
    }
}

bool TfmMain::ShowPreview(const QString &path)
{
    const int slide = doc->slideFiles.indexOf(path);
    lbSlideNo->setText(slide < 0 ? QStringLiteral("Preview")
                                 : QStringLiteral("Preview: Slide #%1").arg(slide + 1));
    WaitCursor wait;
    pnPreview->setCaption(QString());
    lbPreviewFile->setText(localName(path));
    PreviewImage->resize(PreviewGeometry::BoxWidth, PreviewGeometry::ImageHeight);
    PreviewImage->hide();

    QImage image;
    PreviewPlacement place;
    try {
        if (previewJpeg.open(path)) {
            place = previewFit(previewJpeg.size().width(), previewJpeg.size().height());
            // Decoded straight at the size shown.
            image = previewJpeg.read(QSize(place.width, place.height));
        }
    } catch (const std::exception &) {
        image = QImage();
    }
    if (image.isNull()) {
        PreviewImage->setPixmap(QPixmap());
        pnPreview->setCaption(QStringLiteral("Cannot read: ") + localName(path));
        return false;
    }
    PreviewImage->setGeometry(place.left, place.top, place.width, place.height);
    PreviewImage->setPixmap(QPixmap::fromImage(image));
    PreviewImage->show();
    return true;
}

void TfmMain::ClearPreview()
{
    PreviewImage->setGeometry(PreviewGeometry::IdleLeft, PreviewGeometry::IdleTop,
                              PreviewGeometry::IdleWidth, PreviewGeometry::IdleHeight);
    PreviewImage->setPixmap(noPreviewPicture);
    // After a failed preview the image was hidden behind the "Cannot read: "
    // text; with nothing to preview that text would name a file no longer in
    // view, so the pane goes back to its idle picture.
    pnPreview->setCaption(QString());
    PreviewImage->show();
    lbSlideNo->setText(QStringLiteral("No Preview"));
    lbPreviewFile->clear();
}

void TfmMain::EnablePreview1Click()
{
    // The menu item has inverted its own check mark.
    doc->previewOn = EnablePreview1->isChecked();
    if (clb1Items->count() > 0 && clb1->selectedRow() < 0)
        selectItemByCode(0);
    const int row = clb1->selectedRow();
    if (row >= 0 && doc->previewOn) {
        lbPreviewFile->clear();
        ShowPreview(itemPath(row));
    }
    if (!doc->previewOn)
        ClearPreview();
}

void TfmMain::pn7Resize()
{
    drlb1->resize(qMax(0, pn7->width() - 11), drlb1->sizeHint().height());
}

// ---------------------------------------------------------------------------
// Options and status bar

void TfmMain::UpdateStatusBar()
{
    const StatusTexts t = statusTexts(doc->slideFiles.count(), doc->trackFiles.count(),
                                      doc->delay(), doc->advance(), doc->loop());
    sbPanel[0]->setText(t.slides);
    sbPanel[1]->setText(t.tracks);
    sbPanel[2]->setText(t.duration);
}

void TfmMain::Options1Click()
{
    ArrangeSlides1->setEnabled(doc->slideFiles.count() >= 2);
    const bool items = clb1Items->count() >= 1;
    ViewImage1->setEnabled(items);
    EditSlideCaption1->setEnabled(items);
}

void TfmMain::File1Click()
{
    miRecent->menuAction()->setEnabled(!doc->recentFiles.isEmpty());
    BeginSlideShow1->setEnabled(btBegin->isEnabled());
}

} // namespace lumetra
