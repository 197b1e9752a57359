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

// The working folder of one run: chosen and created (emptied) when made,
// emptied and removed when it ends. remove() reports why it could not go, so
// that the owner can tell the user; a folder left over by an early end is
// removed quietly by the destructor.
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
    // Empties and removes the folder; the system's error number, or 0.
    int remove();

private:
    QString m_path;
    bool m_removed = false;
};

} // namespace lumetra
