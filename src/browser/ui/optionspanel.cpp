// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/ui/optionspanel.h"

#include "common/ui/icons.h"
#include "document/showdocument.h"
#include "help/helpcontext.h"
#include "help/ui/contexthelp.h"
#include "platform/exceptionguard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace lumetra {

namespace {

// The panel's minimum size; the layout may make it larger but never smaller than this.
constexpr int OptionsWidth = 167;
constexpr int OptionsHeight = 163;

// lbDelay2: a minus sign under the track bar's left end and a plus sign under
// its right end. The text keeps the classic spacing; the signs are drawn at
// the ends so that they sit under the bar whatever the font.
class SignLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Draws only the two signs, inset 4 pixels from each side, and never calls QLabel's own
    // painting, so the spaced text the label holds is never drawn.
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

// Keeps the widget's place in the layout while it is hidden, so hiding the delay controls when
// advance is off leaves the music box and the audio button where they are.
void keepSpaceWhenHidden(QWidget *w)
{
    QSizePolicy sp = w->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    w->setSizePolicy(sp);
}

} // namespace

OptionsPanel::OptionsPanel(ShowDocument &doc, QWidget *parent)
    : QFrame(parent)
    , m_doc(doc)
{
    setObjectName(QStringLiteral("pnOptions"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setMinimumWidth(OptionsWidth);
    setMinimumHeight(OptionsHeight);
    auto *opts = new QVBoxLayout(this);
    opts->setContentsMargins(5, 3, 5, 4);
    opts->setSpacing(1);

    Label3 = new QLabel(tr("Slide Show Options"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    opts->addWidget(Label3);
    auto *bevel1 = new QFrame(this);
    bevel1->setObjectName(QStringLiteral("Bevel1"));
    bevel1->setFrameShape(QFrame::HLine);
    bevel1->setFrameShadow(QFrame::Sunken);
    opts->addWidget(bevel1);

    // Creates a box, names it and starts it checked; a zero help context leaves the box without
    // one. The checked state is only a start: syncOptionControls at the end of the constructor
    // sets every box from the document.
    auto check = [&](QCheckBox *&box, const char *name, const QString &caption, int help) {
        box = new QCheckBox(caption, this);
        box->setObjectName(QLatin1String(name));
        box->setChecked(true);
        if (help)
            setHelpContext(box, help);
    };
    check(chkAutoSize, "chkAutoSize", tr("Fit Image to &Window"), HelpContext::ShowOptions);
    opts->addWidget(chkAutoSize);
    check(chkLoop, "chkLoop", tr("&Loop Slide Show"), HelpContext::ShowOptions);
    opts->addWidget(chkLoop);

    auto *advanceRow = new QHBoxLayout;
    advanceRow->setSpacing(0);
    check(chkAdvance, "chkAdvance", tr("&Automatic Advance"), HelpContext::ShowOptions);
    advanceRow->addWidget(chkAdvance);
    LbDelay = new QLabel(tr(": 10 Sec"), this);
    LbDelay->setObjectName(QStringLiteral("LbDelay"));
    keepSpaceWhenHidden(LbDelay);
    advanceRow->addWidget(LbDelay);
    advanceRow->addStretch(1);
    opts->addLayout(advanceRow);

    // Range and default are the document's own constants; page steps and tick marks fall every 5
    // seconds.
    Delay = new QSlider(Qt::Horizontal, this);
    Delay->setObjectName(QStringLiteral("Delay"));
    Delay->setRange(ShowDocument::MinDelay, ShowDocument::MaxDelay);
    Delay->setValue(ShowDocument::DefaultDelay);
    Delay->setSingleStep(1);
    Delay->setPageStep(5);
    Delay->setTickInterval(5);
    Delay->setTickPosition(QSlider::TicksAbove);
    setHelpContext(Delay, HelpContext::ShowOptions);
    Delay->setToolTip(tr("Seconds per slide"));
    keepSpaceWhenHidden(Delay);
    opts->addWidget(Delay);

    // The text only gives the label its size hint; SignLabel paints the signs itself.
    lbDelay2 = new SignLabel(QStringLiteral("-                            +"), this);
    lbDelay2->setObjectName(QStringLiteral("lbDelay2"));
    QFont signs(QStringLiteral("Arial"));
    signs.setPixelSize(15);
    signs.setBold(true);
    lbDelay2->setFont(signs);
    lbDelay2->setFixedHeight(16);
    keepSpaceWhenHidden(lbDelay2);
    opts->addWidget(lbDelay2);

    check(chkSEnable, "chkSEnable", tr("&Enable Music Tracks"), HelpContext::None);
    opts->addWidget(chkSEnable);

    btSelectAudio = new QPushButton(Icons::audio(), tr("Select Audio &Tracks"), this);
    btSelectAudio->setObjectName(QStringLiteral("btSelectAudio"));
    setHelpContext(btSelectAudio, HelpContext::SelectAudio);
    opts->addWidget(btSelectAudio);
    opts->addStretch(1);

    connect(chkAutoSize, &QCheckBox::toggled, &m_doc, &ShowDocument::setAutoSize);
    connect(chkLoop, &QCheckBox::toggled, &m_doc, &ShowDocument::setLoop);
    connect(chkAdvance, &QCheckBox::toggled, &m_doc, &ShowDocument::setAdvance);
    connect(chkSEnable, &QCheckBox::toggled, &m_doc, &ShowDocument::setMusicEnabled);
    // actionTriggered comes only from the user (mouse, keys, wheel), with the
    // new position already in sliderPosition; a value set by code arrives
    // through valueChanged alone and only keeps the document in step.
    connect(Delay, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // SliderNoAction, or a position equal to the document's delay (a key pressed at either end
        // of the range, say), causes no DelayChange.
        if (action != QAbstractSlider::SliderNoAction && Delay->sliderPosition() != m_doc.delay())
            guarded([&] { m_doc.delayChange(Delay->sliderPosition()); });
    });
    // Every value change, by the user or by syncOptionControls, also reaches setDelay, so the
    // document's delay follows the bar whichever path moved it.
    connect(Delay, &QSlider::valueChanged, &m_doc, &ShowDocument::setDelay);

    // Open and other option changes reach the controls through these; a delay or advance change
    // rewrites the label and shows or hides the delay controls.
    connect(&m_doc, &ShowDocument::optionsChanged, this, &OptionsPanel::syncOptionControls);
    connect(&m_doc, &ShowDocument::delayChanged, this, &OptionsPanel::applyDelayControls);
    connect(&m_doc, &ShowDocument::advanceChanged, this, &OptionsPanel::applyDelayControls);
    // Makes the controls show the document's state rather than the defaults above; the toggles
    // this fires hand the document's own values back to its setters.
    syncOptionControls();
    applyDelayControls();
}

void OptionsPanel::syncOptionControls()
{
    // setChecked emits toggled only on a real change, and that toggle runs the matching document
    // setter with the value just read from it.
    chkAutoSize->setChecked(m_doc.autoSize());
    chkLoop->setChecked(m_doc.loop());
    chkAdvance->setChecked(m_doc.advance());
    chkSEnable->setChecked(m_doc.musicEnabled());
    // A changed value emits valueChanged, which calls setDelay, but not actionTriggered, so
    // syncing never runs DelayChange.
    if (Delay->value() != m_doc.delay())
        Delay->setValue(m_doc.delay());
}

void OptionsPanel::applyDelayControls()
{
    // The text is rewritten even while the label is hidden, so it is already current when advance
    // turns on.
    LbDelay->setText(m_doc.delayLabel());
    const bool on = m_doc.advance();
    LbDelay->setVisible(on);
    Delay->setVisible(on);
    lbDelay2->setVisible(on);
}

} // namespace lumetra
