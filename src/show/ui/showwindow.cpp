// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/showwindow.h"

#include "document/paths.h"
#include "document/showdocument.h"
#include "platform/prompter.h"
#include "platform/settingsnotice.h"
#include "platform/ui/centre.h"
#include "platform/ui/screensaverinhibitor.h"
#include "show/showcaption.h"
#include "show/showscreen.h"
#include "show/ui/captionbar.h"
#include "show/ui/crossfade.h"
#include "show/ui/fullscreencontroller.h"
#include "show/ui/showimage.h"
#include "show/ui/showmenu.h"
#include "show/ui/showmpris.h"
#include "show/ui/slidestage.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QSettings>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

namespace lumetra {

namespace {
// The full-screen status bar: near-white text on a dark grey ground, with the
// panels' bevels shaded from that grey, whatever the desktop's colours.
QPalette floatingStatusPalette()
{
    // A palette built from one colour derives the light and dark bevel shades from that grey.
    QPalette p(QColor(48, 48, 48)); // window, button and bevel shades
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, QColor(240, 240, 240));
    // Disabled panel text is dimmed to a mid grey so it still reads on the dark ground.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(160, 160, 160));
    return p;
}
} // namespace

// The player is built on m_ownPrompter, and musicOn binds to the player's own member, so the
// prompter and the player must exist before either is used.
TfmShow::TfmShow(ShowDocument &doc, Prompter &prompter, QTimer &showTimer, MidiDevice &device,
                 QAction &showCaptions, QWidget *parent)
    : QWidget(parent)
    , m_ownPrompter(prompter.forWindow(this))
    , m_player(std::make_unique<ShowPlayer>(doc, *m_ownPrompter, showTimer, device,
                                            static_cast<ShowView &>(*this)))
    , musicOn(m_player->musicOn)
    , m_doc(doc)
    , m_showCaptions(showCaptions)
{
    setObjectName(QStringLiteral("fmShow"));
    setWindowTitle(tr("SlideShow"));
    setFocusPolicy(Qt::StrongFocus);
    resize(620, 475);
    // Created here but engaged only while a show runs: openShow inhibits it and endShow releases
    // it.
    m_screenSaver = new ScreenSaverInhibitor(this);
    // The desktop's media controls drive the show while it runs.
    new ShowMpris(*m_player, doc, *this, this);
    m_settings = ShowSettings::load(*userSettings());
    // The saved Shuffle choice reaches the player before the first show begins.
    m_player->setShuffle(m_settings.shuffle);
    m_fullScreen = new FullScreenController(*this, FullScreenPointerHideMs, this);
    // When the controller brings the status bar back, a blanked screen is raised over it again so
    // it stays black.
    connect(m_fullScreen, &FullScreenController::chromeShown, this, [this] {
        if (isBlanked())
            m_blank->raise();
    });
    // The status bar must exist before setChrome hands it to the controller, and setStretch below
    // needs the image widget that this step creates.
    buildControls();
    m_fullScreen->setChrome(sbShowStatus);
    buildMenu();
    setStretch(doc.autoSize());
    // Later changes of the document's auto-size setting keep the image's stretch in step.
    connect(&doc, &ShowDocument::autoSizeChanged, this, &TfmShow::setStretch);
    // A zero-interval single-shot timer: several resizes and state changes in one pass of the
    // event loop restart it and end in a single refit.
    m_refitTimer = new QTimer(this);
    m_refitTimer->setSingleShot(true);
    m_refitTimer->setInterval(0);
    connect(m_refitTimer, &QTimer::timeout, m_stage, &SlideStage::refit);
}

TfmShow::~TfmShow()
{
    // The stage is reset while its widgets and the player still exist.
    m_stage->reset();
}

SlideLoader &TfmShow::loader()
{
    return m_stage->loader();
}

Crossfade &TfmShow::crossfade()
{
    return m_stage->crossfade();
}

int TfmShow::displayedSlide() const
{
    return m_stage->displayed();
}

bool TfmShow::isLoading() const
{
    return m_stage->isLoading();
}

