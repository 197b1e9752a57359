// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/loudnesslevels.h"

#include "document/tracknames.h"
#include "platform/midifile.h"
#include "platform/musicrenderer.h"
#include "platform/songdecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumetra {

namespace {

// Frames per channel handed to each render and add call of the measuring loops.
constexpr int Block = 4096;

// Undoes the QFile::encodeName that measureAhead applies when it queues a path.
QString systemPath(const std::string &s)
{
    return QFile::decodeName(QByteArray::fromStdString(s));
}

// The loudness a song's tags say, where they say it.
std::optional<TrackLoudness> fromTags(const SongInfo &info)
{
    // A ReplayGain track gain wins over an Opus R128 gain; a missing or unreadable reference falls
    // back to -18 LUFS, an unreadable peak leaves the peak unknown.
    if (const auto gain = parseReplayGainDb(info.replayGainTrackGain)) {
        const auto reference = parseReplayGainReferenceLufs(info.replayGainReference);
        return TrackLoudness::replayGain(*gain, parseReplayGainPeak(info.replayGainTrackPeak),
                                         reference.value_or(ReplayGainReferenceLufs));
    }
    if (const auto gain = parseOpusTrackGain(info.r128TrackGain))
        return TrackLoudness::opusTrackGain(*gain);
    return std::nullopt;
}

} // namespace

LoudnessLevels::LoudnessLevels(Options options) : m_options(std::move(options)) {}

