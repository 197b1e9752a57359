// SPDX-License-Identifier: GPL-3.0-or-later
// lumetra-tunes: writes the shipped track library, a few public-domain
// melodies as MIDI files, into a folder. Run by the build:
//   lumetra-tunes OUTDIR NAME.mid...
// The names must be exactly the tunes it knows, so the build's list of
// installed files cannot drift from the tunes written here. Each written file
// is read back and must be a standard MIDI file lasting 20 to 60 seconds.
#include "tunes.h"

#include "midiwriter.h"
#include "platform/midifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <optional>

using namespace lumetra;
using namespace lumetra::tunes;

namespace {

// Counts problems. fail never stops the run, so one run reports every problem, and main exits with
// 1 when any was found.
int failures = 0;

void fail(const QString &text)
{
    std::fprintf(stderr, "lumetra-tunes: %s\n", qPrintable(text));
    ++failures;
}

// Turns a note name into a MIDI key: "A3" is 9 + 12 × 4 = 57, "C#4" is 0 + 1 + 60 = 61, "Bb2" is
// 11 − 1 + 36 = 46. A lowercase letter or a missing octave gives nullopt.
std::optional<int> keyOf(const QString &token)
{
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token.isEmpty() || token[0] < QLatin1Char('A') || token[0] > QLatin1Char('G'))
        return std::nullopt;
    int key = semitones[token[0].toLatin1() - 'A'];
    int i = 1;
    if (i < token.size() && token[i] == QLatin1Char('#'))
        key += 1, ++i;
    else if (i < token.size() && token[i] == QLatin1Char('b'))
        key -= 1, ++i;
    bool ok = false;
    // The octave may be negative: "C-1" is key 0.
    const int octave = token.mid(i).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return 12 * (octave + 1) + key; // C4 is middle C, key 60
}

// Adds the notes of one line to part; returns the beat where it ends.
double addLine(const Tune &tune, const Line &line, const MidiSong &song, MidiPart &part)
{
    // The line is played line.times times, each repeat starting where the previous one ended; the
    // returned beat is the end of the last repeat.
    double beat = line.startBeat;
    const auto tick = [&](double b) { return std::llround(b * song.division); };
    for (int time = 0; time < line.times; ++time) {
        double barStart = beat;
        // Only the first bar of the first repeat, and only for a line that starts at beat 0, is
        // held to the tune's pickup length.
        bool firstBar = time == 0 && line.startBeat == 0 && tune.pickup > 0;
        QString text = line.notes;
        // Spacing the bar marks lets "C4 D4|E4" split into "C4", "D4", "|" and "E4".
        text.replace(QLatin1Char('|'), QLatin1String(" | "));
        const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int t = 0; t < tokens.size(); ++t) {
            const QString &token = tokens[t];
            if (token == QLatin1String("|")) {
                const double length = beat - barStart;
                // The bar mark that ends the last repeat is the one bar whose length is not
                // checked.
                const bool last = time == line.times - 1 && t == tokens.size() - 1;
                const double wanted = firstBar ? tune.pickup : tune.beatsPerBar;
                // The tolerance absorbs rounding in sums of fractional lengths such as 0.5 + 0.25
                // + 0.25.
                if (!last && std::abs(length - wanted) > 1e-9)
                    fail(QStringLiteral("%1: a bar of %2 beats before token %3")
                             .arg(tune.title).arg(length).arg(t));
                barStart = beat;
                firstBar = false;
                continue;
            }
            const qsizetype colon = token.indexOf(QLatin1Char(':'));
            // A token without ":" lasts one beat; "E4:0.5" lasts half a beat. A bad length is
            // recorded as a failure and the run carries on.
            double beats = 1;
            if (colon >= 0) {
                bool ok = false;
                beats = token.mid(colon + 1).toDouble(&ok);
                if (!ok || beats <= 0)
                    fail(QStringLiteral("%1: bad length in %2").arg(tune.title, token));
            }
            const QString pitch = colon >= 0 ? token.left(colon) : token;
            // "r" is a rest: it advances the beat but adds no note.
            if (pitch != QLatin1String("r")) {
                const bool onBeat = std::abs(beat - barStart) < 1e-9;
                // '+' joins a chord: "C4+E4+G4:2" adds three notes at the same tick, each two
                // beats long.
                for (const QString &n : pitch.split(QLatin1Char('+'))) {
                    const std::optional<int> key = keyOf(n);
                    if (!key) {
                        fail(QStringLiteral("%1: bad note %2").arg(tune.title, token));
                        continue;
                    }
                    MidiNote note;
                    note.tick = tick(beat);
                    // The note is shortened by the line's articulation but never below one tick:
                    // with a division of 480, one beat at 0.9 gives 432 ticks.
                    note.length = std::max<qint64>(1, tick(beats * line.articulation));
                    note.key = *key + line.transpose;
                    // Notes on a bar's first beat are 8 louder, capped at 127.
                    note.velocity = std::min(127, line.velocity + (onBeat ? 8 : 0));
                    part.notes.append(note);
                }
            }
            beat += beats;
        }
    }
    return beat;
}

// Each line becomes its own part on its own channel, in order, skipping channel 9: with eleven
// lines the channels are 0 to 8, then 10 and 11.
MidiSong songOf(const Tune &tune)
{
    MidiSong song;
    song.title = tune.title;
    song.bpm = tune.bpm;
    int channel = 0;
    for (const Line &line : tune.lines) {
        MidiPart part;
        if (channel == 9)
            ++channel; // the drum channel
        part.channel = channel++;
        part.program = line.program;
        part.volume = line.volume;
        addLine(tune, line, song, part);
        song.parts.append(part);
    }
    return song;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: lumetra-tunes OUTDIR NAME.mid...\n");
        return 2;
    }
    const QDir out(args.takeFirst());
    if (!QDir().mkpath(out.path())) {
        fail(QStringLiteral("cannot create %1").arg(out.path()));
        return 1;
    }
    QSet<QString> known;
    for (const Tune &tune : library())
        known.insert(tune.fileName);
    // The names are compared as sets, so their order does not matter and a repeated name is
    // counted once. A mismatch is reported, but every tune is still written.
    if (known != QSet<QString>(args.begin(), args.end()))
        fail(QStringLiteral("the names given are not the tunes known: %1")
                 .arg(QStringList(known.values()).join(QStringLiteral(", "))));

    for (const Tune &tune : library()) {
        // Each tune is parsed back from its bytes before saving; one that does not parse is
        // skipped and is not written.
        const QByteArray bytes = writeMidi(songOf(tune));
        const std::optional<MidiFileInfo> info = parseMidi(bytes);
        if (!info) {
            fail(QStringLiteral("%1 does not read back").arg(tune.title));
            continue;
        }
        // A tune outside 20 to 60 seconds is recorded as a failure but is still written.
        if (info->seconds < 20 || info->seconds > 60)
            fail(QStringLiteral("%1 lasts %2 s, not 20 to 60").arg(tune.title).arg(info->seconds));
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves any earlier file in place.
        QSaveFile f(out.filePath(tune.fileName));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
            fail(QStringLiteral("cannot write %1").arg(f.fileName()));
        // The summary line is printed even when writing the file failed.
        std::printf("%-36s %5.1f s  %d parts\n", qPrintable(tune.fileName), info->seconds,
                    int(tune.lines.size()));
    }
    // Exit 1 when anything failed; a missing OUTDIR has already returned 2.
    return failures ? 1 : 0;
}
