// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file written beside its target that takes the target's place only when it
// is complete and on disk, so a failed or killed save never costs the previous
// file.
//
// It is an unnamed file (O_TMPFILE) where the file system has them: a killed
// save then leaves nothing behind. Elsewhere (FAT sticks, many network shares)
// it is a hidden file named ".NAME.lumetra-tmp-XXXXXX" beside NAME, locked
// (flock) while it is written. Such files that an earlier run left behind are
// removed before the next save of the same NAME: those older than the running
// program that no writer holds locked.
#include <QString>

#include <functional>

namespace lumetra {

class ReplacingFile {
public:
    // target may be a link: the file it leads to is replaced, as an editor would.
    explicit ReplacingFile(const QString &target);
    ~ReplacingFile(); // throws the written file away unless committed
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // Removes the stale temporary files of the target, then creates the new
    // file. False after a failure; error() says which file and why.
    bool open();
    int handle() const { return m_fd; }
    // Flushes the file to disk and puts it in the target's place. When
    // beforeReplace is given, it is asked at the last moment, right before the
    // rename: false throws the file away and leaves the target as it is
    // (declined() then tells).
    bool commit(const std::function<bool()> &beforeReplace = {});
    bool declined() const { return m_declined; }
    // "file: cause" after a failure.
    QString error() const { return m_error; }

    // The start of the names of a target's named temporary files.
    static QString temporaryPrefix(const QString &targetName);
    // Removes the named temporaries of target that earlier runs left behind
    // (older than this program, owned by this user, locked by no writer).
    // Returns how many were removed.
    static int removeStaleTemporaries(const QString &target);
    // For tests: behave as on a file system without unnamed files.
    static void setUnnamedFilesAllowed(bool allowed);

private:
    bool fail(const QString &file, int err);
    bool openUnnamed(const QString &folder);
    bool openNamed(const QString &folder);
    void discard();

    QString m_target;    // as given
    QString m_final;     // the file replaced: the target with links followed
    QString m_tempPath;  // the named file while there is one
    QString m_error;
    int m_fd = -1;
    bool m_keepMode = false;
    bool m_declined = false;
    unsigned m_mode = 0;
};

} // namespace lumetra
