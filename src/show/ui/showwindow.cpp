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
#include "show/ui/showmpris.h"
#include "show/ui/showimage.h"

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
// The same texts (and context) as the player's captions of these items.
QString HideCaptionText()
{
    return QCoreApplication::translate("ShowWindow", "&Hide Caption");
}

QString MusicOffText()
{
    return QCoreApplication::translate("ShowWindow", "&Music Off");
}

// The screens as the settings name them, in the order Qt lists them.
QList<ScreenIdentity> presentScreens()
{
    QList<ScreenIdentity> list;
    for (QScreen *s : QGuiApplication::screens())
        list << ScreenIdentity{s->name(), s->manufacturer(), s->model(), s->serialNumber(), s->geometry(), 0};
    numberAlikeScreens(list);
    return list;
}

// The full-screen status bar: near-white text on a dark grey ground, with the
// panels' bevels shaded from that grey, whatever the desktop's colours.
QPalette floatingStatusPalette()
{
    QPalette p(QColor(48, 48, 48)); // window, button and bevel shades
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, QColor(240, 240, 240));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(160, 160, 160));
    return p;
}
} // namespace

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
    m_screenSaver = new ScreenSaverInhibitor(this);
    // The desktop's media controls drive the show while it runs.
    new ShowMpris(*m_player, doc, *this, this);
    m_settings = ShowSettings::load(*userSettings());
    m_player->setShuffle(m_settings.shuffle);
    buildControls();
    buildMenu();
    setStretch(doc.autoSize());
    connect(&doc, &ShowDocument::autoSizeChanged, this, &TfmShow::setStretch);
    connect(&m_loader, &SlideLoader::loaded, this, &TfmShow::slideLoaded);
    m_refitTimer = new QTimer(this);
    m_refitTimer->setSingleShot(true);
    m_refitTimer->setInterval(0);
    connect(m_refitTimer, &QTimer::timeout, this, &TfmShow::refit);
    m_chromeTimer = new QTimer(this);
    m_chromeTimer->setSingleShot(true);
    m_chromeTimer->setInterval(FullScreenPointerHideMs);
    connect(m_chromeTimer, &QTimer::timeout, this, [this] { showChrome(false); });
}