void TfmShow::buildControls()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The status bar runs along the top: run state, position, file name.
    sbShowStatus = new QStatusBar(this);
    sbShowStatus->setObjectName(QStringLiteral("sbShowStatus"));
    sbShowStatus->setSizeGripEnabled(false);
    // Run panel 75 pixels, position 175, file name at least 50 and stretching to the rest.
    const int widths[3] = {75, 175, 50};
    const QString texts[3] = {tr("Run"), tr("Slide:"), QString()};
    for (int i = 0; i < 3; ++i) {
        sbPanel[i] = new QLabel(texts[i], sbShowStatus);
        sbPanel[i]->setObjectName(QStringLiteral("sbShowStatusPanel%1").arg(i + 1));
        // Plain text, so a file name containing markup characters shows as typed.
        sbPanel[i]->setTextFormat(Qt::PlainText);
        sbPanel[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 2) {
            sbPanel[i]->setFixedWidth(widths[i]);
        } else {
            // A long file name is cut at the window's edge; it never widens the window.
            sbPanel[i]->setMinimumWidth(widths[i]);
            sbPanel[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        // Only the third panel gets stretch factor 1, so it takes the width left over.
        sbShowStatus->addWidget(sbPanel[i], i == 2 ? 1 : 0);
    }
    column->addWidget(sbShowStatus);

    // The image area and the caption bar.
    m_stage = new SlideStage(*this, *column, m_doc, m_showCaptions, m_settings);
    // The stage's widgets under the form's names, used by the window's own handlers.
    ImageScroll = m_stage->ImageScroll;
    jpgImage = m_stage->jpgImage;
    pnNoPicFound = m_stage->pnNoPicFound;
    pnCaption = m_stage->pnCaption;
    // The stage asks the player for the upcoming and previous slides each time it calls this, so
    // shuffle and position changes are seen.
    m_stage->setNeighbours([this] { return QList<int>{m_player->upcomingSlide(), m_player->previousSlide()}; });
    // Fades run only while the window is visible and not covered by the blank screen.
    m_stage->setFadeAllowed([this] { return isVisible() && !isBlanked(); });
    connect(m_stage, &SlideStage::presented, this, &TfmShow::slidePresented);

    // Any surface under the pointer opens the same menu, each mapping the click point from its own
    // coordinates.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(jpgImage),
                       static_cast<QWidget *>(pnNoPicFound), m_stage->canvas(), ImageScroll->viewport()}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { popupAt(w, pos); });
    }
    connect(jpgImage, &ShowImage::doubleClicked, this, &TfmShow::toggleFullScreen);
    // Both get this window's eventFilter, where a left double-click toggles full screen.
    pnNoPicFound->installEventFilter(this);
    m_stage->canvas()->installEventFilter(this);

    // A black child laid over the whole window; setBlanked shows it and resizeEvent keeps it the
    // window's size.
    m_blank = new QWidget(this);
    m_blank->setObjectName(QStringLiteral("Blank"));
    QPalette black = m_blank->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_blank->setPalette(black);
    m_blank->setAutoFillBackground(true);
    m_blank->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_blank, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { popupAt(m_blank, pos); });
    m_blank->hide();
}

