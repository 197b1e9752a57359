// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ui/creditsbox.h"

#include "tools/aboutversion.h"
#include "tools/ui/toolglyphs.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace lumetra {

// Builds the about layout: the picture at the top, and under it a raised strip 29 pixels high with
// the version line and the default OK button. The timer is set up here but only started by
// makeSplash.
TfmCreditsR::TfmCreditsR(QWidget *owner)
    // A fixed dialog border with a title and no title buttons at all.
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmCreditsR"));
    setWindowTitle(tr("About Lumetra"));
    // Modal to the window that opened it: the help window stays usable.
    setWindowModality(Qt::WindowModal);
    setFixedSize(274, 244);

    imgCredits = new QLabel(this);
    imgCredits->setObjectName(QStringLiteral("imgCredits"));
    imgCredits->setGeometry(0, 0, CreditsPictureWidth, CreditsPictureHeight);
    imgCredits->setPixmap(creditsPicture());
    // A QLabel has no click signal, so clicks on the picture are caught in eventFilter instead.
    imgCredits->installEventFilter(this);

    pnVersion = new QFrame(this);
    pnVersion->setObjectName(QStringLiteral("pnVersion"));
    pnVersion->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnVersion->setGeometry(0, CreditsPictureHeight, CreditsPictureWidth, 29);
    Label1 = new QLabel(aboutVersionLine(), pnVersion);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 2, 190, 25);
    btOK = new QPushButton(tr("OK"), pnVersion);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setGeometry(CreditsPictureWidth - 4 - 60, 3, 60, 23);
    btOK->setDefault(true);

    tmCredits = new QTimer(this);
    tmCredits->setObjectName(QStringLiteral("tmCredits"));
    tmCredits->setInterval(3000);
    tmCredits->setSingleShot(false);

    connect(btOK, &QPushButton::clicked, this, &TfmCreditsR::btOKClick);
    connect(tmCredits, &QTimer::timeout, this, &TfmCreditsR::tmCreditsTimer);
}

// Reshapes the box into a splash: the strip is hidden, the frame removed, the size cut to the
// picture alone, and the timer started. Changing window flags hides a visible widget, so this must
// run before the box is shown.
void TfmCreditsR::makeSplash(int milliseconds)
{
    pnVersion->hide();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(CreditsPictureWidth, CreditsPictureHeight);
    tmCredits->setInterval(milliseconds);
    tmCredits->start();
}

// Any mode other than Splash or About returns before a box is made.
void TfmCreditsR::ShowCredits(QWidget *owner, quint8 mode, int splashMilliseconds)
{
    if (mode != Splash && mode != About)
        return;
    // Freed however the showing ends.
    auto box = std::make_unique<TfmCreditsR>(owner);
    if (mode == Splash)
        box->makeSplash(splashMilliseconds);
    // Centred on the screen, not over the owner.
    if (QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        box->move(screen->availableGeometry().center() - box->rect().center());
    // Blocks until the box closes, then the unique_ptr frees it on return.
    box->exec();
}

void TfmCreditsR::imgCreditsClick()
{
    close();
}

void TfmCreditsR::btOKClick()
{
    close();
}

void TfmCreditsR::tmCreditsTimer()
{
    // The timer repeats, so it is stopped first to keep a second timeout from firing.
    tmCredits->stop();
    close();
}

bool TfmCreditsR::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the picture counts. It is consumed, so the label never sees
    // that click.
    if (watched == imgCredits && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        imgCreditsClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lumetra