TfmShow::~TfmShow()
{
    m_loader.reset();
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
    const int widths[3] = {75, 175, 50};
    const QString texts[3] = {tr("Run"), tr("Slide:"), QString()};
    for (int i = 0; i < 3; ++i) {
        sbPanel[i] = new QLabel(texts[i], sbShowStatus);
        sbPanel[i]->setObjectName(QStringLiteral("sbShowStatusPanel%1").arg(i + 1));
        sbPanel[i]->setTextFormat(Qt::PlainText);
        sbPanel[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 2) {
            sbPanel[i]->setFixedWidth(widths[i]);
        } else {
            // A long file name is cut at the window's edge; it never widens the window.
            sbPanel[i]->setMinimumWidth(widths[i]);
            sbPanel[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        sbShowStatus->addWidget(sbPanel[i], i == 2 ? 1 : 0);
    }
    column->addWidget(sbShowStatus);

    // The image area, with the unreadable-slide panel over it.
    auto *area = new QGridLayout;
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    ImageScroll = new QScrollArea(this);
    ImageScroll->setObjectName(QStringLiteral("ImageScroll"));
    ImageScroll->setFrameShape(QFrame::NoFrame);
    ImageScroll->setWidgetResizable(false);
    ImageScroll->setFocusPolicy(Qt::NoFocus);
    ImageScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("ImageCanvas"));
    jpgImage = new ShowImage(m_canvas);
    jpgImage->hide();
    ImageScroll->setWidget(m_canvas);
    area->addWidget(ImageScroll, 0, 0);

    // Panels of centred plain text: the unreadable-slide panel and the caption bar.
    auto panel = [this](const char *name, QFrame::Shadow shadow) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Panel | shadow);
        return label;
    };
    pnNoPicFound = panel("pnNoPicFound", QFrame::Raised);
    pnNoPicFound->setWordWrap(true);
    pnNoPicFound->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pnNoPicFound->setAutoFillBackground(true);
    pnNoPicFound->hide();
    area->addWidget(pnNoPicFound, 0, 0);
    column->addLayout(area, 1);

    // The caption bar under the image: bold sans-serif text 13 pixels high,
    // elided to the window's width.
    pnCaption = new CaptionBar(this);
    pnCaption->hide();
    column->addWidget(pnCaption);

    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(jpgImage),
                       static_cast<QWidget *>(pnNoPicFound), m_canvas, ImageScroll->viewport()}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { popupAt(w, pos); });
    }
    connect(jpgImage, &ShowImage::doubleClicked, this, &TfmShow::toggleFullScreen);
    pnNoPicFound->installEventFilter(this);
    m_canvas->installEventFilter(this);

    m_crossfade = new Crossfade(this);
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
    popSlideMenu = new QMenu(this);
    popSlideMenu->setObjectName(QStringLiteral("popSlideMenu"));
    auto item = [this](QAction *&action, const char *name, const QString &caption,
                       void (TfmShow::*handler)()) {
        action = popSlideMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
    };
    item(Pause1, "Pause1", tr("&Pause"), &TfmShow::Pause1Click);
    item(Resume1, "Resume1", tr("&Resume"), &TfmShow::Resume1Click);
    item(Back1, "Back1", tr("&Back"), &TfmShow::Back1Click);
    item(Next1, "Next1", tr("&Next"), &TfmShow::Next1Click);
    item(HideCaption1, "HideCaption1", HideCaptionText(), &TfmShow::HideCaption1Click);
    item(MusicOn1, "MusicOn1", MusicOffText(), &TfmShow::MusicOn1Click);
    item(StopShow1, "StopShow1", tr("&Stop Show"), &TfmShow::StopShow1Click);
    Resume1->setEnabled(false);
    buildSettingsMenu();
    connect(popSlideMenu, &QMenu::aboutToShow, this, &TfmShow::popSlideMenuPopup);
}

void TfmShow::buildSettingsMenu()
{
    popSlideMenu->addSeparator();
    Shuffle1 = popSlideMenu->addAction(tr("Shu&ffle"));
    Shuffle1->setObjectName(QStringLiteral("Shuffle1"));
    Shuffle1->setCheckable(true);
    connect(Shuffle1, &QAction::triggered, this, [this](bool on) {
        m_settings.shuffle = on;
        m_player->setShuffle(on);
        saveSettings();
    });

    Transition1 = popSlideMenu->addMenu(tr("&Transition"));
    Transition1->setObjectName(QStringLiteral("Transition1"));
    m_transitions = new QActionGroup(this);
    auto choice = [this](const QString &text, Transition kind, double seconds) {
        QAction *a = Transition1->addAction(text);
        a->setCheckable(true);
        a->setData(QVariant::fromValue(seconds));
        m_transitions->addAction(a);
        connect(a, &QAction::triggered, this, [this, kind, seconds] {
            m_settings.transition = kind;
            if (kind == Transition::Crossfade)
                m_settings.crossfadeSeconds = seconds;
            saveSettings();
        });
    };
    choice(tr("&None"), Transition::None, 0);
    for (double seconds : {0.3, 0.5, 0.7, 1.0, 1.5, 2.0})
        choice(tr("Crossfade, %1 s").arg(QLocale().toString(seconds, 'g', 2)),
               Transition::Crossfade, seconds);

    // "&Stop Show" has the S.
    ShowOnScreen1 = popSlideMenu->addMenu(tr("Show &on Screen"));
    ShowOnScreen1->setObjectName(QStringLiteral("ShowOnScreen1"));
}

void TfmShow::fillScreenMenu()
{
    ShowOnScreen1->clear();
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QList<ScreenIdentity> identities = presentScreens();
    // Offered only where there is a choice.
    ShowOnScreen1->menuAction()->setVisible(screens.size() > 1);
    for (qsizetype i = 0; i < screens.size(); ++i) {
        QScreen *screen = screens.at(i);
        QAction *a = ShowOnScreen1->addAction(screenEntryText(int(i) + 1, identities.at(i)));
        a->setCheckable(true);
        a->setChecked(isFullScreen() && this->screen() == screen);
        connect(a, &QAction::triggered, this, [this, screen] { showOnScreen(screen); });
    }
}

