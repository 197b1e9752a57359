// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace lumetra {

// The credits box (fmCreditsR): a splash picture at start-up, or the about
// box with the version line and "OK". A new box is made for every showing
// and freed when it closes.
class TfmCreditsR : public QDialog {
    Q_OBJECT
public:
    enum Mode : quint8 { Splash = 0, About = 1 };

    explicit TfmCreditsR(QWidget *owner = nullptr);

    // Shows a new box modally in `mode` and returns when it has closed: the
    // splash after `splashMilliseconds` or a click on the picture, the about
    // box at "OK" or a click on the picture. Other modes show nothing.
    static void ShowCredits(QWidget *owner, quint8 mode, int splashMilliseconds = 3000);

    void imgCreditsClick();
    void btOKClick();
    void tmCreditsTimer();

    QLabel *imgCredits = nullptr;
    QFrame *pnVersion = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *btOK = nullptr;
    QTimer *tmCredits = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeSplash(int milliseconds);
};

} // namespace lumetra
