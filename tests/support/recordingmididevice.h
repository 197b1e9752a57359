#pragma once
// A music device for window tests: it writes down what the window asks of
// it, and a track ends only when the test says so.
#include "platform/mididevice.h"

#include <QSet>
#include <QStringList>

namespace lumetra::test {

class RecordingMidiDevice : public MidiDevice {
public:
    using MidiDevice::MidiDevice;

    // "open NAME" (file name only), "play", "close".
    QStringList log;
    // File names that fail to open, besides files that do not exist.
    QSet<QString> refuse;
    // The file name of the open track; empty when closed.
    QString current;

    bool open(const QString &path, QString *error = nullptr) override;
    void play() override;
    void close() override;
    Mode mode() const override { return m_mode; }

    // The playing track reaches its end: the Successful notice is queued.
    // False when nothing plays.
    bool finish();
    QString takeLog();

private:
    void closeQuietly();
    Mode m_mode = Mode::Closed;
};

} // namespace lumetra::test
