// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace lumetra {

// The base of the working folders: the per-user cache folder (XDG_CACHE_HOME,
// normally ~/.cache), then "/Lumetra/~LumetraSlides". A number follows it.
QString workFolderBase();

// The working folder: base followed by the first number n >= 1 for which no
// entry of that name exists. The folder is claimed by creating it (an atomic
// step), so two programs starting together never share one; the parent is
// created when missing. When nothing can be created there (a read-only
// parent), the first free name is returned uncreated.
QString chooseWorkDir(const QString &base);

// Removes the (emptied) working folder. On failure returns the system's error
// number, else 0.
int removeWorkDir(const QString &folder);

// Empties the working folder: every file but the .cjf files goes (a name that,
// upper-cased, contains ".CJF" anywhere is kept); read-only files go too, and
// sub-folders stay. A missing folder is created (one level). Every failure is
// ignored.
void ClearWorkDir(const QString &folder);

// Removes the working folders that runs which ended without removing theirs
// (killed, or a power cut) left beside base: folders named base + a number,
// owned by this user, that no running copy holds locked, in a folder owned by
// this user (where the parent is a link, the folder it leads to). Only such
// folders are touched, and in them only the files their run unpacked (see
// removeUnpackedFiles): a folder that holds anything else stays, with what
// it holds. Links are never followed (a link of such a name, or one the run
// unpacked, goes as a link; what it leads to stays), and a folder is
// removed only while this call holds its lock, so a copy that is just taking
// it keeps it. Returns how many were removed.
int removeStaleWorkFolders(const QString &base);

// Why folder cannot serve as a working folder: "FOLDER: cause" when it is not
// a folder this program can write into, else empty.
QString workFolderProblem(const QString &folder);
// The warning at start-up when the working folder cannot be made, and the
// error of an Open that fails for that reason; both name the folder.
QString workFolderStartupWarning(const QString &problem);
QString workFolderOpenError(const QString &problem);

// The working folder of one run: chosen, created (emptied) and locked when
// made, emptied and removed when it ends. While the folder exists this run
// holds a lock on it (flock on the folder itself, which ends with the
// process however it ends), so that a later start knows it is in use. Making
// one first removes the stale folders of ended runs. remove() reports why it
// could not go, so that the owner can tell the user; a folder left over by an
// early end is removed quietly by the destructor.
class WorkFolder {
public:
    explicit WorkFolder(const QString &base = workFolderBase());
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    const QString &path() const { return m_path; }
    // Parent of the numbered folders: the volume checked for working space.
    QString parentFolder() const;
    void clear() const { ClearWorkDir(m_path); }
    // Empties and removes the folder; the system's error number, or 0. A
    // folder that could not be made (problem() says why) is left alone: 0.
    int remove();
    // "FOLDER: cause" when the folder could not be made, else empty.
    const QString &problem() const { return m_problem; }

private:
    QString m_path;
    QString m_problem;
    int m_lock = -1; // the folder, opened and locked
    bool m_removed = false;
};

} // namespace lumetra
