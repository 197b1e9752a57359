// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/showdocument.h"
#include "showfile/cjfformat.h"
#include "showfile/replacingfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QRegularExpression>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumetra;
using test::pattern;
using test::rawEntry;
using test::rawHeader;
using test::rawShow;

namespace {

// Lists every entry of folder, hidden and system ones included, so dot-named temporaries and
// dangling links still count, sorted by name. Tests compare it against exact lists to prove
// nothing stray was written.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Holds the three lists an unpacked show fills. ExtractFiles fills these members through the value
// lists() builds, as the checks on s.slides and the others after each call show.
struct Show {
    TextList slides, tracks, captions;
    CjfShowLists lists() { return CjfShowLists{slides, tracks, captions}; }
};

} // namespace

// Exercises the CJF show format end to end: the byte layout of header and entries, CombineFiles
// writing a show from files, ExtractFiles unpacking one into a folder, ReadCjfInPlace reading
// without writing, name sanitizing, stored-text decoding, and how saves replace, lock and clean up
// files.
class TestCjfFormat : public QObject {
    Q_OBJECT
private slots:
    void headerBytesAreLittleEndian()
    {
        // The first argument lands at bytes 32..35 and the second at 36..39, both little-endian:
        // 0x01020304 is stored as 04 03 02 01, and 45 as 2D 00 00 00. The four flags become one
        // byte each at 40..43, so true,false,true,false gives 01 00 01 00. The first five bytes
        // are a length byte of 4 followed by the magic text.
        const TCjfHeader h = TCjfHeader::make(0x01020304, 45, true, false, true, false);
        const QByteArray b = h.toBytes();
        QCOMPARE(b.size(), 44);
        QCOMPARE(b.left(5), QByteArray("\x04" "CJFF"));
        QCOMPARE(b.mid(28, 4), QByteArray("\x00\x00\x80\x3F", 4));
        QCOMPARE(b.mid(32, 4), QByteArray("\x04\x03\x02\x01", 4));
        QCOMPARE(b.mid(36, 4), QByteArray("\x2D\x00\x00\x00", 4));
        QCOMPARE(b.mid(40, 4), QByteArray("\x01\x00\x01\x00", 4));
        // Parsing the 44 bytes and serializing them again must reproduce them exactly, so no field
        // is lost or normalized on the way.
        const TCjfHeader back = TCjfHeader::fromBytes(b.constData());
        QCOMPARE(back.toBytes(), b);
        QVERIFY(back.magicOk() && back.versionOk());
    }

    // The show of two slides and a track: exact size, captions, offsets, and
    // reading it back.
    void exampleShowRoundTrip()
    {
        QTemporaryDir tmp;
        const QString src = tmp.filePath("src"), work = tmp.filePath("work");
        QDir().mkpath(work);
        // Three contents of distinct sizes, so the position of each one in the file can be checked
        // by offset.
        const QByteArray beach = pattern(1234, 1), dune = pattern(20000, 2), song = pattern(10000, 3);
        QVERIFY(test::writeFile(src + "/beach.jpg", beach));
        QVERIFY(test::writeFile(src + "/dune.jpg", dune));
        QVERIFY(test::writeFile(src + "/song.mid", song));
        const QStringList paths{src + "/beach.jpg", src + "/dune.jpg", src + "/song.mid"};
        const QString target = tmp.filePath("show.cjf");
        CjfWriteReport wr;
        // The header's count of 3 matches the three paths. Only one caption is given, so the other
        // two entries get the default caption checked below.
        QVERIFY(CombineFiles(paths, target, TCjfHeader::make(3, 10, true, true, true, true),
                             TextList{"Sunset"}, {}, &wr));
        QVERIFY2(wr.error.isEmpty(), qPrintable(wr.error));

        const QByteArray file = test::readFile(target);
        // A 44-byte header plus three 344-byte entries is 1076, and 1076 + 1234 + 20000 + 10000
        // gives 32310. The contents follow the whole directory back to back, with no padding.
        QCOMPARE(file.size(), 32310);
        // In each entry the caption starts 256 bytes in, as a length byte followed by its text.
        // Entry i begins at 44 + 344 * i, so the three captions lie at 300, 644 and 988. The two
        // captions that were not given are stored as one space.
        QCOMPARE(file.mid(44 + 256, 7), QByteArray("\x06Sunset"));
        QCOMPARE(file.mid(44 + 344 + 256, 2), QByteArray("\x01 "));
        QCOMPARE(file.mid(44 + 688 + 256, 2), QByteArray("\x01 "));
        // The name field opens each entry the same way: a length byte of 9, then "beach.jpg".
        QCOMPARE(file.mid(44, 10), QByteArray("\x09" "beach.jpg"));
        QCOMPARE(file.mid(1076, 1234), beach);
        // mid with no length runs to the end, so this also proves the track's 10000 bytes are the
        // last thing in the file.
        QCOMPARE(file.mid(1076 + 1234 + 20000), song);

        Show s;
        TCjfHeader h;
        CjfReadReport rr;
        // Unpacking writes each entry into work under its own name. The .jpg entries become slides
        // and the .mid entry a track, each as a full path in work, while every entry adds one
        // caption.
        QVERIFY(ExtractFiles(target, work, h, s.lists(), &rr));
        QVERIFY(rr.shortEntries.isEmpty());
        QCOMPARE(s.slides.items(), (QStringList{work + "/beach.jpg", work + "/dune.jpg"}));
        QCOMPARE(s.tracks.items(), QStringList{work + "/song.mid"});
        // Three captions for three entries, with the two defaults coming back as single spaces.
        QCOMPARE(s.captions.items(), (QStringList{"Sunset", " ", " "}));
        QCOMPARE(test::readFile(work + "/beach.jpg"), beach);
        QCOMPARE(test::readFile(work + "/dune.jpg"), dune);
        QCOMPARE(test::readFile(work + "/song.mid"), song);
        QCOMPARE(h.delaySeconds, 10);

        // The same into the document's lists.
        ShowDocument doc;
        // A stale entry placed first must not survive, so the document overload replaces its lists
        // rather than appending to them.
        doc.slideFiles.append("old.jpg");
        QVERIFY(ExtractFiles(target, work, h, doc));
        QCOMPARE(doc.slideFiles.items(), s.slides.items());
        QCOMPARE(doc.trackFiles.items(), s.tracks.items());
        QCOMPARE(doc.slideCaptions.items(), s.captions.items());
    }

