// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ffmpeg/ffmpeglog.h"

#include <QByteArray>

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <mutex>

Q_LOGGING_CATEGORY(lcVideo, "lumetra.video", QtWarningMsg)

namespace lumetra {

namespace {

void logToQt(void *avcl, int level, const char *format, va_list args)
{
    // Messages milder than warnings are dropped before any formatting unless the category's debug
    // output is on.
    if (level > AV_LOG_WARNING && !lcVideo().isDebugEnabled())
        return;
    char line[1024];
    int prefix = 1;
    av_log_format_line(avcl, level, format, args, line, sizeof line, &prefix);
    const QByteArray text = QByteArray(line).trimmed();
    // Only errors and worse become warnings; FFmpeg's own warnings pass the first test but are
    // logged as debug.
    if (level <= AV_LOG_ERROR)
        qCWarning(lcVideo, "FFmpeg: %s", text.constData());
    else
        qCDebug(lcVideo, "FFmpeg: %s", text.constData());
}

} // namespace

void routeFfmpegLogs()
{
    static std::once_flag once;
    // call_once installs the callback a single time even when the encoder and the song decoder
    // open on different threads.
    std::call_once(once, [] { av_log_set_callback(logToQt); });
}

} // namespace lumetra
