// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scripted music device for tests: it records every operation, fails to
// open the files it is told to, and ends a play when the test says so.
#include "platform/mididevice.h"

#include <QSet>
#include <QStringList>

namespace lumetra::test {

class FakeMidiDevice : public MidiDevice {
    Q_OBJECT
public:
    using MidiDevice::MidiDevice;

    // "open NAME", "open NAME failed", "play", "close": file names without folders.
    QStringList calls;
    // File names (without folder) that fail to open.
    QSet<QString> failing;
    QString errorText = QStringLiteral("The device is not ready.");
    // How often music was said to be wanted soon (prepare()).
    int prepared = 0;

    bool open(const QString &path, QString *error = nullptr) override;
    void play() override;
    void close() override;
    Mode mode() const override { return m_mode; }
    void prepare() override { ++prepared; }

    // The file that is open ("" when none).
    QString current() const { return m_current; }
    // The play under way ends by itself; its notice comes at once.
    bool finishPlay(Notice notice = Notice::Successful);
    // The calls joined by "; ", and forgotten.
    QString takeCalls();

private:
    void post(Notice notice);
    Mode m_mode = Mode::Closed;
    QString m_current;
};

} // namespace lumetra::test
