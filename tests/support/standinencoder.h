// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A video writer for window tests: it records what it is asked to write and
// writes a few bytes, slowly enough for a progress dialog to be seen.
#include "platform/videoencoder.h"

#include <QList>
#include <QString>
#include <QThread>

#include <unistd.h>

namespace lumetra::test {

class StandInEncoder : public VideoEncoder {
public:
    struct Log {
        int pictures = 0;
        QList<qint64> ticks;
        bool finished = false;
    };
    StandInEncoder(Log &log, QString failure, int frameMs)
        : m_log(log), m_failure(std::move(failure)), m_frameMs(frameMs) {}
    bool open(int fd, const VideoEncoderSetup &) override
    {
        m_fd = fd;
        return m_failure.isEmpty();
    }
    bool setPicture(const uchar *, qsizetype) override
    {
        ++m_log.pictures;
        return true;
    }
    bool writeFrame(qint64 tick, qint64, bool) override
    {
        QThread::msleep(m_frameMs);
        m_log.ticks.append(tick);
        return true;
    }
    bool writeAudio(const float *, const float *, int) override { return true; }
    bool finish() override
    {
        m_log.finished = true;
        return ::write(m_fd, "video", 5) == 5;
    }
    QString error() const override { return m_failure; }

private:
    Log &m_log;
    QString m_failure;
    int m_frameMs;
    int m_fd = -1;
};

} // namespace lumetra::test
