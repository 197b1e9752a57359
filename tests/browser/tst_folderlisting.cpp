// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/checklistmodel.h"
#include "browser/folderlisting.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace lumetra;

// Checks folder reading and the check list model directly, without a window: which names
// readFolder takes as images, how it sorts them and sub-folders, how folderState tells missing
// from unreadable, and which CheckListModel changes raise userToggled.
class TestFolderListing : public QObject {
    Q_OBJECT
private slots:
    void listsEveryKindOfJpgEntrySorted();
    void unreadableAndMissingFolders();
    void subFoldersLeaveOutHidden();
    void checkModelRaisesOnlyUserToggles();
};

void TestFolderListing::listsEveryKindOfJpgEntrySorted()
{
    QTemporaryDir tmp;
    const QString d = tmp.path();
    // Each name probes one rule: upper and mixed case extensions count and a leading dot does not
    // hide an image, while .txt, .jpeg, a bare "jpg" and a trailing .bak are left out.
    for (const char *n : {"b.jpg", "A.JPG", "a.jpg", "c.Jpg", ".hidden.jpg", "notes.txt",
                          "x.jpeg", "jpg", "photo.jpg.bak"})
        QVERIFY(test::writeFile(d + "/" + n, "x"));
    // A folder and two symlinks, one to b.jpg and one to nothing, also end in .jpg and are
    // expected in the listing; only the name is judged, not what the entry is or points at.
    QVERIFY(QDir(d).mkdir("folder.jpg"));
    QVERIFY(QFile::link(d + "/b.jpg", d + "/link.jpg"));
    QVERIFY(QFile::link(d + "/gone", d + "/broken.jpg"));

    const QStringList names = readFolder(d).images;
    // a.jpg and A.JPG differ only in case: both listed, next to each other.
    QCOMPARE(names.size(), 8);
    // A set checks membership apart from order: 9 written files plus these 3 entries, minus the 4
    // rejects, leave 8 names.
    const QSet<QString> set(names.begin(), names.end());
    QCOMPARE(set, (QSet<QString>{".hidden.jpg", "a.jpg", "A.JPG", "b.jpg", "broken.jpg", "c.Jpg",
                                 "folder.jpg", "link.jpg"}));
    // This and the checks below show the sort ignores case: a/A, then b, c, folder, with a.jpg and
    // A.JPG in either order as long as they sit side by side.
    QCOMPARE(qAbs(names.indexOf("a.jpg") - names.indexOf("A.JPG")), 1);
    QVERIFY(names.indexOf("A.JPG") < names.indexOf("b.jpg"));
    QVERIFY(names.indexOf("b.jpg") < names.indexOf("c.Jpg"));
    QVERIFY(names.indexOf("c.Jpg") < names.indexOf("folder.jpg"));
    // The order does not depend on the order the disk gave.
    QCOMPARE(readFolder(d).images, names);
}

void TestFolderListing::unreadableAndMissingFolders()
{
    QTemporaryDir tmp;
    const QString locked = tmp.path() + "/locked";
    QVERIFY(QDir().mkpath(locked));
    QVERIFY(test::writeFile(locked + "/a.jpg", "x"));
    // The temporary root itself is an existing, readable folder.
    QCOMPARE(folderState(tmp.path()), FolderState::Ok);
    QCOMPARE(folderState(tmp.path() + "/nothing"), FolderState::Missing);
    QCOMPARE(folderState(locked + "/a.jpg"), FolderState::Missing); // a file is no folder
    // Keeping only the owner's write bit removes read and search rights, so the folder exists but
    // cannot be listed.
    QFile::setPermissions(locked, QFile::WriteOwner);
    if (::geteuid() != 0) { // root reads everything
        QCOMPARE(folderState(locked), FolderState::Unreadable);
        QVERIFY(readFolder(locked).images.isEmpty());
    }
    // A missing folder gives an empty image list, not an error.
    QVERIFY(readFolder(tmp.path() + "/nothing").images.isEmpty());
    // Restoring the rights lets QTemporaryDir delete the folder and its file when tmp goes out of
    // scope.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestFolderListing::subFoldersLeaveOutHidden()
{
    QTemporaryDir tmp;
    for (const char *n : {"Zoo", "apple", ".cache", "Beach"})
        QVERIFY(QDir(tmp.path()).mkdir(n));
    QVERIFY(test::writeFile(tmp.path() + "/file.jpg", "x"));
    // The hidden .cache folder and the plain file are absent, and the three names sort without
    // regard to case.
    QCOMPARE(readFolder(tmp.path()).subFolders, (QStringList{"apple", "Beach", "Zoo"}));
}

void TestFolderListing::checkModelRaisesOnlyUserToggles()
{
    CheckListModel m;
    QSignalSpy toggled(&m, &CheckListModel::userToggled);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    // The second list gives each name's initial tick; loading them counts as exactly one model
    // reset.
    m.setItems({"a.jpg", "b.jpg", "c.jpg"}, {false, true, false});
    QCOMPARE(reset.size(), 1);
    QCOMPARE(m.data(m.index(1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(!m.allChecked());
    // Changes made through setChecked and setAllChecked leave userToggled silent; only setData
    // below counts as a user toggle.
    m.setChecked(0, true);
    m.setAllChecked(true);
    QVERIFY(m.allChecked());
    QCOMPARE(toggled.size(), 0);
    // The view's toggle is the user's.
    QVERIFY(m.setData(m.index(2), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(toggled.size(), 1);
    // The signal's first argument is the toggled row.
    QCOMPARE(toggled.at(0).at(0).toInt(), 2);
    // Setting the value it has is no toggle.
    QVERIFY(m.setData(m.index(2), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(toggled.size(), 1);
    const QVector<CheckItem> items = m.checkItems();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(2).checked, false);
    QCOMPARE(items.at(1).name, QString("b.jpg"));
    // User-checkable items are what let a view call setData with CheckStateRole.
    QVERIFY(m.flags(m.index(0)).testFlag(Qt::ItemIsUserCheckable));
}

// QTEST_GUILESS_MAIN runs under a QCoreApplication, which is enough for the model and file access
// here.
QTEST_GUILESS_MAIN(TestFolderListing)
#include "tst_folderlisting.moc"