    // Sizes around the old block size and the copier's chunk, and empty files.
    void contentSizes_data()
    {
        // Sizes on either side of 10000, one byte past 8 MiB, plus 0 and 1. Each is written as the
        // first of two entries, so a miscounted copy would shift the second entry's bytes.
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one byte") << qsizetype(1);
        QTest::newRow("9999") << qsizetype(9999);
        QTest::newRow("10000") << qsizetype(10000);
        QTest::newRow("10001") << qsizetype(10001);
        QTest::newRow("8 MiB + 1") << qsizetype((8 << 20) + 1);
    }
    void contentSizes()
    {
        QFETCH(qsizetype, size);
        QTemporaryDir tmp;
        const QByteArray data = pattern(size, int(size));
        QVERIFY(test::writeFile(tmp.filePath("a.jpg"), data));
        QVERIFY(test::writeFile(tmp.filePath("b.mid"), "after"));
        const QString target = tmp.filePath("s.cjf");
        QVERIFY(CombineFiles({tmp.filePath("a.jpg"), tmp.filePath("b.mid")}, target,
                             TCjfHeader::make(2, 5, false, false, false, false), TextList{}));
        const QByteArray file = test::readFile(target);
        // Two entries with no captions give 44 + 688 + size + 5, where 5 is the length of "after".
        // For the empty row the file is 737 bytes.
        QCOMPARE(file.size(), 44 + 2 * 344 + size + 5);
        // The size field sits in the last four bytes of an entry, at 340..343, as a little-endian
        // signed 32-bit value.
        QCOMPARE(qFromLittleEndian<qint32>(file.constData() + 44 + 340), qint32(size));
        QDir().mkpath(tmp.filePath("w"));
        Show s;
        TCjfHeader h;
        QVERIFY(ExtractFiles(target, tmp.filePath("w"), h, s.lists()));
        QCOMPARE(test::readFile(tmp.filePath("w/a.jpg")), data);
        // Even an empty entry must produce a regular file rather than be skipped.
        QVERIFY(QFileInfo(tmp.filePath("w/a.jpg")).isFile());
        // The second entry reads back whole whatever size came first, so the reader stayed aligned
        // after the first entry's contents.
        QCOMPARE(test::readFile(tmp.filePath("w/b.mid")), QByteArray("after"));
    }

