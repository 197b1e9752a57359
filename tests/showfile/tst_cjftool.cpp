// Runs the built lumetra-cjf as a user would.
#include "showfile/cjfformat.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

QString toolPath()
{
    // The build puts the tool's path here and builds it before this test.
    return QStringLiteral(LUMETRA_CJF_TOOL);
}

Run runTool(const QStringList &args, const QString &cwd)
{
    QProcess p;
    p.setWorkingDirectory(cwd);
    p.start(toolPath(), args);
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class TestCjfTool : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_tmp;
    QByteArray m_beach, m_song;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(toolPath()).isExecutable(), qPrintable(toolPath()));
        m_beach = QByteArray(1234, 'b');
        m_song = QByteArray(10000, 's');
        QVERIFY(test::writeFile(m_tmp.filePath("beach.jpg"), m_beach));
        QVERIFY(test::writeFile(m_tmp.filePath("dune.jpg"), QByteArray(20000, 'd')));
        QVERIFY(test::writeFile(m_tmp.filePath("song.mid"), m_song));
        QVERIFY(test::writeFile(m_tmp.filePath("caps.txt"), QString::fromUtf8("Sunset\r\nDünen\n").toUtf8()));
        QVERIFY(test::writeFile(m_tmp.filePath("notashow.cjf"), "just text, long enough to hold a header......"));
    }

    void createThenListJson()
    {
        const Run c = runTool({"create", "--delay", "7", "--no-loop", "--no-music", "--captions", "caps.txt",
                               "show.cjf", "beach.jpg", "dune.jpg", "song.mid"},
                              m_tmp.path());
        QCOMPARE(c.code, 0);
        QVERIFY(c.err.isEmpty());
        QCOMPARE(QFileInfo(m_tmp.filePath("show.cjf")).size(), 32310);

        const Run l = runTool({"list", "--json", "show.cjf"}, m_tmp.path());
        QCOMPARE(l.code, 0);
        QJsonParseError pe;
        const QJsonObject o = QJsonDocument::fromJson(l.out.toUtf8(), &pe).object();
        QCOMPARE(pe.error, QJsonParseError::NoError);
        QCOMPARE(o.value("version").toDouble(), 1.0);
        QCOMPARE(o.value("delaySeconds").toInt(), 7);
        QCOMPARE(o.value("musicEnabled").toBool(true), false);
        QCOMPARE(o.value("fitToWindow").toBool(false), true);
        QCOMPARE(o.value("autoAdvance").toBool(false), true);
        QCOMPARE(o.value("loopShow").toBool(true), false);
        const QJsonArray e = o.value("entries").toArray();
        QCOMPARE(e.size(), 3);
        const QStringList names{"beach.jpg", "dune.jpg", "song.mid"};
        const QStringList captions{"Sunset", QString::fromUtf8("Dünen"), " "};
        const QList<int> sizes{1234, 20000, 10000}, offsets{1076, 2310, 22310};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject x = e.at(i).toObject();
            QCOMPARE(x.value("name").toString(), names[i]);
            QCOMPARE(x.value("caption").toString(), captions[i]);
            QCOMPARE(x.value("size").toInt(), sizes[i]);
            QCOMPARE(x.value("offset").toInt(), offsets[i]);
        }

        const Run t = runTool({"list", "show.cjf"}, m_tmp.path());
        QCOMPARE(t.code, 0);
        QVERIFY(t.out.contains("beach.jpg\tSunset\t1234\t1076\n"));
        QVERIFY(t.out.contains("loop\toff\n"));
    }

    void extract()
    {
        QVERIFY(runTool({"create", "s2.cjf", "beach.jpg", "song.mid"}, m_tmp.path()).code == 0);
        const Run r = runTool({"extract", "s2.cjf", "out"}, m_tmp.path());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QString("Slides:\n  out/beach.jpg\nTracks:\n  out/song.mid\nCaptions:\n  1:  \n  2:  \n"));
        QCOMPARE(test::readFile(m_tmp.filePath("out/beach.jpg")), m_beach);
        QCOMPARE(test::readFile(m_tmp.filePath("out/song.mid")), m_song);

        // A file that ends early: unpacked, but the exit status says so.
        QFile::copy(m_tmp.filePath("s2.cjf"), m_tmp.filePath("cut.cjf"));
        QFile::resize(m_tmp.filePath("cut.cjf"), 44 + 2 * 344 + 1234 + 100);
        const Run c = runTool({"extract", "cut.cjf", "out2"}, m_tmp.path());
        QCOMPARE(c.code, 3);
        QVERIFY(c.err.contains("song.mid (100 of 10000 bytes)"));
        QCOMPARE(QFileInfo(m_tmp.filePath("out2/song.mid")).size(), 100);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("no command") << QStringList{} << 2 << "no command given";
        QTest::newRow("unknown command") << QStringList{"pack"} << 2 << "unknown command pack";
        QTest::newRow("not a show") << QStringList{"list", "notashow.cjf"} << 1 << "Not a valid *.CJF file.";
        QTest::newRow("missing show") << QStringList{"list", "none.cjf"} << 1 << "none.cjf";
        QTest::newRow("extract not a show") << QStringList{"extract", "notashow.cjf", "o"} << 1
                                            << "Not a valid *.CJF file.";
        QTest::newRow("missing file") << QStringList{"create", "x.cjf", "beach.jpg", "gone.jpg"} << 1
                                      << "gone.jpg: no such file";
        QTest::newRow("delay out of range") << QStringList{"create", "--delay", "60", "x.cjf", "beach.jpg"} << 2
                                            << "--delay takes 5 to 45 seconds";
        QTest::newRow("no files") << QStringList{"create", "x.cjf"} << 2 << "at least one FILE";
        QTest::newRow("unknown option") << QStringList{"list", "--xml", "x.cjf"} << 2 << "unknown option --xml";
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, error);
        const Run r = runTool(args, m_tmp.path());
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFileInfo::exists(m_tmp.filePath("x.cjf")));
    }

    void help()
    {
        const Run r = runTool({"--help"}, m_tmp.path());
        QCOMPARE(r.code, 0);
        for (const char *word : {"list [--json]", "create", "--captions", "extract", "Exit status"})
            QVERIFY2(r.out.contains(word), word);
    }
};

QTEST_GUILESS_MAIN(TestCjfTool)
#include "tst_cjftool.moc"
