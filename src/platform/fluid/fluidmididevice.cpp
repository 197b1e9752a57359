// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fluid/fluidmididevice.h"

#include "platform/midifile.h"

#include <QCoreApplication>

namespace lumetra {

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
    m_engine->detach(m_slot);
}

void FluidMidiDevice::prepare()
{
    m_engine->preload();
}

bool FluidMidiDevice::open(const QString &path, QString *error)
{
    close();
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (m_engine->soundFont().isEmpty())
        return fail(noSoundFontText());
    if (m_slot < 0)
        return fail(QCoreApplication::translate("Music", "The synthesizer has no channels left for another player."));
    const MidiFileCheck check = readMidiFile(path);
    if (!check.ok())
        return fail(midiCannotPlayText(path, check));
    if (m_engine->fontFailed())
        return fail(QCoreApplication::translate("Music", "The SoundFont %1 could not be loaded.").arg(soundFont()));
    m_bytes = std::make_shared<const QByteArray>(check.bytes);
    m_lastTick = check.info.lastTick;
    m_seconds = check.info.seconds;
    m_mode = Mode::Stopped;
    return true;
}

void FluidMidiDevice::play()
{
    if (m_mode == Mode::Closed)
        return;
    if (m_mode == Mode::Playing)
        postNotice(Notice::Superseded);
    m_mode = Mode::Playing;
    m_engine->request(m_slot, {++m_play, m_bytes, m_lastTick, m_seconds});
}

void FluidMidiDevice::close()
{
    if (m_mode == Mode::Closed)
        return;
    if (m_mode == Mode::Playing)
        postNotice(Notice::Aborted);
    m_engine->request(m_slot, {});
    m_mode = Mode::Closed;
    m_bytes.reset();
}

void FluidMidiDevice::ended(quint64 play, bool complete)
{
    // A play that was closed or superseded has had its notice already.
    if (play != m_play || m_mode != Mode::Playing)
        return;
    m_mode = Mode::Stopped;
    emit notify(complete ? Notice::Successful : Notice::Failure);
}

} // namespace lumetra
