// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fluid/offlinemusic.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace lumetra {

namespace {
// The synthesizer's own block: the player's clock moves once per block.
constexpr int FirstBlock = 64;
} // namespace

// Nothing is loaded here; ready() finds the SoundFont and makes the synthesizer on first use.
OfflineMusic::OfflineMusic(int sampleRate, const QStringList &soundFonts)
    : m_sampleRate(sampleRate)
    , m_soundFonts(soundFonts)
{
}

OfflineMusic::~OfflineMusic()
{
    // The player is made on the synthesizer and the synthesizer from the settings, so they are
    // deleted in that order.
    if (m_player) {
        fluid_player_stop(m_player);
        delete_fluid_player(m_player);
    }
    if (m_synth)
        delete_fluid_synth(m_synth);
    if (m_settings)
        delete_fluid_settings(m_settings);
}

bool OfflineMusic::ready(QString *error)
{
    // Only the first call searches and loads; its outcome is kept in m_error, so a missing or
    // broken SoundFont is reported on every later call without another search.
    if (!m_tried) {
        m_tried = true;
        routeFluidLogs();
        const QString font = findSoundFont(m_soundFonts);
        if (font.isEmpty()) {
            m_error = QCoreApplication::translate("OfflineMusic", "No SoundFont for MIDI music is installed (the Debian package "
                                                               "fluid-soundfont-gm)");
        } else {
            m_font = QFile::encodeName(font);
            m_settings = new_fluid_settings();
            applyMusicSettings(m_settings, m_sampleRate);
            if (!newSynth())
                m_error = QCoreApplication::translate("OfflineMusic", "The SoundFont %1 could not be loaded").arg(font);
        }
    }
    if (error && !m_error.isEmpty())
        *error = m_error;
    return m_error.isEmpty();
}

bool OfflineMusic::start(const QString &path, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    // add is called before startWith returns, so the lambda's reference to the local name is still
    // alive when it is used.
    return startWith([&name](fluid_player_t *player) { return fluid_player_add(player, name.constData()); },
                     error);
}

bool OfflineMusic::startMidi(const QByteArray &midi, QString *error)
{
    // The player keeps a copy of the bytes.
    return startWith([&midi](fluid_player_t *player) {
        return fluid_player_add_mem(player, midi.constData(), size_t(midi.size()));
    }, error);
}

bool OfflineMusic::startWith(const std::function<int(fluid_player_t *)> &add, QString *error)
{
    // Stopping first deletes any running player and marks the synthesizer as used, which makes the
    // check below replace it.
    stop();
    if (!ready(error))
        return false;
    // The first track after ready() plays on the synthesizer just made; every later one gets a new
    // synthesizer, so no sound from the previous track carries over.
    if (m_used && !newSynth()) {
        if (error)
            *error = QCoreApplication::translate("OfflineMusic", "The SoundFont could not be loaded again");
        return false;
    }
    m_player = new_fluid_player(m_synth);
    // When the player cannot be made, stop() finds m_player null and only clears the held buffers.
    if (!m_player || add(m_player) != FLUID_OK
        || fluid_player_play(m_player) != FLUID_OK) {
        stop();
        if (error)
            *error = QCoreApplication::translate("OfflineMusic", "The music player refuses the file");
        return false;
    }
    // The player reads the file in its first block: render that one now, and
    // hand it out with the next render().
    m_heldLeft.assign(FirstBlock, 0.0f);
    m_heldRight.assign(FirstBlock, 0.0f);
    // These 64 frames are rendered before any caller asks for them, so that a file the player
    // cannot read is found out here rather than in render().
    renderBlock(m_heldLeft.data(), m_heldRight.data(), FirstBlock);
    m_held = 0;
    // A player that is done after one block with no ticks at all read nothing from the file; a
    // short but readable file still has ticks.
    if (fluid_player_get_status(m_player) == FLUID_PLAYER_DONE
        && fluid_player_get_total_ticks(m_player) <= 0) {
        stop();
        if (error)
            *error = QCoreApplication::translate("OfflineMusic", "The music player cannot read the file");
        return false;
    }
    return true;
}

bool OfflineMusic::newSynth()
{
    if (m_synth)
        delete_fluid_synth(m_synth);
    m_used = false;
    m_synth = new_fluid_synth(m_settings);
    // fluid_synth_sfload returns the font's id, or a negative value on failure; m_used is reset
    // even when loading fails.
    return m_synth && fluid_synth_sfload(m_synth, m_font.constData(), 1) >= 0;
}

void OfflineMusic::renderBlock(float *left, float *right, int frames)
{
    // The effects are mixed into the dry signal, as the show's music does.
    float *out[2] = {left, right};
    // Reverb and chorus each get a left and right buffer, and all four point at the dry output, so
    // the effects are added onto it.
    float *fx[4] = {left, right, left, right};
    fluid_synth_process(m_synth, frames, 4, fx, 2, out);
}

void OfflineMusic::render(float *left, float *right, int frames)
{
    // fluid_synth_process adds into its buffers, so they are zeroed first; without a player the
    // caller gets silence.
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
    if (!m_player || !m_synth)
        return;
    int done = 0;
    if (m_held < m_heldLeft.size()) {
        // For example, with 64 held frames, render(48) copies 48 of them; the next render(48)
        // copies the last 16 and synthesizes the other 32.
        const int n = int(std::min<size_t>(size_t(frames), m_heldLeft.size() - m_held));
        std::copy_n(m_heldLeft.data() + m_held, n, left);
        std::copy_n(m_heldRight.data() + m_held, n, right);
        m_held += size_t(n);
        done = n;
    }
    if (done < frames)
        renderBlock(left + done, right + done, frames - done);
}

void OfflineMusic::stop()
{
    m_heldLeft.clear();
    m_heldRight.clear();
    m_held = 0;
    if (!m_player)
        return;
    fluid_player_stop(m_player);
    delete_fluid_player(m_player);
    m_player = nullptr;
    // Voices cut off and the echoes of the room keep sounding in this
    // synthesizer; the next track gets a new one.
    m_used = true;
}

QString offlineMusicSound(const QStringList &soundFonts)
{
    // Uses the same SoundFont search as ready(), so the text names the font that music would play
    // with, or an empty name where none is found.
    return QStringLiteral("FluidSynth %1, gain %2").arg(findSoundFont(soundFonts)).arg(SynthGain);
}

} // namespace lumetra
