// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a .cjf: checks its header and directory against the file and unpacks
// the stored files into a folder.
//
// A .cjf is outside input: the reader checks every count and size against the
// file itself, reduces stored names to a plain file name and never writes
// outside the folder it is given. It shows no message; it hands results and
// texts back and the caller shows them.
#include "document/textlist.h"
#include "platform/filepart.h"
#include "showfile/cjfrecords.h"

#include <QList>
#include <functional>
#include <QString>

namespace lumetra {

class ShowDocument;

// The header and directory of a .cjf, checked against the file.
struct CjfDirectory {
    TCjfHeader header;
    QList<TCjfEntry> entries;  // empty when entryCount <= 0
    QList<qint64> offsets;     // where each entry's contents begin
    qint64 fileSize = 0;       // size of the .cjf
    // The number of content bytes of entry i that the file really holds.
    qint64 available(int i) const;
};

// Reads and checks the header and directory. On failure, message holds the
// text to show ("Not a valid *.CJF file.", the version text), or is empty for
// a file that cannot be read (error then says why).
bool ReadCjfDirectory(const QString &source, CjfDirectory &dir, QString *message,
                      QString *error = nullptr);

struct CjfShortEntry {
    int index = 0;
    QString name;       // the local name it was unpacked to
    qint64 expected = 0;
    qint64 written = 0;
};

struct CjfReadReport {
    QString message;   // the text for an error box, empty when there is none
    // Why it failed: "file: cause", naming the file that failed (the show, or
    // the unpacked file that could not be written); beside a message, the
    // reason the reader rejected the show.
    QString error;
    bool cancelled = false;
    // Entries whose stored contents end early: they are unpacked short and the
    // result is still true, so the caller can warn instead of keeping silent.
    QList<CjfShortEntry> shortEntries;
    // The captions whose stored bytes a save is to keep (see CaptionsAsRead).
    CaptionsAsRead captionsAsRead;
};

// The lists ExtractFiles fills.
struct CjfShowLists {
    TextList &slideFiles;
    TextList &trackFiles;
    TextList &slideCaptions;
};

// Checks source and unpacks its stored files into folder (given without a
// trailing separator). The header is read into header. After a true result
// the lists hold the show read and every stored file exists in folder. On a
// wrong magic or version (and any broken header or directory) the lists are
// untouched and report->message holds the text to show.
// unpacking, when given, learns each local name before its file is created.
bool ExtractFiles(const QString &source, const QString &folder, TCjfHeader &header,
                  CjfShowLists lists, CjfReadReport *report = nullptr,
                  const CjfProgressFn &progress = {},
                  const std::function<void(const QString &localName)> &unpacking = {});
// The same on the document's slideFiles, trackFiles and slideCaptions.
bool ExtractFiles(const QString &source, const QString &folder, TCjfHeader &header,
                  ShowDocument &doc, CjfReadReport *report = nullptr,
                  const CjfProgressFn &progress = {},
                  const std::function<void(const QString &localName)> &unpacking = {});

} // namespace lumetra

namespace lumetra {

// A show read where it lies: the lists ExtractFiles would fill, with nothing
// unpacked. Slides and tracks carry the names Open unpacks them to (plain
// file names) and where their bytes are in the source, to be read straight
// from it.
struct CjfShowInPlace {
    TCjfHeader header;
    QStringList slideNames;
    QList<FilePart> slideParts;
    QStringList trackNames;
    QList<FilePart> trackParts;
    TextList slideCaptions; // one per entry, tracks included, as ExtractFiles
};

// Reads and checks the header and directory of source into show. The
// report is that of ExtractFiles: a message for a rejected show, the
// entries whose contents end early (their parts then hold what there is).
bool ReadCjfInPlace(const QString &source, CjfShowInPlace &show, CjfReadReport *report = nullptr);

} // namespace lumetra