void TfmShow::setSettings(const ShowSettings &settings)
{
    m_settings = settings;
    m_player->setShuffle(settings.shuffle);
}

void TfmShow::saveSettings()
{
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
    if (!m_placed) {
        centreOnScreen(*this, m_mainWindow);
        m_placed = true;
    }
    m_displayed = -1;
    m_wanted = -1;
    // Held slides were fitted to the last show's area and captions.
    m_loader.reset();
    m_loader.setBudget(SlideLoader::budgetFor(screen() ? screen()->size() : QSize(1920, 1080)));
    // The last show ended in full screen and was hidden before the compositor
    // sent it back: it starts at its own size.
    if (m_returnSize.isValid())
        resize(std::exchange(m_returnSize, QSize()));
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    if (m_mainWindow)
        m_mainWindow->hide();
    m_screenSaver->inhibit(tr("Playing a slide show"));
    // The screen the user chose for shows, while it is there.
    if (!m_settings.screen.isEmpty() && QGuiApplication::screens().size() > 1) {
        const int found = findScreen(m_settings.screen, presentScreens());
        if (found >= 0)
            setFullScreen(true, QGuiApplication::screens().at(found));
    }
}

void TfmShow::showSlide(int index, bool playing)
{
    Q_UNUSED(playing); // the status follows when the slide is on screen
    ShowSlide(index);
}

void TfmShow::runStateChanged(bool playing)
{
    sbPanel[0]->setText(ShowCommand{0, 0, TimerAction::Keep, ShowEnd::None, -1, playing}.runText());
    Pause1->setEnabled(playing);
    Resume1->setEnabled(!playing);
}