    void headerChecks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        const QString notValid = "Not a valid *.CJF file.";
        // One valid 344-byte directory entry with 3 bytes of content. Most rows use it as their
        // body, so only the header varies between them.
        const QByteArray one = rawEntry("a.jpg", " ", 3) + "abc";
        QTest::newRow("plain") << rawHeader(1) + one << true << QString();
        // A magic field of length 5 with one space before or after "CJFF" is accepted. Lower case,
        // a length of 3 and a length byte larger than the field are rejected.
        QTest::newRow("trailing space") << rawHeader(1, QByteArray("\x05" "CJFF ")) + one << true << QString();
        QTest::newRow("leading space") << rawHeader(1, QByteArray("\x05 CJFF")) + one << true << QString();
        QTest::newRow("lower case") << rawHeader(1, QByteArray("\x04" "cjff")) + one << false << notValid;
        QTest::newRow("length 3") << rawHeader(1, QByteArray("\x03" "CJFF")) + one << false << notValid;
        QTest::newRow("length past header") << rawHeader(1, QByteArray("\xC8" "CJFF")) + one << false << notValid;
        // These rows give the version as the raw 32-bit pattern that rawHeader stores at bytes
        // 28..31. Any value other than the one for 1.00 gets the version message instead of the
        // generic one.
        QTest::newRow("version 1.01") << rawHeader(1, QByteArray("\x04" "CJFF"), 0x3F8147AE) + one << false
                                      << "This program only supports version 1.00 of CJF files";
        QTest::newRow("version 2") << rawHeader(1, QByteArray("\x04" "CJFF"), 0x40000000) + one << false
                                   << "This program only supports version 1.00 of CJF files";
        // Anything shorter than the 44-byte header is not a CJF file.
        QTest::newRow("empty file") << QByteArray() << false << notValid;
        QTest::newRow("10 bytes") << rawHeader(0).left(10) << false << notValid;
        QTest::newRow("43 bytes") << rawHeader(0).left(43) << false << notValid;
        // 1602 entries is the most accepted. 1603 is refused even though the file holds a full
        // directory for it.
        QTest::newRow("count above 1602") << rawHeader(1603) + QByteArray(1603 * 344, '\0') << false << notValid;
        // The header promises two entries but only one directory entry follows, so the directory
        // runs past the end of the file.
        QTest::newRow("directory cut") << rawHeader(2) + one << false << notValid;
        QTest::newRow("huge count") << rawHeader(0x7FFFFFFF) + one << false << notValid;
        // A directory entry with size -1 makes the whole file invalid, even though contents follow
        // it.
        QTest::newRow("negative size") << rawHeader(2) + one.left(344) + rawEntry("b.jpg", "", -1) + "abc"
                                       << false << notValid;
        // A count of zero or below is accepted and read as an empty show. The test below clamps it
        // with qMax to get the expected caption count.
        QTest::newRow("count 0") << rawHeader(0) << true << QString();
        QTest::newRow("count negative") << rawHeader(-5) << true << QString();
        QTest::newRow("count 1602") << rawHeader(1602) + QByteArray(1602 * 344, '\0') << true << QString();
    }
    void headerChecks()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        const QString src = tmp.filePath("in.cjf"), work = tmp.filePath("work");
        QVERIFY(test::writeFile(src, file));
        QDir().mkpath(work);
        Show s;
        // Each list is seeded with a marker so the test can tell whether a read replaced it: on
        // success the marker is gone, on failure it stays.
        s.slides.append("kept");
        s.tracks.append("kept");
        s.captions.append("kept");
        TCjfHeader h;
        CjfReadReport rr;
        QCOMPARE(ExtractFiles(src, work, h, s.lists(), &rr), ok);
        QCOMPARE(rr.message, message);
        if (ok) {
            QVERIFY(!s.slides.contains("kept") && !s.tracks.contains("kept") && !s.captions.contains("kept"));
            // One caption per entry, and none when the stored count is zero or negative.
            const int n = qMax(0, h.entryCount);
            QCOMPARE(s.captions.count(), n);
        } else {
            // A rejected file leaves the lists and the folder alone.
            QCOMPARE(s.slides.items(), QStringList{"kept"});
            QCOMPARE(s.captions.items(), QStringList{"kept"});
            // On rejection nothing has been written into work, so validation finishes before any
            // entry is unpacked.
            QVERIFY(entriesOf(work).isEmpty());
        }
    }

    void optionBytes()
    {
        QTemporaryDir tmp;
        // A header with no entries, a delay of 60 and the option bytes 02 00 FF 01.
        QVERIFY(test::writeFile(tmp.filePath("o.cjf"),
                                rawHeader(0, QByteArray("\x04" "CJFF"), 0x3F800000, 60,
                                          QByteArray("\x02\x00\xFF\x01", 4))));
        Show s;
        TCjfHeader h;
        // Extracting into tmp.path() itself is harmless here because there are no entries to
        // write.
        QVERIFY(ExtractFiles(tmp.filePath("o.cjf"), tmp.path(), h, s.lists()));
        // Any nonzero option byte reads as set, whether 0x02, 0xFF or 0x01. The only zero byte,
        // the second, must come out as fitToWindow.
        QVERIFY(h.musicEnabled != 0);
        QVERIFY(h.fitToWindow == 0);
        QVERIFY(h.autoAdvance != 0 && h.loopShow != 0);
        QCOMPARE(h.delaySeconds, 60);
    }

    void sortsByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("slide");
        QTest::addColumn<bool>("track");
        // X.JPG is a slide but Photo.JPEG is not. song.mp3.part, clip.mp4 and notes.txt are
        // neither. a.jpg.mid lands in both lists, so slide and track membership are checked
        // separately.
        QTest::newRow("Photo.JPEG") << "Photo.JPEG" << false << false;
        QTest::newRow("a.jpg.mid") << "a.jpg.mid" << true << true;
        QTest::newRow("X.JPG") << "X.JPG" << true << false;
        QTest::newRow("song.Mid") << "song.Mid" << false << true;
        QTest::newRow("notes.txt") << "notes.txt" << false << false;
        QTest::newRow("song.mp3") << "song.mp3" << false << true;
        QTest::newRow("Song.FLAC") << "Song.FLAC" << false << true;
        QTest::newRow("song.opus") << "song.opus" << false << true;
        QTest::newRow("song.m4a") << "song.m4a" << false << true;
        QTest::newRow("song.mp3.part") << "song.mp3.part" << false << false;
        QTest::newRow("clip.mp4") << "clip.mp4" << false << false;
    }
    void sortsByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, slide);
        QFETCH(bool, track);
        QTemporaryDir tmp;
        QVERIFY(test::writeFile(tmp.filePath("in.cjf"),
                                rawShow({{"first.jpg", "one", "1"}, {name.toUtf8(), "cap", "data"}})));
        QDir().mkpath(tmp.filePath("w"));
        Show s;
        TCjfHeader h;
        QVERIFY(ExtractFiles(tmp.filePath("in.cjf"), tmp.filePath("w"), h, s.lists()));
        const QString local = tmp.filePath("w/") + name;
        QCOMPARE(s.slides.contains(local), slide);
        QCOMPARE(s.tracks.contains(local), track);
        // Captions are kept for every entry, including names that fall into neither list.
        QCOMPARE(s.captions.items(), (QStringList{"one", "cap"}));
        QCOMPARE(test::readFile(local), QByteArray("data"));
    }

    // MIDI files and songs are the show's tracks in the order they are
    // stored, wherever they stand among the slides.
    void tracksKeepTheirStoredOrder()
    {
        QTemporaryDir tmp;
        // Tracks with several suffixes interleave with slides and a .txt file. The track list must
        // keep stored order rather than group entries by suffix.
        QVERIFY(test::writeFile(tmp.filePath("in.cjf"),
                                rawShow({{"a.jpg", "A", "1"},
                                         {"one.mid", " ", "2"},
                                         {"two.MP3", " ", "3"},
                                         {"b.jpg", "B", "4"},
                                         {"three.flac", " ", "5"},
                                         {"notes.txt", " ", "6"},
                                         {"four.Mid", " ", "7"},
                                         {"five.wav", " ", "8"}})));
        QDir().mkpath(tmp.filePath("w"));
        Show s;
        TCjfHeader h;
        QVERIFY(ExtractFiles(tmp.filePath("in.cjf"), tmp.filePath("w"), h, s.lists()));
        const QString w = tmp.filePath("w/");
        QCOMPARE(s.slides.items(), (QStringList{w + "a.jpg", w + "b.jpg"}));
        QCOMPARE(s.tracks.items(), (QStringList{w + "one.mid", w + "two.MP3", w + "three.flac", w + "four.Mid",
                                                w + "five.wav"}));
        // Eight entries give eight captions, the unlisted notes.txt included.
        QCOMPARE(s.captions.count(), 8);
        QCOMPARE(test::readFile(w + "two.MP3"), QByteArray("3"));
    }

    void textFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("captionMissing");
        QTest::addColumn<QByteArray>("storedName");
        QTest::addColumn<QByteArray>("storedCaption");
        // In UTF-8, caption text is cut to 80 bytes and the name to 255 bytes, without ever
        // splitting a character.
        QTest::newRow("81 characters") << "a.jpg" << QString(81, 'c') << false << QByteArray("a.jpg")
                                       << QByteArray(80, 'c');
        QTest::newRow("empty caption") << "a.jpg" << "" << false << QByteArray("a.jpg") << QByteArray();
        QTest::newRow("missing caption") << "a.jpg" << "" << true << QByteArray("a.jpg") << QByteArray(" ");
        // 79 'c' plus a two-byte é would be 81 bytes. The é cannot fit whole in 80, so the stored
        // caption is only the 79 'c' bytes.
        QTest::newRow("cut before a two-byte character")
            << "a.jpg" << QString(79, 'c') + QString::fromUtf8("é") << false << QByteArray("a.jpg")
            << QByteArray(79, 'c');
        QTest::newRow("utf-8 kept") << QString::fromUtf8("Ŝoŭ.jpg") << QString::fromUtf8("ĉu €?") << false
                                    << QString::fromUtf8("Ŝoŭ.jpg").toUtf8()
                                    << QString::fromUtf8("ĉu €?").toUtf8();
        // 300 'n' plus ".jpg" is cut at 255 bytes, which loses the suffix entirely.
        QTest::newRow("long name") << QString(300, 'n') + ".jpg" << "c" << false << QByteArray(255, 'n')
                                   << QByteArray("c");
        // Seventy four-byte emoji make 280 bytes. 63 of them are 252 bytes and a 64th would make
        // 256, over the 255 limit, so 63 are kept.
        QTest::newRow("long name, four-byte characters")
            << QString::fromUtf8("😀").repeated(70) << "c" << false
            << QString::fromUtf8("😀").repeated(63).toUtf8() << QByteArray("c");
    }
    void textFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, captionMissing);
        QFETCH(QByteArray, storedName);
        QFETCH(QByteArray, storedCaption);
        TCjfEntry e;
        e.fileName = name;
        e.caption = caption;
        e.fileSize = 7;
        // Each entry serializes to exactly 344 bytes, whatever the text lengths.
        const QByteArray b = e.toBytes();
        QCOMPARE(b.size(), 344);
        QCOMPARE(quint8(b.at(0)), quint8(storedName.size()));
        QCOMPARE(b.mid(1, storedName.size()), storedName);
        if (!captionMissing) {
            QCOMPARE(quint8(b.at(256)), quint8(storedCaption.size()));
            QCOMPARE(b.mid(257, storedCaption.size()), storedCaption);
            // Read-back gives the truncated text, not the original, and the size survives.
            const TCjfEntry back = TCjfEntry::fromBytes(b.constData());
            QCOMPARE(back.caption, QString::fromUtf8(storedCaption));
            QCOMPARE(back.fileName, QString::fromUtf8(storedName));
            QCOMPARE(back.fileSize, 7);
        } else {
            // Written through CombineFiles with no caption for the entry.
            QTemporaryDir tmp;
            QVERIFY(test::writeFile(tmp.filePath(name), "x"));
            // No caption list is passed to CombineFiles, so the entry's caption is the writer's
            // default: a single space with length byte 1.
            QVERIFY(CombineFiles({tmp.filePath(name)}, tmp.filePath("s.cjf"),
                                 TCjfHeader::make(1, 10, true, true, true, true), TextList{}));
            QCOMPARE(test::readFile(tmp.filePath("s.cjf")).mid(44 + 256, 2), storedCaption.prepend('\x01'));
        }
    }

    void decodesLegacyText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Stored text is read as UTF-8 when the bytes are valid UTF-8, and otherwise as
        // Windows-1252.
        QTest::newRow("ascii") << QByteArray("Beach") << "Beach";
        QTest::newRow("utf-8") << QByteArray("caf\xC3\xA9") << QString::fromUtf8("café");
        QTest::newRow("1252 e-acute") << QByteArray("caf\xE9") << QString::fromUtf8("café");
        QTest::newRow("1252 euro, quotes") << QByteArray("\x80 \x93x\x94") << QString::fromUtf8("€ “x”");
        // 0x81 has no Windows-1252 character and decodes to U+0081 instead of being dropped or
        // replaced.
        QTest::newRow("1252 undefined 0x81") << QByteArray("a\x81") << QString::fromUtf8("a\xC2\x81");
        // A lead byte with its continuation cut off is not valid UTF-8, so the whole string falls
        // back to Windows-1252 and 0xC3 becomes Ã.
        QTest::newRow("cut utf-8 is 1252") << QByteArray("caf\xC3") << QString::fromUtf8("cafÃ");
    }
    void decodesLegacyText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeStoredText(bytes), text);
    }

    // Stored names are outside input: whatever they say, the file lands in
    // the folder under a plain name.
    void hostileNames_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("local");
        // Only the last component survives. Both slash and backslash separate components, and a
        // drive prefix ending in a colon is dropped.
        QTest::newRow("dot-dot slash") << QByteArray("../../evil.jpg") << "evil.jpg";
        QTest::newRow("dot-dot backslash") << QByteArray("..\\..\\evil.jpg") << "evil.jpg";
        QTest::newRow("absolute") << QByteArray("/tmp/evil.jpg") << "evil.jpg";
        QTest::newRow("drive") << QByteArray("C:evil.mid") << "evil.mid";
        QTest::newRow("windows path") << QByteArray("C:\\Shows\\beach.jpg") << "beach.jpg";
        // Names that leave no usable component become "unnamed2" in these rows, where the hostile
        // entry is always the second one.
        QTest::newRow("empty") << QByteArray("") << "unnamed2";
        QTest::newRow("dot") << QByteArray(".") << "unnamed2";
        QTest::newRow("dot-dot") << QByteArray("..") << "unnamed2";
        QTest::newRow("trailing slash") << QByteArray("photos/") << "unnamed2";
        QTest::newRow("ends in dot-dot") << QByteArray("a/..") << "unnamed2";
        // Each control character becomes one underscore, so "\x01\n" gives two.
        QTest::newRow("control characters") << QByteArray("a\x01\nb.jpg") << "a__b.jpg";
        QTest::newRow("nul inside") << QByteArray("x\0y.jpg", 7) << "x_y.jpg";
        // Invisible and direction-changing characters could make a name look
        // like another: "photo<RLO>gpj.exe" shows as "photoexe.jpg".
        QTest::newRow("right-to-left override") << QByteArray("photo\u202Egpj.exe") << "photo_gpj.exe";
        // Each mark, embedding, override and isolate is replaced by its own underscore: two, four
        // and four here.
        QTest::newRow("bidi marks and isolates")
            << QByteArray("a\u200E\u200Fb\u202A\u202B\u202C\u202Dc\u2066\u2067\u2068\u2069.jpg")
            << "a__b____c____.jpg";
        // C1 controls are replaced whether they arrive as UTF-8 or come out of the Windows-1252
        // fallback, where 0x81 decodes to U+0081.
        QTest::newRow("C1 control in UTF-8") << QByteArray("a\xC2\x85\xC2\x9B" "b.jpg") << "a__b.jpg";
        QTest::newRow("C1 control from Windows-1252") << QByteArray("caf\xE9\x81" ".jpg")
                                                     << QString::fromUtf8("caf\u00E9_.jpg");
        // The zero-width space and the byte-order mark are replaced wherever they stand, even
        // after the suffix.
        QTest::newRow("zero-width space and BOM") << QByteArray("beach\u200B.jpg\uFEFF") << "beach_.jpg_";
        QTest::newRow("line separator") << QByteArray("a\u2028b\u2029.mid") << "a_b_.mid";
        QTest::newRow("tag character") << QByteArray("x\U000E0041.jpg") << "x_.jpg";
        // Joiners spell words in several scripts: kept.
        QTest::newRow("zero-width non-joiner kept")
            << QByteArray("\u0645\u06CC\u200C\u062E\u0648\u0627\u0645.jpg")
            << QString::fromUtf8("\u0645\u06CC\u200C\u062E\u0648\u0627\u0645.jpg");
        // 251 bytes of 0xE9 plus ".jpg" fill the 255-byte field but are not valid UTF-8, so they
        // decode as 251 é, which would take 506 bytes in UTF-8. The expected name is 125 é plus
        // ".jpg", 254 bytes, since 126 would make 256; the suffix is kept.
        QTest::newRow("1252 name too long for utf-8")
            << QByteArray(251, '\xE9') + ".jpg" << QString(125, QChar(0xE9)) + ".jpg";
    }
    void hostileNames()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, local);
        QTemporaryDir tmp;
        // work sits one level inside box, so a name that escaped work would show up as an extra
        // entry in box.
        const QString work = tmp.filePath("box/work");
        QDir().mkpath(work);
        QVERIFY(test::writeFile(tmp.filePath("in.cjf"), rawShow({{"first.jpg", "", "1"}, {stored, "", "evil"}})));
        Show s;
        TCjfHeader h;
        QVERIFY(ExtractFiles(tmp.filePath("in.cjf"), work, h, s.lists()));
        // Nothing may appear in box beside work, and work must hold exactly the two entries'
        // files.
        QCOMPARE(entriesOf(tmp.filePath("box")), QStringList{"work"});
        QStringList expected{"first.jpg", local}, got = entriesOf(work);
        expected.sort();
        got.sort();
        QCOMPARE(got, expected);
        QCOMPARE(test::readFile(work + "/" + local), QByteArray("evil"));
        // Every listed path, slide or track, points straight into work.
        for (const QString &p : s.slides.items() + s.tracks.items())
            QCOMPARE(QFileInfo(p).absolutePath(), work);
    }

    // A link planted in the folder under a stored name is replaced, not followed.
    void plantedLinkIsNotFollowed()
    {
        QTemporaryDir tmp;
        const QString work = tmp.filePath("work");
        QDir().mkpath(work);
        QVERIFY(test::writeFile(tmp.filePath("precious.txt"), "precious"));
        // A symbolic link here and a hard link below point to precious.txt under the names two
        // entries will use. Writing through either of them would change precious.txt.
        QVERIFY(QFile::link(tmp.filePath("precious.txt"), work + "/beach.jpg"));
        // and a hard link to it
        QCOMPARE(::link(QFile::encodeName(tmp.filePath("precious.txt")).constData(),
                        QFile::encodeName(work + "/song.mid").constData()), 0);
        QVERIFY(test::writeFile(tmp.filePath("in.cjf"),
                                rawShow({{"beach.jpg", "", "overwritten"}, {"song.mid", "", "overwritten"}})));
        Show s;
        TCjfHeader h;
        QVERIFY(ExtractFiles(tmp.filePath("in.cjf"), work, h, s.lists()));
        // precious.txt keeps its bytes and beach.jpg is now a regular file, so each name was
        // replaced by a new file rather than opened and written.
        QCOMPARE(test::readFile(tmp.filePath("precious.txt")), QByteArray("precious"));
        QVERIFY(!QFileInfo(work + "/beach.jpg").isSymLink());
        QCOMPARE(test::readFile(work + "/beach.jpg"), QByteArray("overwritten"));
        QCOMPARE(test::readFile(work + "/song.mid"), QByteArray("overwritten"));
    }

    // A show opened from inside the folder that stores an entry of its own
    // name: the entry replaces the file, but the reading goes on unharmed.
    void entryNamedLikeTheShow()
    {
        QTemporaryDir tmp;
        const QByteArray second = pattern(5000, 9);
        // The first entry is named like the show and unpacks over it. Its 3000 bytes replace the
        // archive from which the reader must still take the second entry.
        QVERIFY(test::writeFile(tmp.filePath("show.cjf"),
                                rawShow({{"show.cjf", "", pattern(3000, 8)}, {"b.jpg", "", second}})));
        Show s;
        TCjfHeader h;
        CjfReadReport rr;
        // tmp.path() is also the folder that holds show.cjf.
        QVERIFY(ExtractFiles(tmp.filePath("show.cjf"), tmp.path(), h, s.lists(), &rr));
        // Reading went on from the source as it was opened, so no entry is reported short and the
        // second entry's 5000 bytes arrive whole.
        QVERIFY(rr.shortEntries.isEmpty());
        QCOMPARE(test::readFile(tmp.filePath("show.cjf")), pattern(3000, 8));
        QCOMPARE(test::readFile(tmp.filePath("b.jpg")), second);
    }

    // Stored contents that end early: unpacked short, reported per entry.
    void shortContents_data()
    {
        QTest::addColumn<int>("cut");   // bytes removed from the end of the file
        QTest::addColumn<QList<int>>("shortEntries");
        QTest::addColumn<QList<qint64>>("sizes");
        // Contents are 100, 0 and 50 bytes in that order. Cutting 20 leaves the last with 30,
        // cutting 50 removes it entirely, and cutting 60 also takes 10 from the first, leaving 90.
        // The empty middle entry is never short, since it expects nothing.
        QTest::newRow("whole") << 0 << QList<int>{} << QList<qint64>{100, 0, 50};
        QTest::newRow("last cut") << 20 << QList<int>{2} << QList<qint64>{100, 0, 30};
        QTest::newRow("last missing") << 50 << QList<int>{2} << QList<qint64>{100, 0, 0};
        QTest::newRow("first cut") << 60 << QList<int>{0, 2} << QList<qint64>{90, 0, 0};
    }
    void shortContents()
    {
        QFETCH(int, cut);
        QFETCH(QList<int>, shortEntries);
        QFETCH(QList<qint64>, sizes);
        QTemporaryDir tmp;
        QByteArray file = rawShow({{"a.jpg", "", pattern(100, 1)}, {"empty.jpg", "", ""}, {"c.mid", "", pattern(50, 2)}});
        file.chop(cut);
        QVERIFY(test::writeFile(tmp.filePath("in.cjf"), file));
        QDir().mkpath(tmp.filePath("w"));
        Show s;
        TCjfHeader h;
        CjfReadReport rr;
        // Short contents do not fail the read: ExtractFiles still returns true and lists the short
        // entries in the report.
        QVERIFY(ExtractFiles(tmp.filePath("in.cjf"), tmp.filePath("w"), h, s.lists(), &rr));
        QList<int> got;
        for (const CjfShortEntry &e : rr.shortEntries)
            got.append(e.index);
        QCOMPARE(got, shortEntries);
        const QStringList names{"a.jpg", "empty.jpg", "c.mid"};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(QFileInfo(tmp.filePath("w/" + names[i])).size(), sizes[i]);
        if (!rr.shortEntries.isEmpty())
            QCOMPARE(rr.shortEntries.last().written, sizes[2]);
    }

    // A show read where it lies (lumetra-cjf export) is the show Open
    // unpacks: the same names, captions and bytes, the same short entries,
    // and nothing written anywhere.
    void readInPlaceMatchesUnpacking_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("cut"); // bytes removed from the end of the file
        // The same three contents as in exampleShowRoundTrip.
        const QList<test::RawFile> example{{"beach.jpg", "Sunset", pattern(1234, 1)},
                                           {"dune.jpg", " ", pattern(20000, 2)},
                                           {"song.mid", " ", pattern(10000, 3)}};
        QTest::newRow("two slides and a track") << rawShow(example) << 0;
        // Cutting 4000 leaves song.mid with 6000 of its 10000 bytes. Cutting 12000 removes all of
        // it and 2000 bytes of dune.jpg, so two entries are short.
        QTest::newRow("last entry cut short") << rawShow(example) << 4000;
        QTest::newRow("last entries missing") << rawShow(example) << 12000;
        QTest::newRow("names of both kinds and neither")
            << rawShow({{"Photo.JPEG", "p", "1"}, {"a.jpg.mid", "both", pattern(10, 4)},
                        {"X.JPG", "", ""}, {"notes.txt", "n", "txt"}, {"song.Mid", "s", pattern(300, 5)}})
            << 0;
        QTest::newRow("hostile names")
            << rawShow({{"../../evil.jpg", "", "e"}, {"C:\\Shows\\beach.jpg", "", pattern(99, 6)},
                        {"photo\xE2\x80\xAEgpj.mid", "", "m"}, {"", "", "u.jpg"}})
            << 0;
        QTest::newRow("no entries") << rawHeader(0) << 0;
    }
    void readInPlaceMatchesUnpacking()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, cut);
        file.chop(cut);
        QTemporaryDir tmp;
        const QString source = tmp.filePath("in.cjf");
        QVERIFY(test::writeFile(source, file));
        // Snapshot of the folder, to show that reading in place creates nothing beside the source.
        const QStringList before = entriesOf(tmp.path());
        CjfShowInPlace in;
        CjfReadReport inReport;
        // ReadCjfInPlace returns names and byte ranges inside source instead of writing files.
        QVERIFY(ReadCjfInPlace(source, in, &inReport));
        QCOMPARE(entriesOf(tmp.path()), before);

        const QString work = tmp.filePath("w");
        QDir().mkpath(work);
        Show s;
        TCjfHeader h;
        CjfReadReport outReport;
        QVERIFY(ExtractFiles(source, work, h, s.lists(), &outReport));
        // Both readers must decode the same header and the same captions.
        QCOMPARE(in.header.toBytes(), h.toBytes());
        QCOMPARE(in.slideCaptions.items(), s.captions.items());
        // For each list, an in-place name joined to work gives the unpacked path, and each part
        // points into source. Reading the part through FilePartDevice must give the bytes the
        // unpacked file holds, short entries included.
        const auto check = [&](const QStringList &names, const QList<FilePart> &parts, const TextList &unpacked) {
            QCOMPARE(names.size(), unpacked.count());
            QCOMPARE(parts.size(), unpacked.count());
            for (int i = 0; i < unpacked.count(); ++i) {
                QCOMPARE(work + "/" + names.at(i), unpacked.at(i));
                QCOMPARE(parts.at(i).path, source);
                FilePartDevice device(parts.at(i));
                QVERIFY(device.open(QIODevice::ReadOnly));
                QCOMPARE(device.readAll(), test::readFile(unpacked.at(i)));
            }
        };
        check(in.slideNames, in.slideParts, s.slides);
        check(in.trackNames, in.trackParts, s.tracks);
        // Short entries must match field by field: position, name, expected size and bytes
        // actually present.
        QCOMPARE(inReport.shortEntries.size(), outReport.shortEntries.size());
        for (int i = 0; i < inReport.shortEntries.size(); ++i) {
            QCOMPARE(inReport.shortEntries.at(i).index, outReport.shortEntries.at(i).index);
            QCOMPARE(inReport.shortEntries.at(i).name, outReport.shortEntries.at(i).name);
            QCOMPARE(inReport.shortEntries.at(i).expected, outReport.shortEntries.at(i).expected);
            QCOMPARE(inReport.shortEntries.at(i).written, outReport.shortEntries.at(i).written);
        }
    }

    // A show the reader rejects is rejected in place with the same words.
    void readInPlaceRejects_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("lower-case magic") << rawHeader(0, QByteArray("\x04" "cjff", 5)) << notValidCjfMessage();
        QTest::newRow("version 1.01") << rawHeader(0, QByteArray("\x04" "CJFF", 5), 0x3F8147AE)
                                      << unsupportedVersionMessage();
        // Three entries are promised but none are present.
        QTest::newRow("directory beyond the file") << rawHeader(3) << notValidCjfMessage();
        QTest::newRow("too short") << QByteArray("CJ") << notValidCjfMessage();
    }
    void readInPlaceRejects()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        QVERIFY(test::writeFile(tmp.filePath("in.cjf"), file));
        CjfShowInPlace in;
        CjfReadReport report;
        QVERIFY(!ReadCjfInPlace(tmp.filePath("in.cjf"), in, &report));
        QCOMPARE(report.message, message);
        // The error names the file followed by ": ", while message holds the format text.
        QVERIFY(report.error.startsWith(tmp.filePath("in.cjf") + ": "));
        // A rejected read leaves the output lists empty.
        QVERIFY(in.slideNames.isEmpty() && in.trackNames.isEmpty());
        // And a file that is not there says why.
        QVERIFY(!ReadCjfInPlace(tmp.filePath("gone.cjf"), in, &report));
        // A file that cannot be opened gives no format message, only an error carrying the
        // system's text.
        QVERIFY(report.message.isEmpty());
        QVERIFY2(report.error.contains("No such file or directory"), qPrintable(report.error));
    }

    // A failed or cancelled save leaves the previous show as it was and no
    // stray file beside it.
    void failedSaveKeepsTarget_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("folder in the list") << "folder";
        QTest::newRow("count mismatch") << "count";
        QTest::newRow("cancel at second file") << "cancel";
        QTest::newRow("cancel in a chunk") << "cancelChunk";
    }
    void failedSaveKeepsTarget()
    {
        QFETCH(QString, failure);
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("shows");
        QVERIFY(test::writeFile(dir + "/show.cjf", "OLD SHOW"));
        // a.jpg is 10 MiB, so progress is reported part-way through it, which the "cancelChunk"
        // row relies on.
        QVERIFY(test::writeFile(tmp.filePath("a.jpg"), pattern(10 << 20, 1)));
        QVERIFY(test::writeFile(tmp.filePath("b.jpg"), "b"));
        QStringList paths{tmp.filePath("a.jpg"), tmp.filePath("b.jpg")};
        int count = 2;
        CjfProgressFn progress;
        // Each row breaks the save a different way: the second path is missing, the second path is
        // a folder, the header count is 3 for two paths, progress refuses at the second file, or
        // progress refuses as soon as any bytes have been copied.
        if (failure == "missing")
            paths[1] = tmp.filePath("gone.jpg");
        else if (failure == "folder")
            paths[1] = tmp.path();
        else if (failure == "count")
            count = 3;
        else if (failure == "cancel")
            progress = [](const CjfProgress &p) { return p.fileIndex < 1; };
        else
            progress = [](const CjfProgress &p) { return p.bytesDone == 0; };
        CjfWriteReport rep;
        // The target holds "OLD SHOW" before the save. After the failure it must keep exactly
        // those bytes and be the folder's only entry, so any temporary file is gone too.
        QVERIFY(!CombineFiles(paths, dir + "/show.cjf", TCjfHeader::make(count, 10, true, true, true, true),
                              TextList{}, progress, &rep));
        QVERIFY(!rep.error.isEmpty());
        // Only the two progress refusals set cancelled; the other failures are plain errors.
        QCOMPARE(rep.cancelled, failure.startsWith("cancel"));
        QCOMPARE(test::readFile(dir + "/show.cjf"), QByteArray("OLD SHOW"));
        QCOMPARE(entriesOf(dir), QStringList{"show.cjf"});
    }

    void saveReplacesTargetAndReportsProgress()
    {
        QTemporaryDir tmp;
        QVERIFY(test::writeFile(tmp.filePath("show.cjf"), "OLD"));
        QVERIFY(test::writeFile(tmp.filePath("a.jpg"), pattern(9 << 20, 1)));
        QVERIFY(test::writeFile(tmp.filePath("b.mid"), pattern(300, 2)));
        QList<CjfProgress> seen;
        QVERIFY(CombineFiles({tmp.filePath("a.jpg"), tmp.filePath("b.mid")}, tmp.filePath("show.cjf"),
                             TCjfHeader::make(2, 10, true, true, true, true), TextList{},
                             [&](const CjfProgress &p) { seen.append(p); return true; }));
        // 44 + 688 + 9437184 + 300.
        QCOMPARE(QFileInfo(tmp.filePath("show.cjf")).size(), 44 + 2 * 344 + (9 << 20) + 300);
        // At least a start report, one part-way through and one at the end.
        QVERIFY(seen.size() >= 3);
        QCOMPARE(seen.first().fileIndex, 0);
        QCOMPARE(seen.first().bytesDone, 0);
        QCOMPARE(seen.last().fileIndex, 1);
        // bytesDone counts only file contents, not the header or the directory. It ends equal to
        // bytesTotal, with fileIndex on the last file.
        QCOMPARE(seen.last().bytesDone, qint64(9 << 20) + 300);
        for (const CjfProgress &p : seen) {
            QCOMPARE(p.fileCount, 2);
            QCOMPARE(p.bytesTotal, qint64(9 << 20) + 300);
        }
        // The old show was replaced in place and nothing else remains.
        QCOMPARE(entriesOf(tmp.path()), (QStringList{"a.jpg", "b.mid", "show.cjf"}));
    }

    // The new show takes the old one's place as the old one was: through a
    // link to it, with its permissions, by either kind of temporary file.
    void saveKeepsLinkAndPermissions_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("unnamed temporary") << true;
        QTest::newRow("named temporary") << false;
    }
    void saveKeepsLinkAndPermissions()
    {
        QFETCH(bool, unnamed);
        struct Mode {
            // Sets the process-wide switch for this test and sets it back to true at scope end, so
            // a failing check cannot leave later tests limited to named files.
            explicit Mode(bool u) { ReplacingFile::setUnnamedFilesAllowed(u); }
            ~Mode() { ReplacingFile::setUnnamedFilesAllowed(true); }
        } mode(unnamed);
        QTemporaryDir tmp;
        const QString real = tmp.filePath("store/show.cjf");
        QVERIFY(test::writeFile(real, "OLD SHOW"));
        // Mode 0640: the owner may read and write, the group may read.
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        // tmp/show.cjf is a symbolic link to store/show.cjf, and the save goes to the link's name.
        QVERIFY(QFile::link(real, tmp.filePath("show.cjf")));
        QVERIFY(test::writeFile(tmp.filePath("a.jpg"), pattern(1000, 1)));
        QVERIFY(CombineFiles({tmp.filePath("a.jpg")}, tmp.filePath("show.cjf"),
                             TCjfHeader::make(1, 10, true, true, true, true), TextList{}));
        // The link survives and the new contents land in the file it points to. That file keeps
        // its permissions and gains no sibling.
        QVERIFY(QFileInfo(tmp.filePath("show.cjf")).isSymLink());
        QCOMPARE(QFileInfo(real).size(), 44 + 344 + 1000);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(real).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        QCOMPARE(entriesOf(tmp.filePath("store")), QStringList{"show.cjf"});
    }

    void cancelledOpen()
    {
        QTemporaryDir tmp;
        QVERIFY(test::writeFile(tmp.filePath("in.cjf"), rawShow({{"a.jpg", "", "aaa"}, {"b.jpg", "", "bbb"}})));
        QDir().mkpath(tmp.filePath("w"));
        Show s;
        TCjfHeader h;
        CjfReadReport rr;
        QVERIFY(!ExtractFiles(tmp.filePath("in.cjf"), tmp.filePath("w"), h, s.lists(), &rr,
                              [](const CjfProgress &p) { return p.fileIndex < 1; }));
        QVERIFY(rr.cancelled);
        // A cancel is not a format problem, so message stays empty.
        QVERIFY(rr.message.isEmpty());
        QCOMPARE(entriesOf(tmp.filePath("w")), QStringList{"a.jpg"});
    }

    void unwritableFolderFails()
    {
        QTemporaryDir tmp;
        QVERIFY(test::writeFile(tmp.filePath("in.cjf"), rawShow({{"a.jpg", "", "aaa"}})));
        Show s;
        TCjfHeader h;
        CjfReadReport rr;
        // The folder does not exist. The read fails with an error text but no format message, as
        // message carries only the texts for rejected files.
        QVERIFY(!ExtractFiles(tmp.filePath("in.cjf"), tmp.filePath("no/such/folder"), h, s.lists(), &rr));
        QVERIFY(rr.message.isEmpty());
        QVERIFY(!rr.error.isEmpty());
    }

    // Text printed by the command-line tool: one line, nothing a terminal
    // would act on, everything else as it is.
    void printableText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printed");
        QTest::newRow("plain") << QString::fromUtf8("Dünen am Meer") << QString::fromUtf8("Dünen am Meer");
        QTest::newRow("escape sequences") << "\x1b]0;owned\x07\x1b[2J" << "\\u001b]0;owned\\u0007\\u001b[2J";
        QTest::newRow("line breaks and tab") << "a\tb\nc\rd" << "a\\tb\\nc\\rd";
        QTest::newRow("backslash") << "C:\\x\\u" << "C:\\\\x\\\\u";
        QTest::newRow("C1 CSI") << QString(QChar(0x9B)) + "2J" << "\\u009b2J";
        QTest::newRow("right-to-left override") << QString::fromUtf8("x\u202Egpj.exe") << "x\\u202egpj.exe";
        // Escaped characters above U+FFFF use \U with eight digits. A lone surrogate is escaped by
        // its code unit, while the emoji row stays as it is.
        QTest::newRow("tag character") << QString::fromUtf8("x\U000E0041") << "x\\U000e0041";
        QTest::newRow("line separator") << QString::fromUtf8("a\u2028b") << "a\\u2028b";
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << "\\ud800";
        QTest::newRow("astral letter") << QString::fromUtf8("\U0001F600") << QString::fromUtf8("\U0001F600");
    }
    void printableText()
    {
        QFETCH(QString, text);
        QFETCH(QString, printed);
        QCOMPARE(lumetra::printableText(text), printed);
    }

    // Named temporary files that an earlier run left beside the show go before
    // the next save of it: only those, and only when nobody writes them.
    void staleTemporariesRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // how the file is left
        QTest::addColumn<bool>("removed");
        // A leftover is named as a dot, the show's file name, ".lumetra-tmp-" and exactly six
        // characters. Only the "old" row with this show's name, unlocked and not a link, expects
        // removal.
        QTest::newRow("left by a killed save") << ".show.cjf.lumetra-tmp-Ab3xYz" << "old" << true;
        QTest::newRow("being written by another run") << ".show.cjf.lumetra-tmp-Ab3xYz" << "locked" << false;
        QTest::newRow("newer than this program") << ".show.cjf.lumetra-tmp-Ab3xYz" << "new" << false;
        QTest::newRow("another show's") << ".other.cjf.lumetra-tmp-Ab3xYz" << "old" << false;
        QTest::newRow("longer name") << ".show.cjf.lumetra-tmp-Ab3xYz.keep" << "old" << false;
        QTest::newRow("shorter name") << ".show.cjf.lumetra-tmp-Ab3" << "old" << false;
        QTest::newRow("a link of that name") << ".show.cjf.lumetra-tmp-Ab3xYz" << "link" << false;
    }
    void staleTemporariesRemoved()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("shows");
        const QString planted = dir + "/" + name;
        QVERIFY(test::writeFile(tmp.filePath("a.jpg"), pattern(5000, 1)));
        QVERIFY(test::writeFile(tmp.filePath("precious"), "precious"));
        if (kind == "link")
            QVERIFY(QDir().mkpath(dir) && QFile::link(tmp.filePath("precious"), planted));
        else
            QVERIFY(test::writeFile(planted, pattern(3000, 2)));
        const QByteArray p = QFile::encodeName(planted);
        // Every kind but "new" is backdated to the same fixed past time: the link's own time
        // through AT_SYMLINK_NOFOLLOW, and precious too. Only age then separates "new" from "old".
        if (kind != "new") {
            const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
            QCOMPARE(::utimensat(AT_FDCWD, p.constData(), past, AT_SYMLINK_NOFOLLOW), 0);
            QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(tmp.filePath("precious")).constData(), past, 0), 0);
        }
        // A writer holds its temporary locked; a second open file stands in for it.
        const int writer = ::open(p.constData(), O_RDONLY | O_NOFOLLOW);
        if (kind == "locked")
            QCOMPARE(::flock(writer, LOCK_EX | LOCK_NB), 0);
        const bool saved = CombineFiles({tmp.filePath("a.jpg")}, dir + "/show.cjf",
                                        TCjfHeader::make(1, 10, true, true, true, true), TextList{});
        if (writer >= 0)
            ::close(writer);
        QVERIFY(saved);
        // A link still counts as present even when dangling, so both exists and isSymLink are
        // checked.
        QCOMPARE(QFileInfo(planted).exists() || QFileInfo(planted).isSymLink(), !removed);
        QCOMPARE(test::readFile(tmp.filePath("precious")), QByteArray("precious"));
    }

    // Where unnamed files cannot be had, a save writes a hidden file named
    // after the show and keeps it locked; a save killed half-way leaves it,
    // and the next save (in a later run) removes it.
    void killedNamedSaveIsCleanedUpNextTime()
    {
        // Forces named temporaries for this test and restores the switch on exit.
        struct Unnamed {
            Unnamed() { ReplacingFile::setUnnamedFilesAllowed(false); }
            ~Unnamed() { ReplacingFile::setUnnamedFilesAllowed(true); }
        } namedOnly;
        QTemporaryDir tmp;
        const QString dir = tmp.filePath("shows");
        QVERIFY(test::writeFile(dir + "/show.cjf", "OLD SHOW"));
        // Two 300000-byte files, so the leftover can be recognized by holding at least the first
        // one.
        QVERIFY(test::writeFile(tmp.filePath("a.jpg"), pattern(300000, 1)));
        QVERIFY(test::writeFile(tmp.filePath("b.jpg"), pattern(300000, 2)));
        const QStringList paths{tmp.filePath("a.jpg"), tmp.filePath("b.jpg")};
        const TCjfHeader header = TCjfHeader::make(2, 10, true, true, true, true);

        // The save is killed while it copies the second file.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The child dies inside the progress call for the second file, with the first file's
            // bytes already in the temporary. _exit skips destructors and cleanup, as a killed
            // process would.
            CombineFiles(paths, dir + "/show.cjf", header, TextList{}, [](const CjfProgress &p) {
                if (p.fileIndex == 1)
                    ::_exit(0);
                return true;
            });
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const QStringList left = entriesOf(dir);
        QCOMPARE(left.size(), 2);
        // entriesOf sorts by name, so the dot-named leftover comes before show.cjf.
        QCOMPARE(left.at(1), QStringLiteral("show.cjf"));
        const QString stale = left.at(0);
        QVERIFY2(QRegularExpression("^\\.show\\.cjf\\.lumetra-tmp-[A-Za-z0-9]{6}$").match(stale).hasMatch(),
                 qPrintable(stale));
        // At least the first file's 300000 bytes made it in before the exit.
        QVERIFY(QFileInfo(dir + "/" + stale).size() >= 300000);
        QCOMPARE(test::readFile(dir + "/show.cjf"), QByteArray("OLD SHOW"));

        // A later run: the leftover is older than the program that saves next.
        const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        // Backdates the leftover so the next save sees it as older than the running program.
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(dir + "/" + stale).constData(), past, 0), 0);
        QString during;
        bool lockedWhileWritten = false;
        QVERIFY(CombineFiles(paths, dir + "/show.cjf", header, TextList{}, [&](const CjfProgress &p) {
            // Looks once, at the first report for the second file, while the new temporary is
            // being written.
            if (p.fileIndex == 1 && during.isEmpty()) {
                const QStringList now = entriesOf(dir);
                during = now.join(' ');
                // A second writer could not take the lock.
                const int fd = ::open(QFile::encodeName(dir + "/" + now.first()).constData(), O_RDONLY);
                // The new temporary is held under an exclusive flock, so a non-blocking attempt
                // through another open fails with EWOULDBLOCK.
                lockedWhileWritten = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
                if (fd >= 0)
                    ::close(fd);
            }
            return true;
        }));
        // The leftover went before the new file was made.
        QCOMPARE(during.count("lumetra-tmp-"), 1);
        QVERIFY2(!during.contains(stale), qPrintable(during));
        QVERIFY(lockedWhileWritten);
        QCOMPARE(entriesOf(dir), QStringList{"show.cjf"});
        // 44 + 688 + 600000.
        QCOMPARE(QFileInfo(dir + "/show.cjf").size(), 44 + 2 * 344 + 600000);
    }
};

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TestCjfFormat)
#include "tst_cjfformat.moc"
