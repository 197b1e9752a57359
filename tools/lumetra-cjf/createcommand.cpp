// SPDX-License-Identifier: GPL-3.0-or-later
// lumetra-cjf create: writes a show from files, as the program saves one.
#include "commandline.h"
#include "readfailure.h"

#include "document/captionbytes.h"
#include "document/textlist.h"
#include "showfile/cjfformat.h"

#include <QFileInfo>

namespace lumetra::cjftool {

// Returns an exit status. It checks every argument before anything is written, and the first
// problem found ends the run: the delay, then the file count, then each file, then the captions.
// Only after all of them pass does it build the header and hand everything to CombineFiles.
int createCommand(const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption delayOption(QStringLiteral("delay"), QString(), QStringLiteral("N"));
    const QCommandLineOption captionsOption(QStringLiteral("captions"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption noMusic(QStringLiteral("no-music"));
    const QCommandLineOption noFit(QStringLiteral("no-fit"));
    const QCommandLineOption noAdvance(QStringLiteral("no-advance"));
    const QCommandLineOption noLoop(QStringLiteral("no-loop"));
    parser.addOptions({delayOption, captionsOption, noMusic, noFit, noAdvance, noLoop});
    if (const std::optional<int> answered = parseCommand(parser, args))
        return *answered;

    // Without --delay a show waits 10 seconds per slide. A given value must be a whole number from
    // 5 to 45 inclusive, so "4", "46" and "ten" are all refused.
    int delay = 10;
    if (parser.isSet(delayOption)) {
        // The last one given counts, as with every option.
        const QString v = parser.values(delayOption).constLast();
        bool ok = false;
        delay = v.toInt(&ok);
        if (!ok || delay < 5 || delay > 45)
            return usage(QStringLiteral("--delay takes 5 to 45 seconds, not ") + v);
    }
    QStringList rest = parser.positionalArguments();
    if (rest.size() < 2)
        return usage(QStringLiteral("create takes SHOW.cjf and at least one FILE"));
    // The first positional argument is the show to write; what remains are the files to store in
    // it, in the order given.
    const QString show = rest.takeFirst();
    // The count is checked before any file is looked at, so an overlong list fails without a stat
    // call per file.
    if (rest.size() > MaxWriteEntries)
        return fail(Failed, QStringLiteral("a show holds at most %1 files, %2 given").arg(MaxWriteEntries).arg(rest.size()));
    QStringList paths;
    for (const QString &f : rest) {
        const QString why = notAFileReason(f);
        if (!why.isEmpty())
            return fail(Failed, f + QStringLiteral(": ") + why);
        // Each file is stored by its absolute path; a folder, FIFO, device or missing file stops
        // the run at the first one found.
        paths.append(QFileInfo(f).absoluteFilePath());
    }
    TextList captions;
    // Without --captions the list stays empty and no caption is checked.
    const QString captionsFile = parser.isSet(captionsOption) ? parser.values(captionsOption).constLast() : QString();
    if (!captionsFile.isEmpty() && !captions.loadFromFile(captionsFile))
        return fail(Failed, captionsFile + QStringLiteral(": cannot read the captions"));
    // A caption the file cannot hold whole is refused, not cut: nothing is
    // written, and every such caption is named, so that one run finds them all.
    QList<int> tooLong; // line indexes
    for (int i = 0; i < qMin(captions.count(), int(paths.size())); ++i) {
        if (!captionFits(captions.at(i)))
            tooLong.append(i);
    }
    if (tooLong.size() == 1) {
        const int i = tooLong.constFirst();
        return fail(Failed, captionsFile
                                + QStringLiteral(": the caption on line %1 is too long: %2 bytes in UTF-8, at most %3 fit")
                                      .arg(i + 1)
                                      .arg(captionBytes(captions.at(i)))
                                      .arg(MaxCaptionBytes));
    }
    if (tooLong.size() > 1) {
        QStringList lines;
        for (int i : std::as_const(tooLong))
            lines.append(QStringLiteral("%1 (%2 bytes)").arg(i + 1).arg(captionBytes(captions.at(i))));
        // The last entry is split off so the message reads "2 (130 bytes), 5 (140 bytes) and 7
        // (150 bytes)" for indexes 1, 4 and 6.
        const QString last = lines.takeLast();
        return fail(Failed, captionsFile
                                + QStringLiteral(": the captions on lines %1 and %2 are too long in UTF-8, at most %3 "
                                                 "bytes fit")
                                      .arg(lines.join(QStringLiteral(", ")), last)
                                      .arg(MaxCaptionBytes));
    }
    // Each of the four flags is on unless its --no- option is given.
    const TCjfHeader header = TCjfHeader::make(int(paths.size()), delay, !parser.isSet(noMusic), !parser.isSet(noFit),
                                               !parser.isSet(noAdvance), !parser.isSet(noLoop));
    CjfWriteReport report;
    // On failure report.error holds the reason, which is appended after the show's name.
    if (!CombineFiles(paths, show, header, captions, {}, &report))
        return fail(Failed, show + QStringLiteral(": not written: ") + report.error);
    return Ok;
}

} // namespace lumetra::cjftool
