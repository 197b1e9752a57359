// SPDX-License-Identifier: GPL-3.0-or-later
// lumetra-cjf extract: unpacks a show into a folder, as the Open command does.
#include "commandline.h"
#include "readfailure.h"

#include "document/textlist.h"
#include "showfile/cjfformat.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace lumetra::cjftool {

namespace {

// The stored file of show that would be unpacked onto show itself (the same
// file, by device and inode, under any name in folder), or empty.
QString entryOntoShow(const QString &show, const QString &folder)
{
    // Returns empty when the show cannot be stat-ed or its directory cannot be read; the later
    // extraction then reports that problem itself.
    struct stat self {};
    CjfDirectory dir;
    if (::stat(QFile::encodeName(show).constData(), &self) != 0 || !ReadCjfDirectory(show, dir, nullptr))
        return QString(); // the reader reports what is wrong with it
    for (int i = 0; i < dir.entries.size(); ++i) {
        // Each entry is looked up under the name safeLocalName gives for its stored name and
        // index.
        const QString name = safeLocalName(dir.entries.at(i).fileName, i);
        struct stat st {};
        // lstat does not follow links, so a symlink in the folder that points at the show has its
        // own inode and does not match; only a real second name for the show's inode does.
        if (::lstat(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), &st) == 0
            && st.st_dev == self.st_dev && st.st_ino == self.st_ino)
            return name;
    }
    return QString();
}

// Prints the heading, then each item on its own line, indented two spaces and passed through
// printableText.
void printList(const QString &heading, const QStringList &items)
{
    out(heading + QLatin1Char('\n'));
    for (const QString &s : items)
        out(QStringLiteral("  ") + printableText(s) + QLatin1Char('\n'));
}

} // namespace

int extractCommand(const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption force(QStringLiteral("force"));
    parser.addOption(force);
    if (const std::optional<int> answered = parseCommand(parser, args))
        return *answered;
    const QStringList rest = parser.positionalArguments();
    if (rest.size() != 2)
        return usage(QStringLiteral("extract takes SHOW.cjf and DIR"));
    const QString show = rest.at(0);
    // cleanPath drops a trailing slash and "." parts, so "out/./" becomes "out", while "/" stays
    // "/".
    QString folder = QDir::cleanPath(rest.at(1));
    const QString why = notAFileReason(show);
    if (!why.isEmpty())
        return fail(Failed, show + QStringLiteral(": ") + why);
    // mkpath also succeeds when the folder already exists, so an existing folder passes here.
    if (!QDir().mkpath(folder))
        return fail(Failed, folder + QStringLiteral(": cannot create the folder"));
    // Hidden and system entries count as content, so a folder holding only ".keep" is not empty;
    // --force skips this check.
    if (!parser.isSet(force)
        && !QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return fail(Failed, folder + QStringLiteral(": the folder is not empty; use --force to unpack into it"));
    // Clearing "/" makes folder + '/' + name give "/name" rather than "//name".
    if (folder == QLatin1String("/"))
        folder.clear(); // the reader joins with "/"
    // The check runs before ExtractFiles, so a show that would overwrite itself leaves nothing
    // written.
    const QString onto = entryOntoShow(show, folder);
    if (!onto.isEmpty())
        return fail(Failed, show + QStringLiteral(": stores a file named ") + onto
                                + QStringLiteral(", which would replace the show itself; unpack into another folder"));
    TextList slides, tracks, captions;
    TCjfHeader header;
    CjfReadReport report;
    if (!ExtractFiles(show, folder, header, CjfShowLists{slides, tracks, captions}, &report))
        return readFailure(show, report.message, report.error);
    printList(QStringLiteral("Slides:"), slides.items());
    printList(QStringLiteral("Tracks:"), tracks.items());
    out(QStringLiteral("Captions:\n"));
    // Captions are numbered from 1 in the listing.
    for (int i = 0; i < captions.count(); ++i)
        out(QStringLiteral("  %1: ").arg(i + 1) + printableText(captions.at(i)) + QLatin1Char('\n'));
    // Short entries are still unpacked and listed; only the exit status changes, to ShortContents
    // instead of Ok.
    if (!report.shortEntries.isEmpty()) {
        QStringList names;
        for (const CjfShortEntry &e : report.shortEntries)
            names.append(e.name + QStringLiteral(" (%1 of %2 bytes)").arg(e.written).arg(e.expected));
        return fail(ShortContents, show + QStringLiteral(": the file ends early; came out short: ")
                                       + names.join(QStringLiteral(", ")));
    }
    return Ok;
}

} // namespace lumetra::cjftool