void TfmShow::setBlanked(bool on)
{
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
    m_loader.reset();
    m_crossfade->finish();
    m_loading = false;
    m_displayed = -1;
    m_wanted = -1;
    m_screenSaver->release();
    // The next show starts in a window again.
    setFullScreen(false);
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

void TfmShow::ShowSlide(int index)
{
    m_wanted = index;
    heightMargin = ShowHeightMargin;
    m_wantedCaption = slideCaption(m_doc.slideCaptions, index, m_showCaptions.isChecked());
    const QString path = index >= 0 && index < m_doc.slideFiles.count() ? m_doc.slideFiles.at(index)
                                                                         : QString();
    if (!m_wantedCaption.found || path.isEmpty()) {
        SlideImage failed;
        failed.request.path = path;
        m_ticket = 0;
        present(failed);
        return;
    }
    // The slide on screen stays until this one is ready; it is fitted to the
    // image area as it will be with this slide's caption bar.
    if (layout())
        layout()->activate();
    requestDisplayed(requestFor(index, areaWith(m_wantedCaption.visible)));
}

void TfmShow::requestDisplayed(const SlideRequest &request)
{
    m_lastArea = request.area;
    m_loading = true;
    m_ticket = 0; // a held slide may come before load() returns
    const quint64 ticket = m_loader.load(request);
    if (m_loading)
        m_ticket = ticket;
}

void TfmShow::UpdateShowStatus(int index, bool playing)
{
    const int count = m_doc.slideFiles.count();
    const ShowCommand c{index, count, TimerAction::Keep, ShowEnd::None, -1, playing};
    sbPanel[0]->setText(c.runText());
    sbPanel[1]->setText(c.positionText());
    sbPanel[2]->setText(index >= 0 && index < count ? localName(m_doc.slideFiles.at(index))
                                                    : QString());
}

SlideRequest TfmShow::requestFor(int index, const QSize &area) const
{
    SlideRequest r;
    r.path = m_doc.slideFiles.at(index);
    r.area = area;
    r.autoSize = m_doc.autoSize();
    r.heightMargin = heightMargin;
    return r;
}

void TfmShow::slideLoaded(quint64 ticket, const SlideImage &slide)
{
    if (ticket != m_ticket && m_ticket != 0)
        return; // a slide the user has already stepped past
    present(slide);
}

QRect TfmShow::fadeRegion() const
{
    QRect r = ImageScroll->geometry();
    if (pnCaption->isVisible())
        r = r.united(pnCaption->geometry());
    return r;
}

void TfmShow::present(const SlideImage &slide)
{
    m_loading = false;
    const bool firstOfShow = m_displayed < 0;
    const int fadeMs = m_settings.transitionMilliseconds();
    const bool fade = fadeMs > 0 && !firstOfShow && isVisible() && !isBlanked()
        && m_wanted != m_displayed;
    // The picture as it is, for the fade; a fade under way ends first.
    m_crossfade->finish();
    QPixmap from;
    QRect region;
    if (fade) {
        region = fadeRegion();
        from = grab(region);
    }

    m_displayed = m_wanted;
    if (m_wantedCaption.found) {
        pnCaption->setText(m_wantedCaption.text);
        pnCaption->setVisible(m_wantedCaption.visible);
    } else {
        // A slide without a caption entry shows no other slide's caption.
        pnCaption->clear();
        pnCaption->hide();
    }
    if (layout())
        layout()->activate();
    UpdateShowStatus(m_displayed, m_player->timerOn());

    if (!slide.ok) {
        jpgImage->hide();
        jpgImage->setPicture(QImage());
        pnNoPicFound->setText(tr("Cannot read: %1").arg(slide.request.path));
        pnNoPicFound->show();
        pnNoPicFound->raise();
    } else {
        pnNoPicFound->hide();
        const SlidePlacement &p = slide.place;
        const QSize area = slide.request.area;
        jpgImage->setPicture(slide.image);
        jpgImage->setGeometry(p.left, p.top, p.width, p.height);
        m_canvas->resize(qMax(1, p.left + p.width), qMax(1, p.top + p.height));
        // The area scrolls along an axis the picture overflows.
        ImageScroll->setHorizontalScrollBarPolicy(p.left + p.width > area.width() ? Qt::ScrollBarAlwaysOn
                                                                                   : Qt::ScrollBarAlwaysOff);
        ImageScroll->setVerticalScrollBarPolicy(p.top + p.height > area.height() ? Qt::ScrollBarAlwaysOn
                                                                                  : Qt::ScrollBarAlwaysOff);
        ImageScroll->horizontalScrollBar()->setValue(0);
        ImageScroll->verticalScrollBar()->setValue(0);
        jpgImage->show();
    }
    if (fade) {
        // The image area and the caption bar together keep their place
        // whether the bar shows or not.
        m_crossfade->setGeometry(region);
        const QPixmap to = grab(region);
        const double rate = screen() ? screen()->refreshRate() : 60.0;
        m_crossfade->start(from, to, fadeMs, rate);
        if (sbShowStatus->parentWidget() == this && !sbShowStatus->isHidden() && isFullScreen())
            sbShowStatus->raise();
        if (isBlanked())
            m_blank->raise();
    }
    emit slideShown(m_displayed, slide.ok);
    prefetchNeighbours();
}

QSize TfmShow::areaWith(bool captionVisible) const
{
    QSize area = ImageScroll->size();
    if (pnCaption->isVisible() && !captionVisible)
        area.rheight() += pnCaption->height();
    else if (!pnCaption->isVisible() && captionVisible)
        area.rheight() -= pnCaption->height();
    return area;
}

void TfmShow::prefetchNeighbours()
{
    QList<SlideRequest> wanted;
    for (int index : {m_player->upcomingSlide(), m_player->previousSlide()}) {
        if (index < 0 || index >= m_doc.slideFiles.count())
            continue;
        const SlideCaption caption = slideCaption(m_doc.slideCaptions, index, m_showCaptions.isChecked());
        if (caption.found)
            wanted << requestFor(index, areaWith(caption.visible));
    }
    m_loader.prefetch(wanted);
}

// ---------------------------------------------------------------------------
// Commands

bool TfmShow::btBeginClick()
{
    return m_player->begin();
}

void TfmShow::Pause1Click() { m_player->pause(); }
void TfmShow::Resume1Click() { m_player->resume(); }
void TfmShow::Back1Click() { m_player->back(); }
void TfmShow::Next1Click() { m_player->next(); }

void TfmShow::HideCaption1Click()
{
    // The item's caption tells the state; the image is not refitted.
    if (HideCaption1->text() == HideCaptionText()) {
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
    const bool saysOff = MusicOn1->text() == MusicOffText();
    MusicOn1->setText(musicItemCaption(!saysOff));
    m_player->musicItemClick(saysOff);
}

void TfmShow::StopShow1Click()
{
    close();
}

void TfmShow::popSlideMenuPopup()
{
    const PopupState s = popupState(m_doc, m_showCaptions.isChecked());
    MusicOn1->setEnabled(s.musicEnabled);
    MusicOn1->setText(s.musicCaption);
    Pause1->setEnabled(s.pauseEnabled);
    Resume1->setEnabled(s.resumeEnabled);
    HideCaption1->setText(s.captionCaption);
    Shuffle1->setChecked(m_settings.shuffle);
    for (QAction *a : m_transitions->actions()) {
        const double seconds = a->data().toDouble();
        a->setChecked(m_settings.transition == Transition::None
                          ? seconds == 0
                          : qFuzzyCompare(seconds + 1, clampCrossfade(m_settings.crossfadeSeconds) + 1));
    }
    fillScreenMenu();
}

void TfmShow::popupAt(QWidget *widget, const QPoint &pos)
{
    popSlideMenu->popup(widget->mapToGlobal(pos));
}

// ---------------------------------------------------------------------------
// Full screen

void TfmShow::toggleFullScreen()
{
    if (!isVisible())
        return;
    setFullScreen(!isFullScreen());
    m_refitTimer->start();
}

void TfmShow::showOnScreen(QScreen *target)
{
    if (!target || !isVisible())
        return;
    const int index = int(QGuiApplication::screens().indexOf(target));
    if (index < 0)
        return;
    m_settings.screen = presentScreens().at(index);
    saveSettings();
    if (isFullScreen() && screen() != target)
        setFullScreen(false);
    setFullScreen(true, target);
    m_refitTimer->start();
}

void TfmShow::setFullScreen(bool on, QScreen *target)
{
    if (on == isFullScreen() && (!on || !target || target == screen()))
        return;
    if (on) {
        if (!isFullScreen()) {
            m_normalGeometry = geometry();
            // Back into full screen before the compositor returned the window.
            if (m_returnSize.isValid())
                m_normalGeometry.setSize(std::exchange(m_returnSize, QSize()));
        }
        QScreen *where = target ? target : screen();
        if (target && windowHandle() && target != windowHandle()->screen()) {
            if (isVisible() && screen() && !screen()->virtualSiblings().contains(target)) {
                // A screen of another X screen shares no desktop with this
                // one: the window is made anew there. It is hidden meanwhile,
                // so that the widget and its window agree that it shows (else
                // it stays unmapped, with the main window hidden).
                hide();
                windowHandle()->setScreen(target);
                setGeometry(target->geometry());
                show();
                raise();
                activateWindow();
            } else {
                windowHandle()->setScreen(target);
            }
        }
        // The screen's geometry first (an X server without a window manager
        // that handles the full-screen state would leave the window as it
        // was), then the state: setting a geometry clears it. Not where the
        // compositor sizes the full-screen window itself: it would keep the
        // screen's size as the window's size to return to.
        if (where && !windowSystemPlacesWindows())
            setGeometry(where->geometry());
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        if (m_normalGeometry.isValid() && !windowSystemPlacesWindows()) {
            setGeometry(m_normalGeometry);
        } else if (m_normalGeometry.isValid()) {
            // The compositor answers later, and Qt then gives the window the
            // size it remembers, less its title bar and borders: the window
            // takes its own size back when that answer comes (resizeEvent),
            // or when it shows again after being hidden first (openShow).
            m_returnSize = m_normalGeometry.size();
        }
    }
    setFullScreenLook(on);
}

void TfmShow::setFullScreenLook(bool on)
{
    QPalette p = palette();
    if (on) {
        p.setColor(QPalette::Window, Qt::black);
        p.setColor(QPalette::Base, Qt::black);
    }
    ImageScroll->setPalette(p);
    ImageScroll->viewport()->setAutoFillBackground(true);
    m_canvas->setPalette(p);

    // Full screen shows only the picture (and the caption bar, as the show's
    // option says): the status bar floats over the top edge and, with the
    // pointer, shows only while the pointer moves.
    auto *column = static_cast<QVBoxLayout *>(layout());
    const bool inLayout = column->indexOf(sbShowStatus) >= 0;
    if (on && inLayout) {
        column->removeWidget(sbShowStatus);
        // Floating over a black picture area, the bar brings its own dark
        // ground and light text: the desktop's colours (dark text on a
        // ground the bar does not paint) would be lost in the black.
        sbShowStatus->setPalette(floatingStatusPalette());
        sbShowStatus->setAutoFillBackground(true);
        qApp->installEventFilter(this);
        showChrome(false);
    } else if (!on && !inLayout) {
        qApp->removeEventFilter(this);
        m_chromeTimer->stop();
        sbShowStatus->setAutoFillBackground(false);
        sbShowStatus->setPalette(QPalette());
        column->insertWidget(0, sbShowStatus);
        sbShowStatus->show();
        unsetCursor();
    }
    column->activate();
}

void TfmShow::showChrome(bool on)
{
    if (!isFullScreen() && layout()->indexOf(sbShowStatus) >= 0)
        return;
    if (on) {
        sbShowStatus->setGeometry(0, 0, width(), sbShowStatus->sizeHint().height());
        sbShowStatus->show();
        sbShowStatus->raise();
        if (isBlanked())
            m_blank->raise();
        unsetCursor();
        m_chromeTimer->start();
    } else {
        sbShowStatus->hide();
        setCursor(Qt::BlankCursor);
    }
}

void TfmShow::refit()
{
    // The slide on screen, or the one under way, is fitted again to the area
    // as it now is: a full screen, or a window the user resized.
    const int index = m_loading ? m_wanted : m_displayed;
    if (index < 0 || !isVisible() || index >= m_doc.slideFiles.count())
        return;
    if (layout())
        layout()->activate();
    if (m_loading) {
        const QSize area = areaWith(m_wantedCaption.visible);
        if (area != m_lastArea)
            requestDisplayed(requestFor(m_wanted, area));
        return;
    }
    if (ImageScroll->size() == m_lastArea || !jpgImage->isVisible())
        return;
    m_wanted = m_displayed;
    m_wantedCaption = slideCaption(m_doc.slideCaptions, m_displayed, m_showCaptions.isChecked());
    // The bar stays as it is (Hide Caption does not refit).
    m_wantedCaption.visible = pnCaption->isVisible();
    m_wantedCaption.text = pnCaption->text();
    requestDisplayed(requestFor(m_displayed, ImageScroll->size()));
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
    if (m_returnSize.isValid() && !isFullScreen()) {
        const QSize wanted = std::exchange(m_returnSize, QSize());
        if (size() != wanted)
            resize(wanted);
    }
    m_blank->setGeometry(rect());
    if (sbShowStatus->isVisible() && layout()->indexOf(sbShowStatus) < 0)
        sbShowStatus->setGeometry(0, 0, width(), sbShowStatus->sizeHint().height());
    if (m_displayed >= 0 || m_loading)
        m_refitTimer->start();
}

bool TfmShow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && layout()->indexOf(sbShowStatus) < 0) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == this || isAncestorOf(w)))
            showChrome(true);
        return false;
    }
    if (watched == qApp)
        return false;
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
    if (event->key() == Qt::Key_F11) {
        toggleFullScreen();
        event->accept();
        return;
    }
    const QString text = event->text();
    const QChar typed = text.isEmpty() ? QChar() : text.at(0);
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
    event->accept();
}

} // namespace lumetra
