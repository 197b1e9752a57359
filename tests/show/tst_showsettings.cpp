// SPDX-License-Identifier: GPL-3.0-or-later
// The user's show settings as they come back from the settings file,
// whatever another version or a hand edit left there.
#include "show/showsettings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

class TestShowSettings : public QObject {
    Q_OBJECT
private slots:
    void loadWhatIsStored_data()
    {
        QTest::addColumn<QVariant>("transition");
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<bool>("crossfade");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("nothing stored: a cut") << QVariant() << QVariant() << false << 0;
        QTest::newRow("crossfade, default length") << QVariant("crossfade") << QVariant() << true << 700;
        QTest::newRow("crossfade 1.5 s") << QVariant("crossfade") << QVariant(1.5) << true << 1500;
        QTest::newRow("too short: 0.3 s") << QVariant("crossfade") << QVariant(0.01) << true << 300;
        QTest::newRow("too long: 2 s") << QVariant("crossfade") << QVariant(60) << true << 2000;
        QTest::newRow("not a number: default") << QVariant("crossfade") << QVariant("soon") << true << 700;
        QTest::newRow("not finite: default") << QVariant("crossfade") << QVariant("nan") << true << 700;
        QTest::newRow("unknown kind: a cut") << QVariant("wipe") << QVariant(1.0) << false << 0;
    }
    void loadWhatIsStored()
    {
        QFETCH(QVariant, transition);
        QFETCH(QVariant, seconds);
        QTemporaryDir dir;
        QSettings file(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);
        if (transition.isValid())
            file.setValue(QStringLiteral("Show/Transition"), transition);
        if (seconds.isValid())
            file.setValue(QStringLiteral("Show/CrossfadeSeconds"), seconds);
        const ShowSettings s = ShowSettings::load(file);
        QTEST(s.transition == Transition::Crossfade, "crossfade");
        QTEST(s.transitionMilliseconds(), "milliseconds");
        QVERIFY(s.crossfadeSeconds >= ShowSettings::MinCrossfade && s.crossfadeSeconds <= ShowSettings::MaxCrossfade);
    }

    void saveAndLoadAgain()
    {
        QTemporaryDir dir;
        QSettings file(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);
        ShowSettings s;
        s.shuffle = true;
        s.transition = Transition::Crossfade;
        s.crossfadeSeconds = 1.2;
        s.screen = QStringLiteral("HDMI-1");
        s.save(file);
        QCOMPARE(ShowSettings::load(file), s);
    }
};

QTEST_GUILESS_MAIN(TestShowSettings)
#include "tst_showsettings.moc"
