// SPDX-License-Identifier: GPL-3.0-or-later
// The user's show settings as they come back from the settings file,
// whatever another version or a hand edit left there.
#include "show/showsettings.h"

#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

// Registering ScreenIdentity as a metatype lets QTest carry it in a data column through QVariant,
// which the "saved" column of findTheSavedScreen_data needs.
Q_DECLARE_METATYPE(lumetra::ScreenIdentity)

class TestShowSettings : public QObject {
    Q_OBJECT
private slots:
    void loadWhatIsStored_data()
    {
        // An invalid QVariant in the first two columns means the key is never written, so the row
        // tests what load does with an absent entry.
        QTest::addColumn<QVariant>("transition");
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<bool>("crossfade");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("nothing stored: a cut") << QVariant() << QVariant() << false << 0;
        QTest::newRow("crossfade, default length") << QVariant("crossfade") << QVariant() << true << 700;
        // Stored seconds become whole milliseconds: 1.5 s gives 1500.
        QTest::newRow("crossfade 1.5 s") << QVariant("crossfade") << QVariant(1.5) << true << 1500;
        // Out-of-range seconds are held at the nearest limit, not replaced by the default: 0.01
        // gives 300 ms.
        QTest::newRow("too short: 0.3 s") << QVariant("crossfade") << QVariant(0.01) << true << 300;
        QTest::newRow("too long: 2 s") << QVariant("crossfade") << QVariant(60) << true << 2000;
        // A value that does not read as a number falls back to the 700 ms default rather than to a
        // limit.
        QTest::newRow("not a number: default") << QVariant("crossfade") << QVariant("soon") << true << 700;
        QTest::newRow("not finite: default") << QVariant("crossfade") << QVariant("nan") << true << 700;
        // Any name but the crossfade one loads as a cut, and a cut reports 0 ms even though 1.0 s
        // is stored beside it.
        QTest::newRow("unknown kind: a cut") << QVariant("wipe") << QVariant(1.0) << false << 0;
    }
    void loadWhatIsStored()
    {
        QFETCH(QVariant, transition);
        QFETCH(QVariant, seconds);
        // Each row gets its own empty temporary directory, so no key written by an earlier row is
        // seen by a later one.
        QTemporaryDir dir;
        QSettings file(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);
        // setValue is skipped for an invalid QVariant so that the key is missing from the file,
        // not stored empty.
        if (transition.isValid())
            file.setValue(QStringLiteral("Show/Transition"), transition);
        if (seconds.isValid())
            file.setValue(QStringLiteral("Show/CrossfadeSeconds"), seconds);
        const ShowSettings s = ShowSettings::load(file);
        QTEST(s.transition == Transition::Crossfade, "crossfade");
        QTEST(s.transitionMilliseconds(), "milliseconds");
        // Whatever was stored, including for a cut, the loaded seconds must lie between the two
        // limits.
        QVERIFY(s.crossfadeSeconds >= ShowSettings::MinCrossfade && s.crossfadeSeconds <= ShowSettings::MaxCrossfade);
    }

    // The motion as stored: the three names the program writes, anything
    // else (another spelling, a later copy's kind) gives no motion.
    void loadMotion_data()
    {
        QTest::addColumn<QVariant>("stored");
        // Motion is compared as an int so the column needs no registered enum type.
        QTest::addColumn<int>("motion");
        QTest::newRow("nothing stored") << QVariant() << int(Motion::None);
        QTest::newRow("none") << QVariant("none") << int(Motion::None);
        QTest::newRow("gentle") << QVariant("gentle") << int(Motion::Gentle);
        QTest::newRow("strong") << QVariant("strong") << int(Motion::Strong);
        QTest::newRow("unknown kind") << QVariant("wild") << int(Motion::None);
        // Only the stored name is matched: the number 2 loads as no motion.
        QTest::newRow("a number") << QVariant(2) << int(Motion::None);
    }
    void loadMotion()
    {
        QFETCH(QVariant, stored);
        QTemporaryDir dir;
        QSettings file(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);
        if (stored.isValid())
            file.setValue(QStringLiteral("Show/Motion"), stored);
        QTEST(int(ShowSettings::load(file).motion), "motion");
    }