void TfmShow::buildMenu()
{
    m_menu = new ShowMenu(this);
    popSlideMenu = m_menu->popSlideMenu;
    Pause1 = m_menu->Pause1;
    Resume1 = m_menu->Resume1;
    Back1 = m_menu->Back1;
    Next1 = m_menu->Next1;
    HideCaption1 = m_menu->HideCaption1;
    MusicOn1 = m_menu->MusicOn1;
    StopShow1 = m_menu->StopShow1;
    Shuffle1 = m_menu->Shuffle1;
    Transition1 = m_menu->Transition1;
    Motion1 = m_menu->Motion1;
    ShowOnScreen1 = m_menu->ShowOnScreen1;
    // Each command item maps to its handler, and all are connected in one loop.
    const std::pair<QAction *, void (TfmShow::*)()> handlers[] = {
        {Pause1, &TfmShow::Pause1Click},       {Resume1, &TfmShow::Resume1Click},
        {Back1, &TfmShow::Back1Click},         {Next1, &TfmShow::Next1Click},
        {HideCaption1, &TfmShow::HideCaption1Click}, {MusicOn1, &TfmShow::MusicOn1Click},
        {StopShow1, &TfmShow::StopShow1Click},
    };
    for (const auto &[action, handler] : handlers)
        connect(action, &QAction::triggered, this, handler);
    // Each setting picked in the menu updates m_settings, passes on what the player needs now, and
    // is saved at once.
    connect(m_menu, &ShowMenu::shuffleChosen, this, [this](bool on) {
        m_settings.shuffle = on;
        m_player->setShuffle(on);
        saveSettings();
    });
    connect(m_menu, &ShowMenu::transitionChosen, this, [this](Transition kind, double seconds) {
        m_settings.transition = kind;
        // The seconds are kept only for Crossfade, so picking another transition leaves the last
        // fade length stored.
        if (kind == Transition::Crossfade)
            m_settings.crossfadeSeconds = seconds;
        saveSettings();
    });
    connect(m_menu, &ShowMenu::motionChosen, this, [this](Motion motion) {
        // From the next slide on.
        m_settings.motion = motion;
        saveSettings();
    });
    connect(m_menu, &ShowMenu::screenChosen, this, &TfmShow::showOnScreen);
    // The items are refreshed from the current state just before the menu shows.
    connect(popSlideMenu, &QMenu::aboutToShow, this, &TfmShow::popSlideMenuPopup);
}

void TfmShow::setSettings(const ShowSettings &settings)
{
    // Unlike a menu pick, this stores nothing in the user settings.
    m_settings = settings;
    m_player->setShuffle(settings.shuffle);
}

void TfmShow::saveSettings()
{
    // A fresh settings object is opened for each save; keepSettings is handed the window's
    // prompter along with it.
    const std::unique_ptr<QSettings> settings = userSettings();
    m_settings.save(*settings);
    keepSettings(*settings, *m_ownPrompter);
}

void TfmShow::setQueryMusicSelect(std::function<void()> query)
{
    m_player->queryMusicSelect = std::move(query);
}

bool TfmShow::stretch() const
{
    return jpgImage->stretch();
}

void TfmShow::setStretch(bool on)
{
    jpgImage->setStretch(on);
}

// ---------------------------------------------------------------------------
// What the player asks of the window

void TfmShow::openShow()
{
    // FormShow: "SlideShow" and the show's name, as the main window's caption has it.
    setWindowTitle(tr("SlideShow - %1")
                       .arg(m_doc.showFile.isEmpty() ? untitledShowName() : showDisplayName(m_doc.showFile)));
    // The window is centred only before its first show; later shows open where the user left it.
    if (!m_placed) {
        centreOnScreen(*this, m_mainWindow);
        m_placed = true;
    }
    // Held slides were fitted to the last show's area and captions.
    m_stage->reset();
    // The loader's budget follows the window's screen size, or 1920 by 1080 when the window has no
    // screen yet.
    m_stage->loader().setBudget(SlideLoader::budgetFor(screen() ? screen()->size() : QSize(1920, 1080)));
    // The last show ended in full screen and was hidden before the compositor
    // sent it back: it starts at its own size.
    if (const QSize returnSize = m_fullScreen->takeReturnSize(); returnSize.isValid())
        resize(returnSize);
    // Shown, raised, activated and focused so that keys reach keyPressEvent from the first slide.
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    if (m_mainWindow)
        m_mainWindow->hide();
    // Released in endShow, however the show ends.
    m_screenSaver->inhibit(tr("Playing a slide show"));
    // The screen the user chose for shows, while it is there.
    if (!m_settings.screen.isEmpty() && QGuiApplication::screens().size() > 1) {
        // presentScreens() lists screens in Qt's order, so the index found also picks the screen
        // from QGuiApplication::screens().
        const int found = findScreen(m_settings.screen, presentScreens());
        if (found >= 0)
            setFullScreen(true, QGuiApplication::screens().at(found));
    }
}

void TfmShow::showSlide(int index, bool playing)
{
    Q_UNUSED(playing); // the status follows when the slide is on screen
    // The stage presents the slide; slidePresented then updates the status from the player.
    m_stage->showSlide(index);
}

