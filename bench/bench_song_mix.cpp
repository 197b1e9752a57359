// SPDX-License-Identifier: GPL-3.0-or-later
// The CPU the music engine spends per second of sound: a MIDI tune alone (the
// yardstick, measured first in the same run), a song alone, and a song mixed
// with a MIDI tune (the show's music and the track preview at once), each
// played in the silent sink, which renders in real time as a sound card
// would ask. The song is a 20-second, 320 kb/s, 44.1 kHz stereo MP3 (FLAC
// where this FFmpeg has no MP3 encoder), decoded and resampled as it plays.
//
// Counters: cpu_per_s, the process's CPU seconds per second of sound
// rendered; vs_midi, that as a ratio to the MIDI tune alone.
#include "platform/ffmpeg/ffmpegsongdecoder.h"
#include "platform/fluid/fluidmididevice.h"
#include "midiwriter.h"
#include "songmaker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>

using namespace lumetra;

namespace {

constexpr double Seconds = 20;
constexpr int MeasureMs = 8000;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QByteArray melody(double seconds)
{
    MidiSong song;
    song.bpm = 120;
    MidiPart part;
    const qint64 step = song.division / 2; // 0.25 s
    const qint64 end = ticksFor(song, seconds);
    for (qint64 t = 0, i = 0; t < end; t += step, ++i)
        part.notes.append({t, std::min(step, end - t), int(60 + (i * 5) % 12), 96});
    song.parts.append(part);
    return writeMidi(song);
}

struct Files {
    QTemporaryDir dir;
    QString midi, song;
    Files()
    {
        midi = dir.filePath(QStringLiteral("tune.mid"));
        QFile f(midi);
        if (f.open(QIODevice::WriteOnly))
            f.write(melody(Seconds));
        test::SongSpec spec;
        spec.muxer = QStringLiteral("mp3");
        spec.encoder = QStringLiteral("libmp3lame");
        spec.rate = 44100;
        spec.channels = 2;
        spec.seconds = Seconds;
        spec.pitches = {440.0, 554.37};
        spec.bitRate = 320000;
        song = dir.filePath(QStringLiteral("song.mp3"));
        if (!test::makeSong(song, spec).ok) {
            spec.muxer = spec.encoder = QStringLiteral("flac");
            song = dir.filePath(QStringLiteral("song.flac"));
            test::makeSong(song, spec);
        }
    }
};

Files &files()
{
    static Files f;
    return f;
}

double g_midiCpuPerSecond = 0;

enum Case { MidiAlone, SongAlone, SongAndMidi };

void BM_MusicCpu(benchmark::State &state)
{
    const Case which = Case(state.range(0));
    std::atomic<qint64> frames{0};
    FluidEngine::Options o;
    o.output = FluidEngine::Output::Silent;
    o.tap = [&frames](const float *, const float *, int n) { frames += n; };
    o.songDecoders = [] { return std::make_unique<FfmpegSongDecoder>(); };
    auto engine = FluidEngine::create(o);
    FluidMidiDevice show(engine), preview(engine);
    if (which != SongAlone && !show.open(files().midi)) {
        state.SkipWithError("the MIDI tune does not open (no SoundFont?)");
        return;
    }
    if (which != MidiAlone && !preview.open(files().song)) {
        state.SkipWithError("the song does not open");
        return;
    }
    for (auto _ : state) {
        if (which != SongAlone)
            show.play();
        if (which != MidiAlone)
            preview.play();
        // Wait for the first sound (the SoundFont loads), then a second
        // more, so that the loading is not counted.
        QElapsedTimer wait;
        wait.start();
        while (frames == 0 && wait.elapsed() < 60000)
            QThread::msleep(10);
        QThread::msleep(1000);
        const qint64 f0 = frames;
        const double c0 = cpuSeconds();
        QThread::msleep(MeasureMs);
        const double cpu = cpuSeconds() - c0;
        const double audio = double(frames - f0) / FluidEngine::SampleRate;
        const double perSecond = audio > 0 ? cpu / audio : 0;
        state.SetIterationTime(cpu);
        state.counters["cpu_per_s"] = perSecond;
        state.counters["audio_s"] = audio;
        if (which == MidiAlone)
            g_midiCpuPerSecond = perSecond;
        else if (g_midiCpuPerSecond > 0)
            state.counters["vs_midi"] = perSecond / g_midiCpuPerSecond;
        show.close();
        preview.close();
    }
}

} // namespace

BENCHMARK(BM_MusicCpu)
    ->Arg(MidiAlone)
    ->Arg(SongAlone)
    ->Arg(SongAndMidi)
    ->ArgName("case(0 midi,1 song,2 both)")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
