#include "showfile/workfolder.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

class TestWorkDir : public QObject {
    Q_OBJECT
private slots:
    void createsMissingFolderOneLevel()
    {
        QTemporaryDir tmp;
        const QString work = tmp.filePath(QStringLiteral("~LumetraSlides1"));
        ClearWorkDir(work);
        QVERIFY(QFileInfo(work).isDir());
        const QString deep = tmp.filePath(QStringLiteral("a/b"));
        ClearWorkDir(deep); // the parent is missing: nothing is created
        QVERIFY(!QFileInfo(tmp.filePath(QStringLiteral("a"))).exists());
    }

    void keepsOnlyCjfFilesAndFolders()
    {
        QTemporaryDir tmp;
        const QString w = tmp.path();
        QVERIFY(test::writeFile(w + "/slide.jpg", "jpeg"));
        QVERIFY(test::writeFile(w + "/track.mid", "midi"));
        QVERIFY(test::writeFile(w + "/notes.txt", "text"));
        QVERIFY(test::writeFile(w + "/.hidden", "h"));
        QVERIFY(test::writeFile(w + "/show.CJF", "cjf"));
        QVERIFY(test::writeFile(w + "/old.cjf.bak", "kept: contains .CJF"));
        QVERIFY(test::writeFile(w + "/sub/inner.jpg", "x"));
        QFile::setPermissions(w + "/slide.jpg", QFile::ReadOwner);
        QFile::setPermissions(w + "/show.CJF", QFile::ReadOwner);
        ClearWorkDir(w);
        QStringList left = QDir(w).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                             QDir::Name);
        QCOMPARE(left, (QStringList{"old.cjf.bak", "show.CJF", "sub"}));
        QVERIFY(QFileInfo(w + "/show.CJF").isWritable());
        QVERIFY(QFileInfo::exists(w + "/sub/inner.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestWorkDir)
#include "tst_workdir.moc"