void TfmShow::runStateChanged(bool playing)
{
    // Only the playing flag feeds runText here; the index and count take placeholder values.
    sbPanel[0]->setText(ShowCommand{0, 0, TimerAction::Keep, ShowEnd::None, -1, playing}.runText());
    // Exactly one of Pause and Resume is enabled at a time.
    Pause1->setEnabled(playing);
    Resume1->setEnabled(!playing);
    // Pause holds the picture where its motion stands; Resume goes on from there.
    m_stage->setMotionRunning(playing);
}

void TfmShow::setBlanked(bool on)
{
    // Sized first, as the window may have changed size while the cover was hidden.
    m_blank->setGeometry(rect());
    m_blank->setVisible(on);
    if (on)
        m_blank->raise();
}

bool TfmShow::isBlanked() const
{
    return m_blank->isVisible();
}

void TfmShow::endShow(ShowEnd how)
{
    m_stage->reset();
    m_screenSaver->release();
    // The next show starts in a window again.
    setFullScreen(false);
    // Finished empties the image and hides before the main window returns; Escaped and Closed show
    // the main window first and then hide this one.
    switch (how) {
    case ShowEnd::Finished:
        jpgImage->setPicture(QImage());
        hide();
        if (m_mainWindow)
            m_mainWindow->show();
        break;
    case ShowEnd::Escaped:
        if (m_mainWindow)
            m_mainWindow->show();
        hide();
        break;
    case ShowEnd::Closed:
        // Stop Show, the close box or the Stop key.
        if (m_mainWindow)
            m_mainWindow->show();
        hide();
        break;
    case ShowEnd::None:
        break;
    }
}

// ---------------------------------------------------------------------------
// ShowSlide and UpdateShowStatus

void TfmShow::UpdateShowStatus(int index, bool playing)
{
    // With index -1, or past the last file, the file-name panel is emptied.
    const int count = m_doc.slideFiles.count();
    const ShowCommand c{index, count, TimerAction::Keep, ShowEnd::None, -1, playing};
    sbPanel[0]->setText(c.runText());
    sbPanel[1]->setText(c.positionText());
    sbPanel[2]->setText(index >= 0 && index < count ? localName(m_doc.slideFiles.at(index))
                                                    : QString());
}

void TfmShow::slidePresented(int index, bool ok)
{
    // The run state is read from the player now, not taken from the flag passed to showSlide.
    UpdateShowStatus(index, m_player->timerOn());
    if (crossfade().isRunning()) {
        // The fade covers the image area; the floating status bar and the
        // blank screen stay above it.
        if (sbShowStatus->parentWidget() == this && !sbShowStatus->isHidden() && isFullScreen())
            sbShowStatus->raise();
        // The blank cover is raised again so it stays above the running fade.
        if (isBlanked())
            m_blank->raise();
    }
    emit slideShown(index, ok);
}

// ---------------------------------------------------------------------------
// Commands

bool TfmShow::btBeginClick()
{
    // The player's answer is passed back to the caller.
    return m_player->begin();
}

void TfmShow::Pause1Click() { m_player->pause(); }
void TfmShow::Resume1Click() { m_player->resume(); }
void TfmShow::Back1Click() { m_player->back(); }
void TfmShow::Next1Click() { m_player->next(); }

void TfmShow::HideCaption1Click()
{
    // The item's caption tells the state; the image is not refitted.
    if (HideCaption1->text() == hideCaptionText()) {
        // The shared Show Captions action and the caption bar change together, and the item's text
        // switches to the other caption.
        m_showCaptions.setChecked(false);
        pnCaption->hide();
        HideCaption1->setText(captionItemCaption(false));
    } else {
        m_showCaptions.setChecked(true);
        pnCaption->show();
        HideCaption1->setText(captionItemCaption(true));
    }
}

void TfmShow::MusicOn1Click()
{
    // The item's text holds the state: the text flips, and the player is told whether it read the
    // off text.
    const bool saysOff = MusicOn1->text() == musicOffText();
    MusicOn1->setText(musicItemCaption(!saysOff));
    m_player->musicItemClick(saysOff);
}

void TfmShow::StopShow1Click()
{
    // Closing goes through closeEvent, where the player is closed.
    close();
}

void TfmShow::popSlideMenuPopup()
{
    // The screen is passed only in full screen, so the screen menu can mark where the show is.
    m_menu->refresh(popupState(m_doc, m_showCaptions.isChecked()), m_settings,
                    isFullScreen() ? screen() : nullptr);
}

