#pragma once
// Tiny MIDI files for the tests, made with the program's own writer.
#include <QByteArray>
#include <QString>

namespace lumetra::test {

// One note of the given program that lasts the given time at 120 beats a
// minute; the file's last event comes at that time.
QByteArray tinyMidi(double seconds, int program = 0, int key = 72);
// Writes tinyMidi to path (creating folders); false on failure.
bool writeTinyMidi(const QString &path, double seconds, int program = 0);

} // namespace lumetra::test
