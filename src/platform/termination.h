// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace lumetra {

// When the session, the system or the terminal asks the program to end
// (SIGTERM, SIGHUP, SIGINT), the event loop ends as it does when the program
// is closed, so that the windows, the music devices and the working folder
// are taken down in order instead of left behind. Nothing is asked about
// unsaved changes: nobody may be there to answer. A second signal ends the
// program at once. False when the wake-up channel cannot be made.
bool quitOnTerminationSignals(QCoreApplication &app);

} // namespace lumetra