void TfmShow::popupAt(QWidget *widget, const QPoint &pos)
{
    popSlideMenu->popup(widget->mapToGlobal(pos));
}

// ---------------------------------------------------------------------------
// Full screen

void TfmShow::toggleFullScreen()
{
    // Does nothing while the window is hidden, so no show can come up full screen before it opens.
    if (!isVisible())
        return;
    setFullScreen(!isFullScreen());
    // The refit waits for the layout change to settle through the zero-interval timer.
    m_refitTimer->start();
}

void TfmShow::showOnScreen(QScreen *target)
{
    if (!target || !isVisible())
        return;
    // The target's index in Qt's list gives the matching entry of presentScreens(), stored and
    // saved as the show screen.
    const int index = int(QGuiApplication::screens().indexOf(target));
    if (index < 0)
        return;
    m_settings.screen = presentScreens().at(index);
    saveSettings();
    // Moving between screens leaves full screen first, then enters it on the target.
    if (isFullScreen() && screen() != target)
        setFullScreen(false);
    setFullScreen(true, target);
    m_refitTimer->start();
}

void TfmShow::setFullScreen(bool on, QScreen *target)
{
    m_fullScreen->setFullScreen(on, target);
    setFullScreenLook(on);
}

void TfmShow::setFullScreenLook(bool on)
{
    // The window's own palette is copied; only in full screen are Window and Base made black, so
    // leaving restores the normal colours.
    QPalette p = palette();
    if (on) {
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::Base, Qt::black);
    }
    ImageScroll->setPalette(p);
    ImageScroll->viewport()->setAutoFillBackground(true);
    m_stage->canvas()->setPalette(p);

    // Full screen shows only the picture (and the caption bar, as the show's
    // option says): the status bar floats over the top edge and, with the
    // pointer, shows only while the pointer moves.
    auto *column = static_cast<QVBoxLayout *>(layout());
    // A bar still in the layout means the windowed look; each branch moves it only when the state
    // really changes, so repeated calls leave it where it is.
    const bool inLayout = column->indexOf(sbShowStatus) >= 0;
    if (on && inLayout) {
        column->removeWidget(sbShowStatus);
        // Floating over a black picture area, the bar brings its own dark
        // ground and light text: the desktop's colours (dark text on a
        // ground the bar does not paint) would be lost in the black.
        sbShowStatus->setPalette(floatingStatusPalette());
        sbShowStatus->setAutoFillBackground(true);
        m_fullScreen->setChromeFloats(true);
    } else if (!on && !inLayout) {
        sbShowStatus->setAutoFillBackground(false);
        // An empty palette hands the bar back the desktop's colours before it returns to the top
        // of the column.
        sbShowStatus->setPalette(QPalette());
        column->insertWidget(0, sbShowStatus);
        m_fullScreen->setChromeFloats(false);
    }
    // Activated at once so the image area's size is right before the refit.
    column->activate();
}

void TfmShow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        m_refitTimer->start();
}

void TfmShow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The controller, the blank cover and, when a slide is up, the stage all follow the new size.
    m_fullScreen->windowResized();
    m_blank->setGeometry(rect());
    if (m_stage->hasSlide())
        m_refitTimer->start();
}

bool TfmShow::eventFilter(QObject *watched, QEvent *event)
{
    // A left double-click on the watched widgets toggles full screen and is consumed; other events
    // pass on.
    if (event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        toggleFullScreen();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Keys and closing

void TfmShow::keyPressEvent(QKeyEvent *event)
{
    // F11 is handled before the player sees the key.
    if (event->key() == Qt::Key_F11) {
        toggleFullScreen();
        event->accept();
        return;
    }
    const QString text = event->text();
    // The first typed character, or a null character for keys that type nothing.
    const QChar typed = text.isEmpty() ? QChar() : text.at(0);
    // Keys the player does not use go to QWidget's default handling.
    if (!m_player->keyPress(event->key(), typed)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TfmShow::closeEvent(QCloseEvent *event)
{
    // FormClose: Stop Show or the close box.
    m_player->close();
    // The close is always accepted; stopping the show is left to the player.
    event->accept();
}

} // namespace lumetra
