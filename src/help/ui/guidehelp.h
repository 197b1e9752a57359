// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "help/helpsystem.h"

#include <QString>
#include <memory>

namespace lumetra {

class HelpWindow;
class Prompter;

// The help system over the HTML user's guide: topics are the guide's anchors
// ("INTRO", and "context-860" for help context 860). Pages open in one help
// window kept for the whole run; pop-ups show the topic's own part of the
// guide. A guide that cannot be read is reported here, as the help system's
// own message, and the request is refused.
class GuideHelp : public HelpSystem {
public:
    GuideHelp(const QString &guidePath, Prompter &prompter);
    ~GuideHelp() override;

    bool showContents() override;
    bool jumpToTopic(const QString &topicId) override;
    bool showContext(int helpContext) override;
    bool showContextPopup(int helpContext, const QPoint &globalPos) override;

    QString guidePath() const { return m_path; }
    // The help window, once a request opened it.
    HelpWindow *window() const { return m_window.get(); }
    // Closes the help window, if open (the program is ending).
    void closeWindow();

private:
    bool readGuide(QString *html);
    bool showAnchor(const QString &anchor);

    QString m_path;
    Prompter &m_prompter;
    std::unique_ptr<HelpWindow> m_window;
};

} // namespace lumetra
