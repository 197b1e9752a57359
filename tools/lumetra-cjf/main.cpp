// lumetra-cjf: a command-line companion for .cjf shows. It reads and writes
// them with the same code as the program, so what it lists is what an Open
// would see and what it creates opens in the program.
#include "document/textlist.h"
#include "showfile/cjfformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

using namespace lumetra;

namespace {

enum Exit { Ok = 0, Failed = 1, Usage = 2, ShortContents = 3 };

const char *const kHelp =
    "Usage:\n"
    "  lumetra-cjf list [--json] SHOW.cjf\n"
    "  lumetra-cjf create [--delay N] [--no-music] [--no-fit] [--no-advance] [--no-loop]\n"
    "                     [--captions FILE] SHOW.cjf FILE...\n"
    "  lumetra-cjf extract [--force] SHOW.cjf DIR\n"
    "  lumetra-cjf --help\n"
    "  lumetra-cjf --version\n"
    "\n"
    "list     Prints the show's options and one line per stored file, tab-separated:\n"
    "         name, caption, size in bytes and the offset of its contents in the file;\n"
    "         a file whose contents end early gets a fifth column that says so.\n"
    "         Names and captions are printed escaped: a backslash as \\\\, tab, line\n"
    "         feed and carriage return as \\t, \\n and \\r, and other control and\n"
    "         invisible characters as \\uXXXX, so a show cannot steer the terminal.\n"
    "         With --json, prints one JSON object with version, delaySeconds,\n"
    "         musicEnabled, fitToWindow, autoAdvance, loopShow and entries (each with\n"
    "         name, caption, size, offset and short; an entry whose contents end early\n"
    "         has short true and available, the bytes the file holds of it).\n"
    "create   Writes SHOW.cjf from the files given, in order (slides first, then\n"
    "         tracks, as the program saves them). Options: --delay N sets the slide\n"
    "         delay (5 to 45 seconds, default 10); --no-music, --no-fit, --no-advance\n"
    "         and --no-loop switch off music, fit to window, automatic advance and\n"
    "         looping (all on by default). --captions FILE gives the captions, one per\n"
    "         line, by position; a file without a caption line gets a single space.\n"
    "         At most 1600 files, each a regular file (a folder, FIFO or device is\n"
    "         refused and named as such). An existing SHOW.cjf is replaced only when\n"
    "         the new one is complete.\n"
    "extract  Unpacks the stored files into DIR (created when missing) as the Open\n"
    "         command does, and prints the slides, the tracks and the captions read,\n"
    "         escaped as list prints them. Stored names are reduced to a plain file\n"
    "         name inside DIR, with control and invisible characters replaced by _.\n"
    "         A DIR that is not empty is refused unless --force is given; then files\n"
    "         of the stored names are replaced. SHOW.cjf itself is never replaced: a\n"
    "         show that would unpack a file onto itself is refused.\n"
    "\n"
    "Exit status: 0 on success; 1 when a file cannot be read, written or is not a\n"
    "valid show; 2 on a usage error; 3 when extract unpacked everything the file\n"
    "holds but some stored files came out short because the file ends early.\n"
    "Errors are reported in one line on standard error.\n"
    "\n"
    "--version prints the version of lumetra-cjf.\n";

void out(const QString &s)
{
    const QByteArray b = s.toUtf8();
    fwrite(b.constData(), 1, size_t(b.size()), stdout);
}

// Messages may quote names from a show: printed escaped, on one line.
int fail(int code, const QString &message)
{
    const QByteArray b = (QStringLiteral("lumetra-cjf: ") + printableText(message) + QLatin1Char('\n')).toUtf8();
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

// The reader's message when it has one, with its reason ("Not a valid *.CJF
// file. (1603 entries, more than 1602)"); else the error, which names the file.
int readFailure(const QString &path, const QString &message, const QString &error)
{
    if (message.isEmpty())
        return fail(Failed, error.isEmpty() ? path : error);
    QString reason = error;
    if (reason.startsWith(path + QStringLiteral(": ")))
        reason = reason.mid(path.size() + 2);
    return fail(Failed, path + QStringLiteral(": ") + message
                            + (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')));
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
        return readFailure(rest.first(), message,
                           message.isEmpty() ? rest.first() + QStringLiteral(": ") + error : error);
    const TCjfHeader &h = dir.header;
    if (json) {
        QJsonArray entries;
        for (int i = 0; i < dir.entries.size(); ++i) {
            const TCjfEntry &e = dir.entries.at(i);
            QJsonObject entry{{"name", e.fileName},
                              {"caption", e.caption},
                              {"size", qint64(e.fileSize)},
                              {"offset", dir.offsets.at(i)},
                              {"short", dir.available(i) < e.fileSize}};
            if (dir.available(i) < e.fileSize)
                entry.insert("available", dir.available(i));
            entries.append(entry);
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
        QString line = printableText(e.fileName) + QLatin1Char('\t') + printableText(e.caption) + QLatin1Char('\t')
                       + QString::number(e.fileSize) + QLatin1Char('\t')
                       + QString::number(dir.offsets.at(i));
        if (dir.available(i) < e.fileSize)
            line += QStringLiteral("\t(short: the file holds %1 bytes of it)").arg(dir.available(i));
        out(line + QLatin1Char('\n'));
    }
    return Ok;
}

// Why path cannot be stored, or empty when it is a regular file.
QString notAFileReason(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? QStringLiteral("no such file") : QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISREG(st.st_mode))
        return QString();
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("is a folder, not a file");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("is a FIFO, not a file");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("is a socket, not a file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("is a device, not a file");
    return QStringLiteral("is not a regular file");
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
        const QString why = notAFileReason(f);
        if (!why.isEmpty())
            return fail(Failed, f + QStringLiteral(": ") + why);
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

// The stored file of show that would be unpacked onto show itself (the same
// file, by device and inode, under any name in folder), or empty.
QString entryOntoShow(const QString &show, const QString &folder)
{
    struct stat self {};
    CjfDirectory dir;
    if (::stat(QFile::encodeName(show).constData(), &self) != 0 || !ReadCjfDirectory(show, dir, nullptr))
        return QString(); // the reader reports what is wrong with it
    for (int i = 0; i < dir.entries.size(); ++i) {
        const QString name = safeLocalName(dir.entries.at(i).fileName, i);
        struct stat st {};
        if (::lstat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &st) == 0
            && st.st_dev == self.st_dev && st.st_ino == self.st_ino)
            return name;
    }
    return QString();
}

int extract(const QStringList &args)
{
    bool force = false;
    QStringList rest;
    for (const QString &a : args) {
        if (a == QLatin1String("--force"))
            force = true;
        else if (a.startsWith(QLatin1String("--")))
            return usage(QStringLiteral("unknown option ") + a);
        else
            rest.append(a);
    }
    if (rest.size() != 2)
        return usage(QStringLiteral("extract takes SHOW.cjf and DIR"));
    const QString show = rest.at(0);
    QString folder = QDir::cleanPath(rest.at(1));
    const QString why = notAFileReason(show);
    if (!why.isEmpty())
        return fail(Failed, show + QStringLiteral(": ") + why);
    if (!QDir().mkpath(folder))
        return fail(Failed, folder + QStringLiteral(": cannot create the folder"));
    if (!force && !QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return fail(Failed, folder + QStringLiteral(": the folder is not empty; use --force to unpack into it"));
    if (folder == QLatin1String("/"))
        folder.clear(); // the reader joins with "/"
    const QString onto = entryOntoShow(show, folder);
    if (!onto.isEmpty())
        return fail(Failed, show + QStringLiteral(": stores a file named ") + onto
                                + QStringLiteral(", which would replace the show itself; unpack into another folder"));
    TextList slides, tracks, captions;
    TCjfHeader header;
    CjfReadReport report;
    if (!ExtractFiles(show, folder, header, CjfShowLists{slides, tracks, captions}, &report))
        return readFailure(show, report.message, report.error);
    out(QStringLiteral("Slides:\n"));
    for (const QString &s : slides.items())
        out(QStringLiteral("  ") + printableText(s) + QLatin1Char('\n'));
    out(QStringLiteral("Tracks:\n"));
    for (const QString &t : tracks.items())
        out(QStringLiteral("  ") + printableText(t) + QLatin1Char('\n'));
    out(QStringLiteral("Captions:\n"));
    for (int i = 0; i < captions.count(); ++i)
        out(QStringLiteral("  %1: ").arg(i + 1) + printableText(captions.at(i)) + QLatin1Char('\n'));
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
    if (command == QLatin1String("--version")) {
        out(QStringLiteral("lumetra-cjf " LUMETRA_VERSION "\n"));
        return Ok;
    }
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
