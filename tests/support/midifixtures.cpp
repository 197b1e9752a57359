#include "midifixtures.h"

#include "show/midifile.h"
#include "testsupport.h"

namespace lumetra::test {

QByteArray tinyMidi(double seconds, int program, int key)
{
    MidiSong song;
    song.title = QStringLiteral("tiny");
    MidiPart part;
    part.program = program;
    part.notes.append({0, ticksFor(song, seconds), key, 100});
    song.parts.append(part);
    return writeMidi(song);
}

bool writeTinyMidi(const QString &path, double seconds, int program)
{
    return writeFile(path, tinyMidi(seconds, program));
}

} // namespace lumetra::test