    // Each motion is written under its own name and read back as itself.
    void saveMotion_data()
    {
        QTest::addColumn<int>("motion");
        QTest::addColumn<QString>("name");
        QTest::newRow("none") << int(Motion::None) << "none";
        QTest::newRow("gentle") << int(Motion::Gentle) << "gentle";
        QTest::newRow("strong") << int(Motion::Strong) << "strong";
    }
    void saveMotion()
    {
        QFETCH(int, motion);
        QTemporaryDir dir;
        QSettings file(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);
        ShowSettings s;
        s.motion = Motion(motion);
        s.save(file);
        // The name is read back as a string straight from the file, so this checks the text
        // written, not only the round trip.
        QTEST(file.value(QStringLiteral("Show/Motion")).toString(), "name");
        QCOMPARE(int(ShowSettings::load(file).motion), motion);
        QTEST(motionName(Motion(motion)), "name");
        // motionFromName returns an optional, and here it must hold the very motion that
        // motionName was given.
        QCOMPARE(motionFromName(motionName(Motion(motion))), std::optional<Motion>(Motion(motion)));
    }

    void saveAndLoadAgain()
    {
        QTemporaryDir dir;
        QSettings file(dir.filePath(QStringLiteral("s.conf")), QSettings::IniFormat);
        // Even loudness is on until the user turns it off.
        QVERIFY(ShowSettings::load(file).evenLoudness);
        // The ordinal of 1 in the screen below makes the round trip cover a screen told apart from
        // an alike one by number.
        ShowSettings s;
        s.shuffle = true;
        s.evenLoudness = false;
        s.transition = Transition::Crossfade;
        s.crossfadeSeconds = 1.2;
        s.motion = Motion::Strong;
        s.screen = {QStringLiteral("HDMI-1"), QStringLiteral("Dell"), QStringLiteral("U2415"), QStringLiteral("7MT0"),
                    QRect(1920, 0, 1920, 1200), 1};
        s.save(file);
        // The whole ShowSettings is compared at once, so every field that save writes must also
        // come back from load.
        QCOMPARE(ShowSettings::load(file), s);
    }

    // The entries of "Show on Screen" tell the screens apart, even where the
    // window system gives them one name and place.
    void screenEntries_data()
    {
        QTest::addColumn<QList<ScreenIdentity>>("screens");
        QTest::addColumn<QStringList>("entries");
        // Same name and place, told apart only by size.
        QTest::newRow("two X screens of one server")
            << QList<ScreenIdentity>{{"screen", "", "", "", QRect(0, 0, 1920, 1080), 0},
                                     {"screen", "", "", "", QRect(0, 0, 1280, 1024), 0}}
            << QStringList{"Screen &1: screen at 0,0 (1920 x 1080)", "Screen &2: screen at 0,0 (1280 x 1024)"};
        // Identical in every field: only the leading number keeps the two entries apart.
        QTest::newRow("two X screens of one size")
            << QList<ScreenIdentity>{{"screen", "", "", "", QRect(0, 0, 1920, 1080), 0},
                                     {"screen", "", "", "", QRect(0, 0, 1920, 1080), 0}}
            << QStringList{"Screen &1: screen at 0,0 (1920 x 1080)", "Screen &2: screen at 0,0 (1920 x 1080)"};
        // The serial number never appears, and a model that already begins with the manufacturer's
        // name is shown without repeating it.
        QTest::newRow("outputs with their monitors")
            << QList<ScreenIdentity>{{"eDP-1", "BOE", "0x0BCA", "", QRect(0, 0, 1920, 1080), 0},
                                     {"HDMI-1", "Dell", "Dell U2415", "7MT0", QRect(1920, 0, 1920, 1200), 0}}
            << QStringList{"Screen &1: eDP-1, BOE 0x0BCA at 0,0 (1920 x 1080)",
                           "Screen &2: HDMI-1, Dell U2415 at 1920,0 (1920 x 1200)"};
        // A literal ampersand is doubled so that Qt menu text shows it instead of taking it as a
        // shortcut mark, while "&1" stays the shortcut; a negative x keeps its sign.
        QTest::newRow("an ampersand in a name")
            << QList<ScreenIdentity>{{"R&D", "", "", "", QRect(-1280, 0, 1280, 1024), 0}}
            << QStringList{"Screen &1: R&&D at -1280,0 (1280 x 1024)"};
    }
    void screenEntries()
    {
        QFETCH(QList<ScreenIdentity>, screens);
        QStringList entries;
        // Entry numbers count from 1, while list indices count from 0.
        for (qsizetype i = 0; i < screens.size(); ++i)
            entries << screenEntryText(int(i) + 1, screens.at(i));
        QTEST(entries, "entries");
        // Putting the entries in a set and comparing sizes proves that no two entries are the
        // same.
        QCOMPARE(QSet<QString>(entries.begin(), entries.end()).size(), entries.size());
    }

