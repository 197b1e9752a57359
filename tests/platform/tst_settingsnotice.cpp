// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settingsnotice.h"
#include "testsupport.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

// Settings that cannot be written are said once in a run, naming the file;
// settings that can be written are kept without a word.
class TestSettingsNotice : public QObject {
    Q_OBJECT
private slots:
    // resetSettingsNoticeForTests runs before each data row. This lets every failing row see its
    // own single notice; without the reset, only the first failing row in the run would get a box.
    void init() { resetSettingsNoticeForTests(); }

    void saidOnceWhenNotKept_data()
    {
        QTest::addColumn<QString>("where"); // the settings file, relative to a fresh folder
        QTest::addColumn<int>("changes");
        QTest::addColumn<bool>("kept");
        QTest::newRow("writable") << "config/Lumetra/Lumetra.conf" << 2 << true;
        // "plain" is written as an ordinary file before the loop, so no folder can be made beneath
        // it and the save cannot land.
        QTest::newRow("folder under a plain file") << "plain/config/Lumetra/Lumetra.conf" << 1 << false;
        QTest::newRow("three changes, said once") << "plain/config/Lumetra/Lumetra.conf" << 3 << false;
        // "folder.conf" is made as a directory before the loop, so QSettings finds a folder where
        // its file should be.
        QTest::newRow("the file is a folder") << "folder.conf" << 2 << false;
    }
    void saidOnceWhenNotKept()
    {
        QFETCH(QString, where);
        QFETCH(int, changes);
        QFETCH(bool, kept);
        QTemporaryDir dir;
        QVERIFY(test::writeFile(dir.filePath("plain"), "a file"));
        QVERIFY(QDir().mkpath(dir.filePath("folder.conf")));
        const QString file = dir.filePath(where);
        test::ScriptedPrompter prompter;
        // Each pass opens a fresh QSettings on the same path, so every pass is a separate save
        // attempt. With 3 changes, the failing row checks that three failures still give one
        // notice.
        for (int i = 0; i < changes; ++i) {
            QSettings settings(file, QSettings::IniFormat);
            // Writes true, false, true and so on by index. With 2 changes the last write is i = 1,
            // which is false, and this matches (2 - 1) % 2 == 0 being false below.
            settings.setValue("Show/Shuffle", i % 2 == 0);
            QCOMPARE(keepSettings(settings, prompter), kept);
        }
        if (kept) {
            QVERIFY(prompter.boxes.isEmpty());
            QCOMPARE(QSettings(file, QSettings::IniFormat).value("Show/Shuffle").toBool(), (changes - 1) % 2 == 0);
        } else {
            // Exactly one text must be shown, the generated notice for this very path, however
            // many saves failed.
            QCOMPARE(prompter.texts(), QStringList{settingsNotKeptText(file)});
            QCOMPARE(prompter.boxes.first().kind, Prompter::Kind::Warning);
            QVERIFY(prompter.texts().first().startsWith("Lumetra cannot keep your settings: " + file
                                                        + " cannot be written."));
        }
    }
};

QTEST_GUILESS_MAIN(TestSettingsNotice)
#include "tst_settingsnotice.moc"
