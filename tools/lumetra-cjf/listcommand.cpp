// SPDX-License-Identifier: GPL-3.0-or-later
// lumetra-cjf list: the show's options and one line per stored file.
#include "commandline.h"
#include "readfailure.h"

#include "document/paths.h"
#include "document/tracknames.h"
#include "showfile/cjfformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace lumetra::cjftool {

namespace {

// Any nonzero byte reads as "on", not only 1.
QString onOff(std::uint8_t b)
{
    return b ? QStringLiteral("on") : QStringLiteral("off");
}

// What the program takes a stored file for, by the name it unpacks it under:
// one of the show's tracks (a MIDI file or a song), and a song among them.
bool isTrack(const TCjfEntry &e)
{
    // The test uses only the entry's local name; the stored bytes are never looked at.
    return isShowTrackName(localName(e.fileName));
}

bool isSong(const TCjfEntry &e)
{
    return isSongName(localName(e.fileName));
}

// Writes one JSON object holding the header fields and one object per entry, in stored order.
void printJson(const CjfDirectory &dir)
{
    const TCjfHeader &h = dir.header;
    QJsonArray entries;
    for (int i = 0; i < dir.entries.size(); ++i) {
        const TCjfEntry &e = dir.entries.at(i);
        // "short" is true when the show's file holds fewer bytes of this entry than its recorded
        // size.
        QJsonObject entry{{"name", e.fileName},
                          {"caption", e.caption},
                          {"size", qint64(e.fileSize)},
                          {"offset", dir.offsets.at(i)},
                          {"short", dir.available(i) < e.fileSize},
                          {"track", isTrack(e)},
                          {"song", isSong(e)}};
        // "available" appears only for short entries, so its absence means the entry is whole.
        if (dir.available(i) < e.fileSize)
            entry.insert("available", dir.available(i));
        entries.append(entry);
    }
    // The version is written as a JSON number via double.
    const QJsonObject o{{"version", double(h.version)},
                        {"delaySeconds", h.delaySeconds},
                        {"musicEnabled", h.musicEnabled != 0},
                        {"fitToWindow", h.fitToWindow != 0},
                        {"autoAdvance", h.autoAdvance != 0},
                        {"loopShow", h.loopShow != 0},
                        {"entries", entries}};
    out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
}

// Writes tab-separated lines: the header fields, the track and song counts, then one line per
// entry.
void printLines(const CjfDirectory &dir)
{
    const TCjfHeader &h = dir.header;
    // The version is printed with two decimals, so 1.5 reads as "1.50".
    out(QStringLiteral("version\t%1\n").arg(double(h.version), 0, 'f', 2));
    out(QStringLiteral("delay\t%1 s\n").arg(h.delaySeconds));
    out(QStringLiteral("music\t%1\n").arg(onOff(h.musicEnabled)));
    out(QStringLiteral("fit to window\t%1\n").arg(onOff(h.fitToWindow)));
    out(QStringLiteral("automatic advance\t%1\n").arg(onOff(h.autoAdvance)));
    out(QStringLiteral("loop\t%1\n").arg(onOff(h.loopShow)));
    out(QStringLiteral("entries\t%1\n").arg(dir.entries.size()));
    // The show's music: its tracks in the order they play, songs among them.
    int tracks = 0, songs = 0;
    for (const TCjfEntry &e : dir.entries) {
        // An entry is counted under each test it passes, independently of the other.
        tracks += isTrack(e) ? 1 : 0;
        songs += isSong(e) ? 1 : 0;
    }
    out(QStringLiteral("tracks\t%1\n").arg(tracks));
    out(QStringLiteral("songs\t%1\n").arg(songs));
    for (int i = 0; i < dir.entries.size(); ++i) {
        const TCjfEntry &e = dir.entries.at(i);
        // Joined, not filled into a pattern: names and captions may hold '%'.
        QString line = printableText(e.fileName) + QLatin1Char('\t') + printableText(e.caption) + QLatin1Char('\t')
                       + QString::number(e.fileSize) + QLatin1Char('\t')
                       + QString::number(dir.offsets.at(i));
        // A short entry gets a fifth column giving how many of its bytes the file holds.
        if (dir.available(i) < e.fileSize)
            line += QStringLiteral("\t(short: the file holds %1 bytes of it)").arg(dir.available(i));
        out(line + QLatin1Char('\n'));
    }
}

} // namespace

int listCommand(const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption json(QStringLiteral("json"));
    parser.addOption(json);
    if (const std::optional<int> answered = parseCommand(parser, args))
        return *answered;
    const QStringList rest = parser.positionalArguments();
    if (rest.size() != 1)
        return usage(QStringLiteral("list takes one SHOW.cjf"));
    const QString show = rest.first();
    CjfDirectory dir;
    QString message, error;
    if (!ReadCjfDirectory(show, dir, &message, &error))
        return readFailure(show, message, message.isEmpty() ? show + QStringLiteral(": ") + error : error);
    if (parser.isSet(json))
        printJson(dir);
    else
        printLines(dir);
    return Ok;
}

} // namespace lumetra::cjftool
