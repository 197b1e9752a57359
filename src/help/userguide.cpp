// SPDX-License-Identifier: GPL-3.0-or-later
#include "help/userguide.h"

#include "help/helpcontext.h"
#include "help/helpsystem.h"
#include "platform/prompter.h"

#include <QCoreApplication>

namespace lumetra {

void openUserGuide(HelpSystem &help, Prompter &prompter)
{
    // A refused contents request has already been reported by the help system, so no second
    // message is shown.
    if (!help.showContents())
        return;
    // A refused jump, such as a guide without an INTRO anchor, gets its own message.
    if (!help.jumpToTopic(QLatin1String(IntroTopic)))
        prompter.message(Prompter::Kind::Error, QCoreApplication::translate("Help", "Unable to open Lumetra.hlp."));
}

} // namespace lumetra
