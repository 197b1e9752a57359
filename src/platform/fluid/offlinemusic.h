// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/fluid/synthsetup.h"
#include "platform/musicrenderer.h"

#include <functional>
#include <vector>

namespace lumetra {

// The show's music rendered offline: a FluidSynth synthesizer and player with
// the show's SoundFont and settings, driven block by block by the caller (a
// video's soundtrack), with no audio output and no thread of its own. The
// SoundFont loads on the first use, with only the samples the tracks need.
class OfflineMusic : public MusicRenderer {
public:
    explicit OfflineMusic(int sampleRate, const QStringList &soundFonts = standardSoundFonts());
    ~OfflineMusic() override;
    OfflineMusic(const OfflineMusic &) = delete;
    OfflineMusic &operator=(const OfflineMusic &) = delete;

    bool ready(QString *error = nullptr) override;
    bool start(const QString &path, QString *error = nullptr) override;
    bool startMidi(const QByteArray &midi, QString *error = nullptr) override;
    void render(float *left, float *right, int frames) override;
    void stop() override;

private:
    // Starts the player on what `add` gives it.
    bool startWith(const std::function<int(fluid_player_t *)> &add, QString *error);
    void renderBlock(float *left, float *right, int frames);
    // A synthesizer with nothing of an earlier track in it.
    bool newSynth();

    const int m_sampleRate;
    const QStringList m_soundFonts;
    bool m_tried = false;
    QString m_error;
    fluid_settings_t *m_settings = nullptr;
    QByteArray m_font;
    fluid_synth_t *m_synth = nullptr;
    bool m_used = false; // a track has played on m_synth
    fluid_player_t *m_player = nullptr;
    // The block start() rendered to see that the player took the file.
    std::vector<float> m_heldLeft, m_heldRight;
    size_t m_held = 0;
};

// What a MIDI tune's sound depends on besides its file, as a text: the
// SoundFont the renderer finds and the synthesizer's gain. A loudness
// measured of its rendering holds while this stays the same.
QString offlineMusicSound(const QStringList &soundFonts = standardSoundFonts());

} // namespace lumetra
