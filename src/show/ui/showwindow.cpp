#include "show/ui/showwindow.h"

#include "document/paths.h"
#include "document/showdocument.h"
#include "platform/ui/centre.h"
#include "platform/ui/screensaverinhibitor.h"
#include "show/showcaption.h"
#include "show/ui/showimage.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace lumetra {

namespace {
constexpr int CaptionHeight = 23;
const QString HideCaptionText = QStringLiteral("&Hide Caption");
const QString MusicOffText = QStringLiteral("&Music Off");
} // namespace

TfmShow::TfmShow(ShowDocument &doc, Prompter &prompter, QTimer &showTimer, MidiDevice &device,
                 QAction &showCaptions, QWidget *parent)
    : QWidget(parent)
    , m_player(std::make_unique<ShowPlayer>(doc, prompter, showTimer, device,
                                            static_cast<ShowView &>(*this)))
    , musicOn(m_player->musicOn)
    , m_doc(doc)
    , m_showCaptions(showCaptions)
{
    setObjectName(QStringLiteral("fmShow"));
    setWindowTitle(QStringLiteral("SlideShow"));
    setFocusPolicy(Qt::StrongFocus);
    resize(620, 475);
    m_screenSaver = new ScreenSaverInhibitor(this);
    buildControls();
    buildMenu();
    setStretch(doc.autoSize());
    connect(&doc, &ShowDocument::autoSizeChanged, this, &TfmShow::setStretch);
    connect(&m_loader, &SlideLoader::loaded, this, &TfmShow::slideLoaded);
    m_refitTimer = new QTimer(this);
    m_refitTimer->setSingleShot(true);
    m_refitTimer->setInterval(0);
    connect(m_refitTimer, &QTimer::timeout, this, &TfmShow::refit);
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
    const QString texts[3] = {QStringLiteral("Run"), QStringLiteral("Slide:"), QString()};
    for (int i = 0; i < 3; ++i) {
        sbPanel[i] = new QLabel(texts[i], sbShowStatus);
        sbPanel[i]->setObjectName(QStringLiteral("sbShowStatusPanel%1").arg(i + 1));
        sbPanel[i]->setTextFormat(Qt::PlainText);
        sbPanel[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i < 2)
            sbPanel[i]->setFixedWidth(widths[i]);
        else
            sbPanel[i]->setMinimumWidth(widths[i]);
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
    pnNoPicFound->setAutoFillBackground(true);
    pnNoPicFound->hide();
    area->addWidget(pnNoPicFound, 0, 0);
    column->addLayout(area, 1);

    // The caption bar under the image: bold sans-serif text 13 pixels high.
    pnCaption = panel("pnCaption", QFrame::Sunken);
    pnCaption->setFixedHeight(CaptionHeight);
    pnCaption->setLineWidth(2);
    QFont bold(QStringLiteral("Sans Serif"));
    bold.setStyleHint(QFont::SansSerif);
    bold.setPixelSize(13);
    bold.setBold(true);
    pnCaption->setFont(bold);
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
    item(Pause1, "Pause1", QStringLiteral("&Pause"), &TfmShow::Pause1Click);
    item(Resume1, "Resume1", QStringLiteral("&Resume"), &TfmShow::Resume1Click);
    item(Back1, "Back1", QStringLiteral("&Back"), &TfmShow::Back1Click);
    item(Next1, "Next1", QStringLiteral("&Next"), &TfmShow::Next1Click);
    item(HideCaption1, "HideCaption1", HideCaptionText, &TfmShow::HideCaption1Click);
    item(MusicOn1, "MusicOn1", MusicOffText, &TfmShow::MusicOn1Click);
    item(StopShow1, "StopShow1", QStringLiteral("&Stop Show"), &TfmShow::StopShow1Click);
    Resume1->setEnabled(false);
    connect(popSlideMenu, &QMenu::aboutToShow, this, &TfmShow::popSlideMenuPopup);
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
    // FormShow: "SlideShow" and the main window's caption after its title.
    const QString main = mainCaption(m_doc.appTitle, m_doc.showFile);
    setWindowTitle(QStringLiteral("SlideShow") + main.mid(m_doc.appTitle.size()));
    if (!m_placed) {
        centreOnScreen(*this, m_mainWindow);
        m_placed = true;
    }
    m_displayed = -1;
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    if (m_mainWindow)
        m_mainWindow->hide();
    m_screenSaver->inhibit(QStringLiteral("Playing a slide show"));
}

void TfmShow::showSlide(int index, bool playing)
{
    ShowSlide(index);
    UpdateShowStatus(index, playing);
}

void TfmShow::runStateChanged(bool playing)
{
    sbPanel[0]->setText(ShowCommand{0, 0, TimerAction::Keep, ShowEnd::None, -1, playing}.runText());
    Pause1->setEnabled(playing);
    Resume1->setEnabled(!playing);
}

void TfmShow::endShow(ShowEnd how)
{
    m_loader.reset();
    m_loading = false;
    m_displayed = -1;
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
        // closeEvent hides the window once this returns.
        if (m_mainWindow)
            m_mainWindow->show();
        break;
    case ShowEnd::None:
        break;
    }
}

