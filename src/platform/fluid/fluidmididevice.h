#pragma once
#include "platform/mididevice.h"
#include "platform/musicrenderer.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace lumetra {

class FluidEngine;

// The music device on the FluidSynth synthesizer with a General MIDI
// SoundFont. The synthesizer, its player and the audio output live on a
// thread of the device's own; the user-interface thread only posts requests
// to it and never waits for the audio system. The end of a track is found
// from the player's ticks (bounded by the track's length in time), and each
// play gets exactly one notice, queued to the thread that owns the device.
//
// Sound goes to the first of PipeWire, PulseAudio and ALSA that opens
// (tried once per process, off the user-interface thread, with a bounded
// wait); where none does, the synthesizer renders in real time into a silent
// sink, so notices still come when a track really ends.
class FluidMidiDevice : public MidiDevice {
    Q_OBJECT
public:
    enum class Output { Auto, Silent };
    // Sees every block of rendered stereo audio, on the rendering thread.
    using AudioTap = std::function<void(const float *left, const float *right, int frames)>;

    struct Options {
        // Tried in order; the first SoundFont file found is used.
        QStringList soundFonts = standardSoundFonts();
        Output output = Output::Auto;
        // How long the last notes may ring after the last event.
        int ringOutMs = TrackRingOutMs;
        AudioTap tap;
    };

    // Where Debian's fluid-soundfont-gm (and other systems) put the General
    // MIDI SoundFont.
    static QStringList standardSoundFonts();
    static constexpr int SampleRate = 44100;

    explicit FluidMidiDevice(QObject *parent = nullptr);
    explicit FluidMidiDevice(Options options, QObject *parent = nullptr);
    ~FluidMidiDevice() override;

    bool open(const QString &path, QString *error = nullptr) override;
    void play() override;
    void close() override;
    Mode mode() const override { return m_mode; }

    // The SoundFont in use; empty when none was found.
    QString soundFont() const { return m_soundFont; }
    // Where the last play's sound went: "pulseaudio", "alsa", ... or "silent";
    // empty before the first play has started.
    QString outputName() const;

    static QString noSoundFontText();

private:
    friend class FluidEngine;
    void ended(quint64 play, bool complete);

    std::shared_ptr<FluidEngine> m_engine;
    QString m_soundFont;
    Mode m_mode = Mode::Closed;
    QString m_path;
    qint64 m_lastTick = 0;
    double m_seconds = 0;
    quint64 m_play = 0; // the number of the latest play
};

} // namespace lumetra
