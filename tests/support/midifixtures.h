// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tiny MIDI files for the tests, made with the MIDI writer or byte by byte.
#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>

namespace lumetra::test {

// One note of the given program that lasts the given time at 120 beats a
// minute; the file's last event comes at that time.
QByteArray tinyMidi(double seconds, int program = 0, int key = 72);
// Writes tinyMidi to path (creating folders); false on failure.
bool writeTinyMidi(const QString &path, double seconds, int program = 0);

// Byte by byte: values as bytes, a chunk with its length, a header chunk.
QByteArray midiBytes(std::initializer_list<int> values);
QByteArray midiChunk(const char *id, const QByteArray &body);
QByteArray midiHeader(int format, int tracks, int division);

// Well-formed files that the synthesizer cannot play, with the reason a
// person is given ("it uses SMPTE timing, which Lumetra cannot play").
struct UnplayableMidi {
    const char *tag;
    QByteArray bytes;
    QString reason;
};
QList<UnplayableMidi> unplayableMidiFiles();

} // namespace lumetra::test
