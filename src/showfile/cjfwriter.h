// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes a .cjf: the header, the directory and the stored files' contents.
// The writer shows no message; it hands its result and texts back.
#include "document/textlist.h"
#include "showfile/cjfrecords.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lumetra {

// What happened in detail; the boolean result alone is the operation's answer.
struct CjfWriteReport {
    bool cancelled = false;
    // Why it failed: "file: cause", naming the file that failed (a listed
    // file that could not be read, or the target that could not be written).
    QString error;
    // The write was complete, but beforeReplace declined to replace the target.
    bool declined = false;
};

struct CjfWriteOptions {
    // Captions of an opened show that keep the bytes they were read from.
    const CaptionsAsRead *captionsAsRead = nullptr;
    // Asked once the new file is complete and on disk, right before it takes
    // the target's place: false throws it away, and the write fails with
    // CjfWriteReport::declined set.
    std::function<bool()> beforeReplace;
};

// Writes the .cjf at target from the files of paths, in order, with the
// captions by position (a missing element is stored as a single space). The
// header's 44 bytes are written as given; its entryCount must equal the number
// of paths. The file is written beside the target and replaces it only when
// complete and flushed; after any failure or a cancel the target is as it was.
bool CombineFiles(const QStringList &paths, const QString &target, const TCjfHeader &header,
                  const TextList &slideCaptions, const CjfProgressFn &progress = {},
                  CjfWriteReport *report = nullptr, const CjfWriteOptions &options = {});

} // namespace lumetra
