// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/tracknames.h"

#include <QtTest>

using namespace lumetra;

class TestTrackNames : public QObject {
    Q_OBJECT
private slots:
    // Which stored names are a show's tracks: MIDI by the old rule (".MID"
    // anywhere, upper-cased), songs by their extension at the end.
    void tracks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("track");
        QTest::addColumn<bool>("song");
        // The MIDI rule as shows have always been read.
        QTest::newRow("song.mid") << "song.mid" << true << false;
        QTest::newRow("Tune.MID.bak: anywhere") << "Tune.MID.bak" << true << false;
        QTest::newRow("a.jpg.mid") << "a.jpg.mid" << true << false;
        QTest::newRow("song.midi") << "song.midi" << true << false;
        // Dotless i upper-cases to I: taken, as it always was.
        QTest::newRow("song.m\u0131d") << QString::fromUtf8("song.m\xC4\xB1" "d") << true << false;
        QTest::newRow("midnight.jpg: no dot before mid") << "midnight.jpg" << false << false;
        // Every song kind, any letter case.
        QTest::newRow("a.mp3") << "a.mp3" << true << true;
        QTest::newRow("A.MP3") << "A.MP3" << true << true;
        QTest::newRow("a.Mp3") << "a.Mp3" << true << true;
        QTest::newRow("a.m4a") << "a.m4a" << true << true;
        QTest::newRow("a.aac") << "a.aac" << true << true;
        QTest::newRow("a.ogg") << "a.ogg" << true << true;
        QTest::newRow("a.oga") << "a.oga" << true << true;
        QTest::newRow("a.opus") << "a.opus" << true << true;
        QTest::newRow("a.FLAC") << "a.FLAC" << true << true;
        QTest::newRow("a.wav") << "a.wav" << true << true;
        QTest::newRow("a.mid.mp3: both rules") << "a.mid.mp3" << true << true;
        QTest::newRow(".flac alone") << ".flac" << true << true;
        // The extension must end the name, with its dot.
        QTest::newRow("a.mp3.part") << "a.mp3.part" << false << false;
        QTest::newRow("a.flac.jpg") << "a.flac.jpg" << false << false;
        QTest::newRow("a.wav trailing blank") << "a.wav " << false << false;
        QTest::newRow("songmp3") << "songmp3" << false << false;
        QTest::newRow("a.wave") << "a.wave" << false << false;
        QTest::newRow("a.opu") << "a.opu" << false << false;
        // Kinds Lumetra does not play as songs.
        QTest::newRow("clip.mp4") << "clip.mp4" << false << false;
        QTest::newRow("a.wma") << "a.wma" << false << false;
        QTest::newRow("notes.txt") << "notes.txt" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void tracks()
    {
        QFETCH(QString, name);
        QFETCH(bool, track);
        QFETCH(bool, song);
        QCOMPARE(isShowTrackName(name), track);
        QCOMPARE(isSongName(name), song);
    }
};

QTEST_GUILESS_MAIN(TestTrackNames)
#include "tst_tracknames.moc"
