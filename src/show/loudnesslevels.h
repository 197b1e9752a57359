// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/loudnessmeter.h"
#include "platform/trackgains.h"
#include "show/loudness.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace lumetra {

class MusicRenderer;
class SongDecoder;

// Even loudness for the show's music: the gain each track plays at, so that
// a quiet MIDI tune and a loud modern master sound about as loud. A song's
// gain comes from its ReplayGain (or Opus R128) tags where it has them;
// otherwise a track's integrated loudness is measured once, in the
// background (a song decoded, a MIDI tune rendered as the show's synthesizer
// plays it), and remembered in the user's cache under a key made from the
// file's contents (show/loudness.h), never in the show's file. A track whose
// loudness is not known yet plays as it is, at its own level, and is measured
// meanwhile for its next play; a show asks for its tracks to be measured
// ahead as it begins.
class LoudnessLevels : public TrackGains {
public:
    struct Options {
        std::function<std::unique_ptr<SongDecoder>()> songDecoders;
        // Renderers of MIDI tracks at MeasureRate, as the show's music
        // sounds, and what their sound depends on besides the file (the
        // SoundFont, the synthesizer's gain), which is part of the cache key.
        std::function<std::unique_ptr<MusicRenderer>()> midiRenderers;
        QString midiRenderer;
        LoudnessMeters meters;
        // Where the measurements are remembered; empty: for this run only.
        QString cacheFile;
    };
    // The rate tracks are measured at.
    static constexpr int MeasureRate = 48000;

    explicit LoudnessLevels(Options options);
    // Ends a measurement under way (within a block) and joins the thread.
    ~LoudnessLevels() override;
    LoudnessLevels(const LoudnessLevels &) = delete;
    LoudnessLevels &operator=(const LoudnessLevels &) = delete;

    // Off: every track plays at its own level and nothing is measured.
    void setEnabled(bool on);
    bool enabled() const;

    // The factor the track at `path` plays at: 1 when turned off or not yet
    // known (then it is measured in the background). `song` is what the
    // decoder read of a song (its tags), or null.
    double gainFor(const QString &path, const SongInfo *song) override;
    // Measures those of the tracks whose loudness is not known yet, in
    // order, in the background.
    void measureAhead(const QStringList &paths) override;
    // What is known of a track's loudness now.
    std::optional<TrackLoudness> loudnessOf(const QString &path);

private:
    std::string keyOf(const QString &path) const;
    void loadCache();
    void run();
    // What is known of the track; `measured` is false when its tags said it.
    std::optional<TrackLoudness> measure(const QString &path, bool *measured);
    std::optional<TrackLoudness> measureSong(const QString &path, bool *measured);
    std::optional<TrackLoudness> measureMidi(const QString &path);
    bool stopping();
    void remember(const std::string &key, const TrackLoudness &l);

    Options m_options;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_enabled = true;
    bool m_cacheLoaded = false;
    bool m_quit = false;
    std::map<std::string, TrackLoudness> m_known; // by key
    std::deque<std::pair<std::string, std::string>> m_queue; // path (as the system spells it), key
    std::thread m_thread;
};

} // namespace lumetra