// ---------------------------------------------------------------------------
// ShowSlide and UpdateShowStatus

void TfmShow::ShowSlide(int index)
{
    m_displayed = index;
    heightMargin = ShowHeightMargin;
    const SlideCaption caption = slideCaption(m_doc.slideCaptions, index, m_showCaptions.isChecked());
    if (caption.found) {
        pnCaption->setText(caption.text);
        pnCaption->setVisible(caption.visible);
    } else {
        // A slide without a caption entry shows no other slide's caption.
        pnCaption->clear();
        pnCaption->hide();
    }
    jpgImage->hide();
    pnNoPicFound->hide();
    const QString path = index >= 0 && index < m_doc.slideFiles.count() ? m_doc.slideFiles.at(index)
                                                                         : QString();
    if (!caption.found || path.isEmpty()) {
        SlideImage failed;
        failed.request.path = path;
        m_ticket = 0;
        slideLoaded(0, failed);
        return;
    }
    // The caption bar is settled before the image area is measured.
    if (layout())
        layout()->activate();
    requestDisplayed(requestFor(index, ImageScroll->size()));
}

void TfmShow::requestDisplayed(const SlideRequest &request)
{
    m_lastArea = request.area;
    m_loading = true;
    m_ticket = 0; // a prefetched slide may come before load() returns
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
    m_loading = false;
    if (!slide.ok) {
        jpgImage->setPicture(QImage());
        pnNoPicFound->setText(QStringLiteral("Cannot read: ") + slide.request.path);
        pnNoPicFound->show();
        pnNoPicFound->raise();
        emit slideShown(m_displayed, false);
        prefetchUpcoming();
        return;
    }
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
    emit slideShown(m_displayed, true);
    prefetchUpcoming();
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

void TfmShow::prefetchUpcoming()
{
    const int next = m_player->upcomingSlide();
    if (next < 0 || next >= m_doc.slideFiles.count())
        return;
    const SlideCaption caption = slideCaption(m_doc.slideCaptions, next, m_showCaptions.isChecked());
    if (!caption.found)
        return;
    m_loader.prefetch(requestFor(next, areaWith(caption.visible)));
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
    if (HideCaption1->text() == HideCaptionText) {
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
    const bool saysOff = MusicOn1->text() == MusicOffText;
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

void TfmShow::setFullScreen(bool on)
{
    if (on == isFullScreen())
        return;
    if (on) {
        m_normalGeometry = geometry();
        // The screen's geometry first (an X server without a window manager
        // that handles the full-screen state would leave the window as it
        // was), then the state: setting a geometry clears it.
        if (QScreen *screenNow = screen())
            setGeometry(screenNow->geometry());
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        if (m_normalGeometry.isValid())
            setGeometry(m_normalGeometry);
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
}

void TfmShow::refit()
{
    // The slide on screen is fitted again to the area as it now is: a full
    // screen, or a window the user resized.
    if (m_displayed < 0 || !isVisible() || m_displayed >= m_doc.slideFiles.count())
        return;
    if (layout())
        layout()->activate();
    if (ImageScroll->size() == m_lastArea || !(jpgImage->isVisible() || m_loading))
        return;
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
    if (m_displayed >= 0)
        m_refitTimer->start();
}

bool TfmShow::eventFilter(QObject *watched, QEvent *event)
{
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
    QChar typed = text.isEmpty() ? QChar() : text.at(0);
    if (event->key() == Qt::Key_Escape)
        typed = QChar(27);
    if (ShowStepper::keyFor(typed) == ShowStepper::Key::None) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    m_player->keyPress(typed);
}

void TfmShow::closeEvent(QCloseEvent *event)
{
    // FormClose: Stop Show or the close box.
    m_player->close();
    event->accept();
}

} // namespace lumetra
