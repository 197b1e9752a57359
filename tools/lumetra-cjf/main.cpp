// lumetra-cjf: a command-line companion for .cjf shows. It reads and writes
// them with the same code as the program, so what it lists is what an Open
// would see and what it creates opens in the program.
#include "document/textlist.h"
#include "showfile/cjfformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace lumetra;

namespace {

enum Exit { Ok = 0, Failed = 1, Usage = 2, ShortContents = 3 };

const char *const kHelp =
    "Usage:\n"
    "  lumetra-cjf list [--json] SHOW.cjf\n"
    "  lumetra-cjf create [--delay N] [--no-music] [--no-fit] [--no-advance] [--no-loop]\n"
    "                     [--captions FILE] SHOW.cjf FILE...\n"
    "  lumetra-cjf extract SHOW.cjf DIR\n"
    "  lumetra-cjf --help\n"
    "\n"
    "list     Prints the show's options and one line per stored file, tab-separated:\n"
    "         name, caption, size in bytes and the offset of its contents in the file.\n"
    "         With --json, prints one JSON object with version, delaySeconds,\n"
    "         musicEnabled, fitToWindow, autoAdvance, loopShow and entries (each with\n"
    "         name, caption, size and offset).\n"
    "create   Writes SHOW.cjf from the files given, in order (slides first, then\n"
    "         tracks, as the program saves them). Options: --delay N sets the slide\n"
    "         delay (5 to 45 seconds, default 10); --no-music, --no-fit, --no-advance\n"
    "         and --no-loop switch off music, fit to window, automatic advance and\n"
    "         looping (all on by default). --captions FILE gives the captions, one per\n"
    "         line, by position; a file without a caption line gets a single space.\n"
    "         At most 1600 files. An existing SHOW.cjf is replaced only when the new\n"
    "         one is complete.\n"
    "extract  Unpacks the stored files into DIR (created when missing) as the Open\n"
    "         command does, and prints the slides, the tracks and the captions read.\n"
    "         Stored names are reduced to a plain file name inside DIR.\n"
    "\n"
    "Exit status: 0 on success; 1 when a file cannot be read, written or is not a\n"
    "valid show; 2 on a usage error; 3 when extract unpacked everything the file\n"
    "holds but some stored files came out short because the file ends early.\n"
    "Errors are reported in one line on standard error.\n";

void out(const QString &s)
{
    const QByteArray b = s.toUtf8();
    fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

int fail(int code, const QString &message)
{
    const QByteArray b = (QStringLiteral("lumetra-cjf: ") + message + QLatin1Char('\n')).toUtf8();
    fwrite(b.constData(), 1, size_t(b.size()), stderr);
    return code;
}

int usage(const QString &message)
{
    return fail(Usage, message + QStringLiteral(" (see lumetra-cjf --help)"));
}

QString onOff(std::uint8_t b)
{
    return b ? QStringLiteral("on") : QStringLiteral("off");
}

int readFailure(const QString &path, const QString &message, const QString &error)
{
    return fail(Failed, path + QStringLiteral(": ") + (message.isEmpty() ? error : message));
}

int list(const QStringList &args)
{
    bool json = false;
    QStringList rest;
    for (const QString &a : args) {
        if (a == QLatin1String("--json"))
            json = true;
        else if (a.startsWith(QLatin1String("--")))
            return usage(QStringLiteral("unknown option ") + a);
        else
            rest.append(a);
    }
    if (rest.size() != 1)
        return usage(QStringLiteral("list takes one SHOW.cjf"));
    CjfDirectory dir;
    QString message, error;
    if (!ReadCjfDirectory(rest.first(), dir, &message, &error))
        return readFailure(rest.first(), message, error);
    const TCjfHeader &h = dir.header;
    if (json) {
        QJsonArray entries;
        for (int i = 0; i < dir.entries.size(); ++i) {
            const TCjfEntry &e = dir.entries.at(i);
            entries.append(QJsonObject{{"name", e.fileName},
                                       {"caption", e.caption},
                                       {"size", qint64(e.fileSize)},
                                       {"offset", dir.offsets.at(i)}});
        }
        const QJsonObject o{{"version", double(h.version)},
                            {"delaySeconds", h.delaySeconds},
                            {"musicEnabled", h.musicEnabled != 0},
                            {"fitToWindow", h.fitToWindow != 0},
                            {"autoAdvance", h.autoAdvance != 0},
                            {"loopShow", h.loopShow != 0},
                            {"entries", entries}};
        out(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
        return Ok;
    }
    out(QStringLiteral("version\t%1\n").arg(double(h.version), 0, 'f', 2));
    out(QStringLiteral("delay\t%1 s\n").arg(h.delaySeconds));
    out(QStringLiteral("music\t%1\n").arg(onOff(h.musicEnabled)));
    out(QStringLiteral("fit to window\t%1\n").arg(onOff(h.fitToWindow)));
    out(QStringLiteral("automatic advance\t%1\n").arg(onOff(h.autoAdvance)));
    out(QStringLiteral("loop\t%1\n").arg(onOff(h.loopShow)));
    out(QStringLiteral("entries\t%1\n").arg(dir.entries.size()));
    for (int i = 0; i < dir.entries.size(); ++i) {
        const TCjfEntry &e = dir.entries.at(i);
        // Joined, not filled into a pattern: names and captions may hold '%'.
        QString line = e.fileName + QLatin1Char('\t') + e.caption + QLatin1Char('\t')
                       + QString::number(e.fileSize) + QLatin1Char('\t')
                       + QString::number(dir.offsets.at(i));
        if (dir.available(i) < e.fileSize)
            line += QStringLiteral("\t(short: the file holds %1 bytes of it)").arg(dir.available(i));
        out(line + QLatin1Char('\n'));
    }
    return Ok;
}

int create(const QStringList &args)
{
    int delay = 10;
    bool music = true, fit = true, advance = true, loop = true;
    QString captionsFile;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--delay") || a == QLatin1String("--captions")) {
            if (i + 1 >= args.size())
                return usage(a + QStringLiteral(" needs a value"));
            const QString v = args.at(++i);
            if (a == QLatin1String("--captions")) {
                captionsFile = v;
                continue;
            }
            bool ok = false;
            delay = v.toInt(&ok);
            if (!ok || delay < 5 || delay > 45)
                return usage(QStringLiteral("--delay takes 5 to 45 seconds, not ") + v);
        } else if (a == QLatin1String("--no-music")) {
            music = false;
        } else if (a == QLatin1String("--no-fit")) {
            fit = false;
        } else if (a == QLatin1String("--no-advance")) {
            advance = false;
        } else if (a == QLatin1String("--no-loop")) {
            loop = false;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option ") + a);
        } else {
            rest.append(a);
        }
    }
    if (rest.size() < 2)
        return usage(QStringLiteral("create takes SHOW.cjf and at least one FILE"));
    const QString show = rest.takeFirst();
    if (rest.size() > MaxWriteEntries)
        return fail(Failed, QStringLiteral("a show holds at most %1 files, %2 given").arg(MaxWriteEntries).arg(rest.size()));
    QStringList paths;
    for (const QString &f : rest) {
        if (!QFileInfo(f).isFile())
            return fail(Failed, f + QStringLiteral(": no such file"));
        paths.append(QFileInfo(f).absoluteFilePath());
    }
    TextList captions;
    if (!captionsFile.isEmpty() && !captions.loadFromFile(captionsFile))
        return fail(Failed, captionsFile + QStringLiteral(": cannot read the captions"));
    CjfWriteReport report;
    if (!CombineFiles(paths, show, TCjfHeader::make(int(paths.size()), delay, music, fit, advance, loop),
                      captions, {}, &report))
        return fail(Failed, show + QStringLiteral(": not written: ") + report.error);
    return Ok;
}

int extract(const QStringList &args)
{
    for (const QString &a : args) {
        if (a.startsWith(QLatin1String("--")))
            return usage(QStringLiteral("unknown option ") + a);
    }
    if (args.size() != 2)
        return usage(QStringLiteral("extract takes SHOW.cjf and DIR"));
    const QString show = args.at(0);
    QString folder = QDir::cleanPath(args.at(1));
    if (!QFileInfo(show).isFile())
        return fail(Failed, show + QStringLiteral(": no such file"));
    if (!QDir().mkpath(folder))
        return fail(Failed, folder + QStringLiteral(": cannot create the folder"));
    if (folder == QLatin1String("/"))
        folder.clear(); // the reader joins with "/"
    TextList slides, tracks, captions;
    TCjfHeader header;
    CjfReadReport report;
    if (!ExtractFiles(show, folder, header, CjfShowLists{slides, tracks, captions}, &report))
        return readFailure(show, report.message, report.error);
    out(QStringLiteral("Slides:\n"));
    for (const QString &s : slides.items())
        out(QStringLiteral("  ") + s + QLatin1Char('\n'));
    out(QStringLiteral("Tracks:\n"));
    for (const QString &t : tracks.items())
        out(QStringLiteral("  ") + t + QLatin1Char('\n'));
    out(QStringLiteral("Captions:\n"));
    for (int i = 0; i < captions.count(); ++i)
        out(QStringLiteral("  %1: ").arg(i + 1) + captions.at(i) + QLatin1Char('\n'));
    if (!report.shortEntries.isEmpty()) {
        QStringList names;
        for (const CjfShortEntry &e : report.shortEntries)
            names.append(e.name + QStringLiteral(" (%1 of %2 bytes)").arg(e.written).arg(e.expected));
        return fail(ShortContents, show + QStringLiteral(": the file ends early; came out short: ")
                                       + names.join(QStringLiteral(", ")));
    }
    return Ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage(QStringLiteral("no command given"));
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("-h")
        || command == QLatin1String("help")) {
        out(QString::fromLatin1(kHelp));
        return Ok;
    }
    if (args.contains(QLatin1String("--help"))) {
        out(QString::fromLatin1(kHelp));
        return Ok;
    }
    if (command == QLatin1String("list"))
        return list(args);
    if (command == QLatin1String("create"))
        return create(args);
    if (command == QLatin1String("extract"))
        return extract(args);
    return usage(QStringLiteral("unknown command ") + command);
}
