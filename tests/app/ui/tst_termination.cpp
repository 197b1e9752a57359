// SPDX-License-Identifier: GPL-3.0-or-later
// The built program, asked to end by a signal (the session ending, `kill`,
// Ctrl+C in its terminal, the terminal closing), ends as if it were closed:
// its working folder is emptied and removed, and the exit is a normal one.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestTermination : public QObject {
    Q_OBJECT
private slots:
    void signalEndsTheProgramCleanly_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void signalEndsTheProgramCleanly()
    {
        QFETCH(int, sig);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(QDir(home.path()).mkpath("program"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("XDG_CACHE_HOME", home.filePath("cache"));
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));

        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(LUMETRA_PROGRAM),
                      {QStringLiteral("--program-folder"), home.filePath("program")});
        QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

        // Running: its working folder is there.
        const QString work = home.filePath("cache/Lumetra/~LumetraSlides1");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(work).isDir(), 30000);
        QVERIFY(program.state() == QProcess::Running);

        QCOMPARE(::kill(pid_t(program.processId()), sig), 0);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(!QFileInfo::exists(work), qPrintable(work));
    }
};

QTEST_GUILESS_MAIN(TestTermination)
#include "tst_termination.moc"
