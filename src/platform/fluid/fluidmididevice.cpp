// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fluid/fluidmididevice.h"

#include "document/tracknames.h"
#include "platform/midifile.h"
#include "platform/songdecoder.h"
#include "platform/trackgains.h"

#include <QCoreApplication>
#include <QFile>

namespace lumetra {

// The slot is taken once, for the device's whole life; when every slot is already in use it stays
// -1, and open() then refuses every file, so such a device can exist but never plays.
FluidMidiDevice::FluidMidiDevice(std::shared_ptr<FluidEngine> engine, QObject *parent)
    : MidiDevice(parent), m_engine(std::move(engine)), m_slot(m_engine->attach(this))
{
}

FluidMidiDevice::FluidMidiDevice(Options options, QObject *parent)
    : FluidMidiDevice(FluidEngine::create(std::move(options)), parent)
{
}

FluidMidiDevice::~FluidMidiDevice()
{
    // Hands the slot taken in the constructor back to the engine, so another device can attach to
    // it.
    m_engine->detach(m_slot);
}

void FluidMidiDevice::prepare()
{
    m_engine->preload();
}

void FluidMidiDevice::expect(const QStringList &tracks)
{
    if (TrackGains *gains = m_engine->gains())
        gains->measureAhead(tracks);
}

bool FluidMidiDevice::open(const QString &path, QString *error)
{
    // Closing first ends a running play with its Aborted notice and drops the previous file, so a
    // failed open leaves the device Closed rather than still holding the old track.
    close();
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (m_slot < 0)
        return fail(QCoreApplication::translate("Music", "The synthesizer has no channels left for another player."));
    // Songs are sorted out before the SoundFont checks, so a song opens even where no SoundFont is
    // installed.
    if (isSongName(path))
        return openSong(path, error);
    if (m_engine->soundFont().isEmpty())
        return fail(noSoundFontText());
    const MidiFileCheck check = readMidiFile(path);
    if (!check.ok())
        return fail(midiCannotPlayText(path, check));
    if (m_engine->fontFailed())
        return fail(QCoreApplication::translate("Music", "The SoundFont %1 could not be loaded.").arg(soundFont()));
    // Held through a shared pointer so that every play's request hands the engine's thread these
    // same bytes without copying them.
    m_bytes = std::make_shared<const QByteArray>(check.bytes);
    m_lastTick = check.info.lastTick;
    m_seconds = check.info.seconds;
    TrackGains *gains = m_engine->gains();
    // A MIDI track has no song headers to offer, hence nullptr; openSong passes the decoder's info
    // instead.
    m_gain = gains ? gains->gainFor(path, nullptr) : 1.0;
    m_mode = Mode::Stopped;
    return true;
}

bool FluidMidiDevice::openSong(const QString &path, QString *error)
{
    const std::unique_ptr<SongDecoder> decoder = m_engine->newSongDecoder();
    if (!decoder) {
        if (error)
            *error = QCoreApplication::translate("Music", "The song %1 cannot be played: FFmpeg's decoder could not "
                                                          "be loaded.").arg(path);
        return false;
    }
    // Its headers only: what it is and how long. Its sound is read as it plays.
    if (!decoder->open(path, SampleRate, error))
        return false;
    m_seconds = decoder->info().seconds;
    // The decoder is only used for its headers and then closed; each play gets a fresh, unopened
    // decoder in play(), which the engine opens and decodes from the start.
    const SongInfo info = decoder->info();
    decoder->close();
    TrackGains *gains = m_engine->gains();
    m_gain = gains ? gains->gainFor(path, &info) : 1.0;
    // No ticks for a song, so m_lastTick is 0; m_bytes was already dropped by close(), so a song
    // request carries no MIDI bytes.
    m_songPath = QFile::encodeName(path).toStdString();
    m_lastTick = 0;
    m_mode = Mode::Stopped;
    return true;
}

void FluidMidiDevice::play()
{
    if (m_mode == Mode::Closed)
        return;
    // The older play's notice goes out now; its own end, when it arrives later, carries an older
    // number and is dropped by ended().
    if (m_mode == Mode::Playing)
        postNotice(Notice::Superseded);
    m_mode = Mode::Playing;
    FluidEngine::Request r;
    // Numbers start at 1 because 0 means stop: a first play sends 1, a replay 2, and the empty
    // request in close() sends 0.
    r.play = ++m_play;
    r.bytes = m_bytes;
    r.lastTick = m_lastTick;
    r.seconds = m_seconds;
    r.gain = m_gain;
    if (!m_songPath.empty()) {
        r.song = m_engine->newSongDecoder();
        r.songPath = m_songPath;
    }
    m_engine->request(m_slot, r);
}

void FluidMidiDevice::close()
{
    if (m_mode == Mode::Closed)
        return;
    if (m_mode == Mode::Playing)
        postNotice(Notice::Aborted);
    // A default Request has play 0, which tells the engine that nothing should play in this slot.
    m_engine->request(m_slot, {});
    m_mode = Mode::Closed;
    m_bytes.reset();
    m_songPath.clear();
}

void FluidMidiDevice::ended(quint64 play, bool complete)
{
    // A play that was closed or superseded has had its notice already.
    if (play != m_play || m_mode != Mode::Playing)
        return;
    m_mode = Mode::Stopped;
    // Reaching here means this is the latest play and the device still shows it as Playing, so it
    // gets exactly one notice.
    emit notify(complete ? Notice::Successful : Notice::Failure);
}

} // namespace lumetra
