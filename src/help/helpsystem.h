// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPoint>
#include <QString>

namespace lumetra {

// The help system: the four requests the program makes of its user's guide.
// Each tells whether it succeeded; the real one shows the guide in a help
// window of its own, tests install a recording one.
class HelpSystem {
public:
    virtual ~HelpSystem() = default;

    // Opens the guide at its table of contents.
    virtual bool showContents() = 0;
    // Opens the guide at a topic ID ("INTRO").
    virtual bool jumpToTopic(const QString &topicId) = 0;
    // Opens the guide at the topic of a help context number.
    virtual bool showContext(int helpContext) = 0;
    // Shows the topic of a help context number as a pop-up at a screen position.
    virtual bool showContextPopup(int helpContext, const QPoint &globalPos) = 0;
};

} // namespace lumetra
