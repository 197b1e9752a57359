#include "platform/volumes.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

class TestVolumes : public QObject {
    Q_OBJECT
private slots:
    void listsReadyRealVolumes();
    void rootOfAPath();
};

void TestVolumes::listsReadyRealVolumes()
{
    const QList<Volume> volumes = mountedVolumes();
    QVERIFY(!volumes.isEmpty());
    QSet<QString> roots;
    for (const Volume &v : volumes) {
        QVERIFY2(volumeReady(v.root), qPrintable(v.root));
        QVERIFY2(!v.root.startsWith("/proc") && !v.root.startsWith("/sys"), qPrintable(v.root));
        QVERIFY2(!roots.contains(v.root), qPrintable(v.root));
        roots.insert(v.root);
    }
    // The volume of the temporary folder is among them, unless it is a
    // kernel file system of its own.
    QTemporaryDir tmp;
    const QString root = volumeRootOf(tmp.path());
    QVERIFY(tmp.path().startsWith(root));
}

void TestVolumes::rootOfAPath()
{
    QCOMPARE(volumeRootOf(QDir::rootPath()), QDir::rootPath());
    QVERIFY(!volumeReady("/nonexistent-volume-xyz"));
    // A path that does not exist falls back to the root.
    QCOMPARE(volumeRootOf("/nonexistent-volume-xyz/a/b"), QDir::rootPath());
}

QTEST_GUILESS_MAIN(TestVolumes)
#include "tst_volumes.moc"