LoudnessLevels::~LoudnessLevels()
{
    {
        // m_quit is set under the lock so the worker's wait sees it and returns; measuring loops
        // notice it through stopping() between blocks.
        std::lock_guard lock(m_mutex);
        m_quit = true;
        m_cv.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void LoudnessLevels::setEnabled(bool on)
{
    std::lock_guard lock(m_mutex);
    m_enabled = on;
    // Pending work is dropped; a track already being measured still finishes and is remembered.
    if (!on)
        m_queue.clear();
}

bool LoudnessLevels::enabled() const
{
    std::lock_guard lock(m_mutex);
    return m_enabled;
}

std::string LoudnessLevels::keyOf(const QString &path) const
{
    // A song's key has an empty renderer, a MIDI file's names its renderer, so a changed SoundFont
    // makes a new key and a new measurement.
    return loudnessCacheKeyOfFile(path, isSongName(path) ? QString() : m_options.midiRenderer).toStdString();
}

void LoudnessLevels::loadCache()
{
    // The caller holds m_mutex.
    if (m_cacheLoaded)
        return;
    // Marked before the file is opened, so a missing or unreadable cache is not tried again on
    // each call.
    m_cacheLoaded = true;
    QFile f(m_options.cacheFile);
    if (m_options.cacheFile.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // One line a track: its key, its loudness in LUFS and its peak.
    while (!f.atEnd()) {
        const QList<QByteArray> parts = f.readLine().trimmed().split(' ');
        bool lufsOk = false, peakOk = false;
        // Malformed lines are skipped; since the file is only appended to, a later line for the
        // same key overwrites an earlier one.
        if (parts.size() != 3 || parts[0].size() != 64)
            continue;
        const double lufs = parts[1].toDouble(&lufsOk);
        const double peak = parts[2].toDouble(&peakOk);
        if (lufsOk && peakOk)
            m_known[parts[0].toStdString()] = TrackLoudness::measured(lufs, peak);
    }
}

std::optional<TrackLoudness> LoudnessLevels::loudnessOf(const QString &path)
{
    // The key is read from disk before the lock is taken, so the worker is not held up by file
    // reading.
    const std::string key = keyOf(path);
    std::lock_guard lock(m_mutex);
    loadCache();
    const auto it = m_known.find(key);
    if (key.empty() || it == m_known.end())
        return std::nullopt;
    return it->second;
}

// A factor for the samples, 1.0 when disabled or not yet known; for instance a track at -12 LUFS
// gets -6 dB, about 0.501. An unknown track plays unchanged now and is queued, so a later call can
// find its measurement.
double LoudnessLevels::gainFor(const QString &path, const SongInfo *song)
{
    if (!enabled())
        return 1.0;
    if (song) {
        if (const auto tagged = fromTags(*song))
            return loudnessGainFactor(*tagged);
    }
    if (const auto known = loudnessOf(path))
        return loudnessGainFactor(*known);
    measureAhead({path});
    return 1.0;
}

void LoudnessLevels::measureAhead(const QStringList &paths)
{
    // Keys are computed outside the lock, as in loudnessOf.
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const QString &path : paths) {
        const std::string key = keyOf(path);
        if (!key.empty())
            wanted.emplace_back(QFile::encodeName(path).toStdString(), key);
    }
    std::lock_guard lock(m_mutex);
    if (!m_enabled || m_quit)
        return;
    loadCache();
    for (auto &w : wanted) {
        // Duplicates are matched by key, so two copies of one song are measured once.
        const bool queued = std::any_of(m_queue.begin(), m_queue.end(), [&w](const auto &q) { return q.second == w.second; });
        if (!queued && !m_known.count(w.second))
            m_queue.push_back(std::move(w));
    }
    if (m_queue.empty())
        return;
    // The worker starts with the first queued work and runs until the destructor.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_cv.notify_all();
}

void LoudnessLevels::run()
{
    for (;;) {
        std::pair<std::string, std::string> next;
        {
            std::unique_lock lock(m_mutex);
            m_cv.wait(lock, [this] { return m_quit || !m_queue.empty(); });
            if (m_quit)
                return;
            // The item stays at the front while it is measured, so measureAhead does not queue its
            // key again.
            next = m_queue.front();
        }
        bool measured = false;
        const std::optional<TrackLoudness> l = measure(systemPath(next.first), &measured);
        // Only what was measured goes to the cache; tags are read anew.
        if (l && measured)
            remember(next.second, *l);
        std::lock_guard lock(m_mutex);
        // setEnabled(false) may have cleared the queue during the measurement, so only the same
        // item is popped.
        if (!m_queue.empty() && m_queue.front() == next)
            m_queue.pop_front();
        if (m_quit)
            return;
        // Tag-derived loudness is kept in memory for this run although it is not written to the
        // file.
        if (l)
            m_known[next.second] = *l;
    }
}

void LoudnessLevels::remember(const std::string &key, const TrackLoudness &l)
{
    if (m_options.cacheFile.isEmpty())
        return;
    QDir().mkpath(QFileInfo(m_options.cacheFile).absolutePath());
    QFile f(m_options.cacheFile);
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write(QByteArray::fromStdString(key) + ' ' + QByteArray::number(l.lufs, 'f', 2) + ' '
                + QByteArray::number(l.peak.value_or(1.0), 'f', 6) + '\n');
}

bool LoudnessLevels::stopping()
{
    std::lock_guard lock(m_mutex);
    return m_quit;
}

std::optional<TrackLoudness> LoudnessLevels::measure(const QString &path, bool *measured)
{
    *measured = true;
    return isSongName(path) ? measureSong(path, measured) : measureMidi(path);
}

std::optional<TrackLoudness> LoudnessLevels::measureSong(const QString &path, bool *measured)
{
    std::unique_ptr<SongDecoder> decoder = m_options.songDecoders ? m_options.songDecoders() : nullptr;
    std::unique_ptr<LoudnessMeter> meter = m_options.meters ? m_options.meters() : nullptr;
    if (!decoder || !decoder->open(path, MeasureRate))
        return std::nullopt;
    if (const auto tagged = fromTags(decoder->info())) {
        *measured = false;
        return tagged;
    }
    if (!meter || !meter->start(MeasureRate))
        return std::nullopt;
    std::vector<float> l(Block), r(Block);
    // done grows by whole blocks, so a song may be metered up to one block past MaxSongSeconds.
    const qint64 most = qint64(MaxSongSeconds * MeasureRate);
    for (qint64 done = 0; !decoder->ended() && done < most; done += Block) {
        if (stopping())
            return std::nullopt;
        decoder->render(l.data(), r.data(), Block);
        meter->add(l.data(), r.data(), Block);
    }
    return TrackLoudness::measured(meter->integratedLufs(), meter->samplePeak());
}

std::optional<TrackLoudness> LoudnessLevels::measureMidi(const QString &path)
{
    const MidiFileCheck check = readMidiFile(path);
    std::unique_ptr<LoudnessMeter> meter = m_options.meters ? m_options.meters() : nullptr;
    if (!check.ok() || !meter || !meter->start(MeasureRate))
        return std::nullopt;
    std::unique_ptr<MusicRenderer> music = m_options.midiRenderers ? m_options.midiRenderers() : nullptr;
    if (!music || !music->startMidi(check.bytes))
        return std::nullopt;
    std::vector<float> l(Block), r(Block);
    // The tune's length, capped at MidiLimits::MaxSeconds, plus TrackRingOutMs of ring-out, in
    // frames at MeasureRate, so the fading tail counts toward the loudness.
    const qint64 total = qint64((std::min(check.info.seconds, MidiLimits::MaxSeconds) + TrackRingOutMs / 1000.0) * MeasureRate);
    for (qint64 done = 0; done < total; done += Block) {
        if (stopping())
            return std::nullopt;
        // The last block is shortened so exactly `total` frames are rendered and metered.
        const int n = int(std::min<qint64>(Block, total - done));
        music->render(l.data(), r.data(), n);
        meter->add(l.data(), r.data(), n);
    }
    return TrackLoudness::measured(meter->integratedLufs(), meter->samplePeak());
}

} // namespace lumetra
