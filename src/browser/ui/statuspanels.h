// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QStatusBar>

class QLabel;

namespace lumetra {

struct StatusTexts;

// The status bar (sbMain): three sunken panels for the slides, the tracks and
// the show's duration.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusPanels(QWidget *parent = nullptr);

    void showTexts(const StatusTexts &texts);

    QLabel *sbPanel[3] = {nullptr, nullptr, nullptr};
};

} // namespace lumetra