    // The saved choice finds its screen again, and only its own.
    void findTheSavedScreen_data()
    {
        using List = QList<ScreenIdentity>;
        QTest::addColumn<List>("present");
        QTest::addColumn<ScreenIdentity>("saved");
        QTest::addColumn<int>("found");
        const ScreenIdentity x0{"screen", "", "", "", QRect(0, 0, 1920, 1080), 0};
        const ScreenIdentity x1{"screen", "", "", "", QRect(0, 0, 1280, 1024), 0};
        // Like x0 in every field but the ordinal, which is all that tells the two apart.
        const ScreenIdentity same1{"screen", "", "", "", QRect(0, 0, 1920, 1080), 1};
        const ScreenIdentity laptop{"eDP-1", "BOE", "0x0BCA", "", QRect(0, 0, 1920, 1080), 0};
        const ScreenIdentity dell{"HDMI-1", "Dell", "U2415", "7MT0", QRect(1920, 0, 1920, 1200), 0};
        // Same monitor with the same serial at another place; it must still be found.
        ScreenIdentity dellMoved = dell;
        dellMoved.geometry.moveTo(-1920, 0);
        // Same model but another serial; it must not be taken for the saved monitor.
        ScreenIdentity otherDell = dell;
        otherDell.serialNumber = "9XY1";
        QTest::newRow("the second X screen") << List{x0, x1} << x1 << 1;
        QTest::newRow("the first X screen") << List{x0, x1} << x0 << 0;
        QTest::newRow("the second of two alike") << List{x0, same1} << same1 << 1;
        QTest::newRow("the first of two alike") << List{x0, same1} << x0 << 0;
        QTest::newRow("a monitor moved to the left") << List{laptop, dellMoved} << dell << 1;
        QTest::newRow("another monitor of that model") << List{laptop, otherDell} << dell << -1;
        QTest::newRow("the monitor is gone") << List{laptop} << dell << -1;
        // A saved entry holding only an output name and an empty QRect is still found, because one
        // present screen carries that name.
        QTest::newRow("an older copy saved the name") << List{laptop, dell}
                                                    << ScreenIdentity{"HDMI-1", "", "", "", QRect(), 0} << 1;
        // When the saved name fits two present screens and no place was saved, findScreen gives -1
        // rather than choose one.
        QTest::newRow("a name of two screens, place unknown")
            << List{x0, x1} << ScreenIdentity{"screen", "", "", "", QRect(), 0} << -1;
        // A default ScreenIdentity matches nothing, even though screens are present.
        QTest::newRow("nothing saved") << List{laptop, dell} << ScreenIdentity{} << -1;
    }
    void findTheSavedScreen()
    {
        QFETCH(QList<ScreenIdentity>, present);
        QFETCH(ScreenIdentity, saved);
        QTEST(findScreen(saved, present), "found");
    }

    // numberAlikeScreens counts up the ordinal over screens alike in name and geometry: the 1024 x
    // 768 screen differs, so it keeps 0, and the third screen repeats the first, so it gets 1.
    void alikeScreensAreNumbered()
    {
        QList<ScreenIdentity> screens{{"screen", "", "", "", QRect(0, 0, 800, 600), 0},
                                      {"screen", "", "", "", QRect(0, 0, 1024, 768), 0},
                                      {"screen", "", "", "", QRect(0, 0, 800, 600), 0}};
        numberAlikeScreens(screens);
        QCOMPARE(screens.at(0).ordinal, 0);
        QCOMPARE(screens.at(1).ordinal, 0);
        QCOMPARE(screens.at(2).ordinal, 1);
        // After numbering, each screen must find its own index and not that of its twin.
        for (qsizetype i = 0; i < screens.size(); ++i)
            QCOMPARE(findScreen(screens.at(i), screens), int(i));
    }
};

// The tests need no window system, so QTEST_GUILESS_MAIN runs them with only a core application.
QTEST_GUILESS_MAIN(TestShowSettings)
#include "tst_showsettings.moc"
