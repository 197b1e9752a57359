// SPDX-License-Identifier: GPL-3.0-or-later
// How closely the music device's Successful notice follows a track's length,
// and proof that the synthesizer rendered the notes.
//
// Generated tracks of 2, 5 and 10 seconds (a note every quarter second, the
// last event at exactly N s) play through the FluidSynth device: with the
// silent sink (rendering paced by the real clock) and with the output the
// machine offers ("auto"; the silent sink where no sound device opens). The
// time from play() to the notice is the benchmark's time; the counters give
// the track length, the difference, and the RMS and peak levels of the audio
// the device rendered (seen through its tap: the buffers that go to the sound
// card or the sink). LUMETRA_BENCH_WAV=DIR also writes that audio as WAV files.
#include "platform/fluid/fluidmididevice.h"
#include "midiwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <mutex>
#include <vector>

using namespace lumetra;

namespace {

struct Capture {
    std::mutex m;
    std::vector<float> samples; // interleaved stereo
    void reset()
    {
        std::lock_guard lock(m);
        samples.clear();
    }
};

QByteArray melody(double seconds)
{
    MidiSong song;
    song.bpm = 120; // a quarter note every half second; eighths here
    MidiPart part;
    part.program = 0;
    const qint64 step = song.division / 2; // 0.25 s
    const qint64 end = ticksFor(song, seconds);
    for (qint64 t = 0, i = 0; t < end; t += step, ++i)
        part.notes.append({t, std::min(step, end - t), int(60 + (i * 5) % 12), 96});
    song.parts.append(part);
    return writeMidi(song);
}

bool writeWav(const QString &path, const std::vector<float> &stereo)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const quint32 bytes = quint32(stereo.size() * 2);
    auto le = [&f](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            f.putChar(char((v >> (8 * i)) & 0xff));
    };
    f.write("RIFF");
    le(36 + bytes, 4);
    f.write("WAVEfmt ");
    le(16, 4), le(1, 2), le(2, 2), le(FluidMidiDevice::SampleRate, 4);
    le(FluidMidiDevice::SampleRate * 4, 4), le(4, 2), le(16, 2);
    f.write("data");
    le(bytes, 4);
    for (float s : stereo)
        le(quint16(qint16(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))), 2);
    return true;
}

// Plays the open track and returns the seconds from play() to its notice.
double playToNotice(FluidMidiDevice &device, MidiDevice::Notice *notice)
{
    QEventLoop loop;
    QObject::connect(&device, &MidiDevice::notify, &loop, [&](MidiDevice::Notice n) {
        *notice = n;
        loop.quit();
    });
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    device.play();
    loop.exec();
    return clock.nsecsElapsed() / 1e9;
}

void BM_NoticeAgainstTrackLength(benchmark::State &state)
{
    const double seconds = double(state.range(0));
    const bool silent = state.range(1) == 0;
    QTemporaryDir dir;
    Capture capture;
    FluidMidiDevice::Options options;
    options.output = silent ? FluidMidiDevice::Output::Silent : FluidMidiDevice::Output::Auto;
    options.tap = [&capture](const float *l, const float *r, int n) {
        std::lock_guard lock(capture.m);
        for (int i = 0; i < n; ++i) {
            capture.samples.push_back(l[i]);
            capture.samples.push_back(r[i]);
        }
    };
    FluidMidiDevice device(options);
    if (device.soundFont().isEmpty()) {
        state.SkipWithError("no SoundFont installed");
        return;
    }
    // The SoundFont loads on the device's thread: a first short play waits
    // for it, outside the measurement.
    const QString warm = dir.filePath(QStringLiteral("warm.mid"));
    const QString track = dir.filePath(QStringLiteral("track.mid"));
    QFile w(warm), t(track);
    if (!w.open(QIODevice::WriteOnly) || w.write(melody(0.1)) < 0 || !t.open(QIODevice::WriteOnly)
        || t.write(melody(seconds)) < 0) {
        state.SkipWithError("cannot write the tracks");
        return;
    }
    w.close();
    t.close();
    MidiDevice::Notice notice = MidiDevice::Notice::Failure;
    device.open(warm);
    playToNotice(device, &notice);

    double elapsed = 0;
    for (auto _ : state) {
        QString error;
        if (!device.open(track, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        capture.reset();
        elapsed = playToNotice(device, &notice);
        state.SetIterationTime(elapsed);
    }
    if (notice != MidiDevice::Notice::Successful) {
        state.SkipWithError("no Successful notice");
        return;
    }
    double sum = 0;
    float peak = 0;
    {
        std::lock_guard lock(capture.m);
        for (float s : capture.samples) {
            sum += double(s) * s;
            peak = std::max(peak, std::abs(s));
        }
        const double rms = capture.samples.empty() ? 0 : std::sqrt(sum / capture.samples.size());
        state.counters["track_s"] = seconds;
        state.counters["notice_s"] = elapsed;
        state.counters["late_ms"] = (elapsed - seconds) * 1000;
        state.counters["late_pct"] = (elapsed - seconds) / seconds * 100;
        state.counters["rendered_s"] = double(capture.samples.size() / 2) / FluidMidiDevice::SampleRate;
        state.counters["rms_dBFS"] = rms > 0 ? 20 * std::log10(rms) : -200;
        state.counters["peak"] = peak;
        const QString wavDir = qEnvironmentVariable("LUMETRA_BENCH_WAV");
        if (!wavDir.isEmpty() && QDir().mkpath(wavDir))
            writeWav(QStringLiteral("%1/notice_%2s_%3.wav")
                         .arg(wavDir).arg(seconds).arg(silent ? "silent" : "auto"),
                     capture.samples);
    }
    state.SetLabel(device.outputName().toStdString());
}

} // namespace

BENCHMARK(BM_NoticeAgainstTrackLength)
    ->ArgsProduct({{2, 5, 10}, {0, 1}})
    ->ArgNames({"seconds", "auto"})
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
