// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFrame>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace lumetra {

class ShowDocument;

// The options panel (pnOptions): the five show options bound to the
// document, and the "Select Audio &Tracks" button. A check box's value change
// runs its handler (the document's setter) whoever made it; the track bar runs
// DelayChange only when the user moves it, never when code sets it. The
// controls follow the document whenever its options change (Open).
class OptionsPanel : public QFrame {
    Q_OBJECT
public:
    OptionsPanel(ShowDocument &doc, QWidget *parent = nullptr);

    QLabel *Label3 = nullptr;
    QCheckBox *chkAutoSize = nullptr;
    QCheckBox *chkLoop = nullptr;
    QCheckBox *chkAdvance = nullptr;
    QLabel *LbDelay = nullptr;
    QSlider *Delay = nullptr;
    QLabel *lbDelay2 = nullptr;
    QCheckBox *chkSEnable = nullptr;
    QPushButton *btSelectAudio = nullptr;

    // LbDelay's text and the delay controls' visibility (while advance is on).
    void applyDelayControls();

private:
    void syncOptionControls();

    ShowDocument &m_doc;
};

} // namespace lumetra
