// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/fluid/fluidengine.h"
#include "platform/mididevice.h"
#include "platform/threadhandover.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <string>

namespace lumetra {

// A music device on the program's FluidSynth engine (fluidengine.h): the
// five device operations for MIDI tracks and songs alike. A MIDI track plays
// on sixteen channels of the shared synthesizer: opening reads and checks
// the file (platform/midifile.h) on the calling thread, and the engine plays
// exactly those bytes. A song (a name with a song's extension) is opened
// with a decoder from the engine's factory, which reads its headers; each
// play decodes it afresh from its start on the engine's side. A song that
// fails while it plays plays what it can and ends as played. Each play gets
// exactly one notice, queued to the thread that owns the device.
class FluidMidiDevice : public MidiDevice {
    Q_OBJECT
public:
    using Output = FluidEngine::Output;
    using AudioTap = FluidEngine::AudioTap;
    using Options = FluidEngine::Options;
    static constexpr int SampleRate = FluidEngine::SampleRate;

    // A device on the given engine, which it shares with other devices.
    explicit FluidMidiDevice(std::shared_ptr<FluidEngine> engine, QObject *parent = nullptr);
    // A device with an engine of its own.
    explicit FluidMidiDevice(Options options = Options(), QObject *parent = nullptr);
    ~FluidMidiDevice() override;

    bool open(const QString &path, QString *error = nullptr) override;
    void play() override;
    void close() override;
    Mode mode() const override { return m_mode; }
    // Loads the engine in the background, so that a play soon starts at once.
    void prepare() override;
    // Measures the loudness of the tracks ahead, where the engine evens it.
    void expect(const QStringList &tracks) override;

    FluidEngine &engine() const { return *m_engine; }
    // The SoundFont in use; empty when none was found.
    QString soundFont() const { return m_engine->soundFont(); }
    // Where the last play's sound went: "pulseaudio", "alsa", ... or "silent";
    // empty before the first play has started.
    QString outputName() const { return m_engine->outputName(); }

    static QStringList standardSoundFonts() { return lumetra::standardSoundFonts(); }
    static QString noSoundFontText() { return lumetra::noSoundFontText(); }

private:
    friend struct FluidEngine::State;
    void ended(quint64 play, bool complete);
    bool openSong(const QString &path, QString *error);

    std::shared_ptr<FluidEngine> m_engine;
    int m_slot = -1;
    Mode m_mode = Mode::Closed;
    std::shared_ptr<const QByteArray> m_bytes; // the open MIDI file, as read and checked
    std::string m_songPath;                    // the open song, as the system spells it
    qint64 m_lastTick = 0;
    double m_seconds = 0;
    double m_gain = 1.0; // the open track's loudness gain
    quint64 m_play = 0; // the number of the latest play
    // The engine's thread hands each play's end over through it.
    ThreadHandOver *m_handOver = new ThreadHandOver(this);
};

} // namespace lumetra
