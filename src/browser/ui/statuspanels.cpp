// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/ui/statuspanels.h"

#include "browser/statustext.h"

#include <QLabel>

namespace lumetra {

StatusPanels::StatusPanels(QWidget *parent)
    : QStatusBar(parent)
{
    setObjectName(QStringLiteral("sbMain"));
    // QT_TR_NOOP only marks the captions for translation; tr translates each when its label is
    // made.
    const char *panelTexts[3] = {QT_TR_NOOP("Slides:"), QT_TR_NOOP("Tracks:"), QT_TR_NOOP("Duration:")};
    for (int i = 0; i < 3; ++i) {
        sbPanel[i] = new QLabel(tr(panelTexts[i]), this);
        sbPanel[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i + 1));
        sbPanel[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        sbPanel[i]->setContentsMargins(3, 0, 3, 0);
        // Slides and tracks keep 110 pixels; only the duration panel gets stretch 1 and takes the
        // rest of the bar.
        if (i < 2)
            sbPanel[i]->setFixedWidth(110);
        addWidget(sbPanel[i], i < 2 ? 0 : 1);
    }
}

void StatusPanels::showTexts(const StatusTexts &t)
{
    // Panels are filled in constructor order: slides, tracks, duration.
    sbPanel[0]->setText(t.slides);
    sbPanel[1]->setText(t.tracks);
    sbPanel[2]->setText(t.duration);
}

} // namespace lumetra
