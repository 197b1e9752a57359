// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcVideo)

namespace lumetra {

// Sends FFmpeg's messages (the video writer's and the song decoder's) to the
// program's log category instead of the terminal: errors as warnings, the
// rest as debug messages. Once per process; any thread.
void routeFfmpegLogs();

} // namespace lumetra
