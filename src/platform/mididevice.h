// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

namespace lumetra {

// The music device of a show and of the track preview: at most one MIDI file
// open at a time. Five operations: open a file (or fail with a readable text),
// play it from its start in the background, close it (ends any play at once;
// harmless when nothing is open), its mode, and exactly one completion notice
// per play, delivered on the user-interface thread.
class MidiDevice : public QObject {
    Q_OBJECT
public:
    enum class Mode { Closed, Stopped, Playing };
    enum class Notice { Successful, Superseded, Aborted, Failure };
    Q_ENUM(Notice)

    using QObject::QObject;
    ~MidiDevice() override = default;

    // Closes an open file first. On failure no file is open and error (when
    // given) holds a text for the user.
    virtual bool open(const QString &path, QString *error = nullptr) = 0;
    // Plays the open file from its start; returns at once. A play that is
    // still running gets the Superseded notice.
    virtual void play() = 0;
    // Ends a running play (its notice is Aborted) and closes the file.
    virtual void close() = 0;
    virtual Mode mode() const = 0;
    // Music may be asked for soon (a show with tracks is about to begin, the
    // track dialog shows): a device may get ready in the background. Plays
    // do not depend on it.
    virtual void prepare() {}
    // The tracks a show is about to play, in order: a device may get ready
    // for them in the background (measure their loudness). Plays do not
    // depend on it.
    virtual void expect(const QStringList &tracks) { Q_UNUSED(tracks); }

signals:
    // One per play, on the user-interface thread.
    void notify(lumetra::MidiDevice::Notice notice);

protected:
    // Queues a notice to the device's own thread, so that it never arrives
    // inside the call that caused it.
    void postNotice(Notice notice);
};

// A device that opens any existing file and makes no sound: a play lasts
// until it is closed or superseded. Used where no synthesizer is wanted.
class NullMidiDevice : public MidiDevice {
    Q_OBJECT
public:
    using MidiDevice::MidiDevice;
    bool open(const QString &path, QString *error = nullptr) override;
    void play() override;
    void close() override;
    Mode mode() const override { return m_mode; }

private:
    Mode m_mode = Mode::Closed;
};

} // namespace lumetra
