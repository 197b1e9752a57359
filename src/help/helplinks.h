// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QUrl>

namespace lumetra {

// What the help window does with a link the reader follows. The guide is
// the program's own page, but a link in it (or in a guide someone replaced)
// must not run a script, open a data: page in another program, or show any
// file of the machine inside the help window.
struct HelpLink {
    enum class Action {
        Show,        // a topic of the guide: shown in the help window
        OpenOutside, // a web page or an e-mail address: the desktop opens it
        Ignore,      // anything else
    };
    Action action = Action::Ignore;
    QUrl url; // the link resolved against the guide
};

// Follows the rule: http and https links (with a host) and mailto links
// open outside; links into the guide's own file (a topic of it, relative or
// absolute) show in the help window; everything else (javascript:, data:,
// file: to other files, ftp: ...) is ignored.
HelpLink helpLink(const QUrl &link, const QUrl &guide);

} // namespace lumetra
