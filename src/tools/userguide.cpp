/*
 * Opens the help contents, then jumps to the introduction topic. If the contents cannot be shown
 * it stops quietly; a failed jump shows an error message.
 */
#include "tools/userguide.h"

#include "platform/helpsystem.h"
#include "platform/prompter.h"
#include "tools/helpcontext.h"

namespace lumetra {

void openUserGuide(HelpSystem &help, Prompter &prompter)
{
    if (!help.showContents())
        return;
    if (!help.jumpToTopic(QLatin1String(IntroTopic)))
        prompter.message(Prompter::Kind::Error, QStringLiteral("Unable to open Lumetra.hlp."));
}

} // namespace lumetra
