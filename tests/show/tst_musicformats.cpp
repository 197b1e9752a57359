// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of music files the import offers.
#include "show/musicformats.h"

#include "document/tracknames.h"

#include <QRegularExpression>
#include <QtTest>

using namespace lumetra;

class TestMusicFormats : public QObject {
    Q_OBJECT
private slots:

    // The order is fixed: one combined "Music files" entry first, then one entry per kind. The
    // single-string form is the same list joined with ";;", which is the separator Qt file dialogs
    // use between filters.
    void fileFilters()
    {
        const QStringList filters = musicFileFilters();
        QCOMPARE(filters, (QStringList{"Music files (*.mid *.mp3 *.m4a *.aac *.ogg *.oga *.opus *.flac *.wav)",
                                       "MIDI Sequence (*.mid)", "MP3 audio (*.mp3)", "AAC audio (*.m4a *.aac)",
                                       "Ogg audio (*.ogg *.oga)", "Opus audio (*.opus)", "FLAC audio (*.flac)",
                                       "WAV audio (*.wav)"}));
        QCOMPARE(musicFileFilter(), filters.join(";;"));
    }

    // What the dialog offers is what a show takes as a track: the kinds cover
    // the songs exactly, each once, and every pattern names a track.
    void filtersAgreeWithTheTrackRule()
    {
        // Concatenating every kind's extensions in order must give songExtensions() exactly. So no
        // extension is missing or listed twice, and the order agrees.
        QStringList kindExtensions;
        for (const MusicKind &kind : songKinds())
            kindExtensions += kind.extensions;
        QCOMPARE(kindExtensions, songExtensions());

        const QStringList filters = musicFileFilters();
        // The expression captures the dot and the extension after each asterisk, in lowercase
        // letters and digits.
        const QRegularExpression patternRe(QStringLiteral("\\*(\\.[a-z0-9]+)"));
        QStringList everyPattern;
        for (auto it = patternRe.globalMatch(filters.first()); it.hasNext();)
            everyPattern.append(it.next().captured(1));
        // The combined entry lists .mid first, then the song extensions in their own order.
        QCOMPARE(everyPattern, QStringList{".mid"} + songExtensions());
        for (const QString &filter : filters) {
            for (auto it = patternRe.globalMatch(filter); it.hasNext();) {
                const QString ext = it.next().captured(1);
                // A name with each extension must be taken as a track in both lower and upper
                // case, so the track rule cannot depend on case.
                QVERIFY2(isShowTrackName("x" + ext), qPrintable(filter));
                QVERIFY2(isShowTrackName("X" + ext.toUpper()), qPrintable(filter));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestMusicFormats)
#include "tst_musicformats.moc"
