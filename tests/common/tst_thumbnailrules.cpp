// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the shared thumbnail cache: names, keys, sizes, which
// thumbnail may stand in for a preview, and where none may be made.
#include "common/thumbnailrules.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>

using namespace lumetra;

// Declaring these types as metatypes lets the data-driven rows below carry a bucket or a PngDefect
// in a column and read it back with QFETCH or QTEST.
Q_DECLARE_METATYPE(ThumbnailBucket)
Q_DECLARE_METATYPE(lumetra::PngDefect)

namespace {

using Keys = QMap<QString, QString>;

// The same URI goes into subject() and goodKeys(), so a key set matches the subject only when
// every key agrees with it.
const QByteArray SubjectUri("file:///photos/trip/IMG_0001.jpg");

// The mtime and size here are the numbers that goodKeys() writes as decimal strings, so "good"
// matches exactly and any change in one digit does not.
ThumbnailSubject subject()
{
    ThumbnailSubject s;
    s.uri = SubjectUri;
    s.mtime = 1700000000;
    s.size = 123456;
    return s;
}

Keys goodKeys()
{
    return {{"Thumb::URI", QString::fromLatin1(SubjectUri)},
            {"Thumb::MTime", "1700000000"},
            {"Thumb::Size", "123456"}};
}

// Each byte is cast to quint8 before widening, so a byte above 0x7f is not sign-extended when char
// is signed.
quint32 bigEndian(const QByteArray &b, qsizetype at)
{
    return (quint32(quint8(b[at])) << 24) | (quint32(quint8(b[at + 1])) << 16)
        | (quint32(quint8(b[at + 2])) << 8) | quint32(quint8(b[at + 3]));
}

// A minimal PNG: signature, IHDR of a 1 x 1 grey picture, then a stand-in for
// the rest; only the header's place matters here.
QByteArray minimalPng()
{
    // The 33 used throughout is the end of the header chunk: 8 signature bytes plus 4 length, 4
    // type, 13 data and 4 CRC bytes of IHDR.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += QByteArray("\0\0\0\x0d" "IHDR" "\0\0\0\x01" "\0\0\0\x01" "\x08\x00\x00\x00\x00", 4 + 4 + 13);
    png += QByteArray("\x3a\x7e\x9b\x55", 4); // the header's CRC
    // The last 12 bytes are the IEND chunk, so png.mid(33) is exactly that chunk.
    png += QByteArray("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return png;
}

QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    // The walk reads no CRC (the decoder checks them): four bytes stand in.
    const quint32 n = quint32(data.size());
    // Each char() keeps the low byte of the shifted length, giving the four length bytes most
    // significant first.
    const char length[4] = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
    return QByteArray(length, 4) + type + data + QByteArray(4, '\0');
}

// A literal with its NUL bytes.
template <size_t N>
QByteArray lit(const char (&s)[N])
{
    // N counts the literal's closing NUL, so N - 1 keeps every embedded NUL but drops the
    // terminator.
    return QByteArray(s, qsizetype(N - 1));
}

// minimalPng() with chunks after its header chunk.
QByteArray pngWith(const QByteArray &chunks)
{
    const QByteArray png = minimalPng();
    // The chunks go between the header chunk and IEND, where a reader meets them after checking
    // the header.
    return png.left(33) + chunks + png.mid(33);
}

} // namespace

// Each slot pair named x_data and x runs x once for every row added in x_data.
class TestThumbnailRules : public QObject {
    Q_OBJECT
private slots:
    void nameOfTheStandardsExample();
    void uri_data();
    void uri();
    void subjectTakesTheFileSystemsSeconds();
    void keysMatch_data();
    void keysMatch();
    void writtenKeysAreAcceptedBack();
    void size_data();
    void size();
    void candidatesAndBucketToWrite_data();
    void candidatesAndBucketToWrite();
    void usable_data();
    void usable();
    void allowed();
    void textChunks();
    void textChunksRefused_data();
    void textChunksRefused();
    void chunkWalk_data();
    void chunkWalk();
};

void TestThumbnailRules::nameOfTheStandardsExample()
{
    // The example every implementation of the cache is checked against.
    QCOMPARE(thumbnailFileName("file:///home/jens/photos/me.png"),
             QString("c6ee772d9e49320e97ec29a7eb5b1697.png"));
    // The expected path is the root, the bucket's folder name and the hashed file name joined by
    // slashes.
    QCOMPARE(thumbnailPath("/c/thumbnails", ThumbnailBucket::XLarge, "file:///home/jens/photos/me.png"),
             QString("/c/thumbnails/x-large/c6ee772d9e49320e97ec29a7eb5b1697.png"));
}

void TestThumbnailRules::uri_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("uri");
    QTest::newRow("plain") << "/home/a/b.jpg" << QByteArray("file:///home/a/b.jpg");
    QTest::newRow("space and accent") << QString::fromUtf8("/home/a/caf\u00e9 1.jpg")
                                      << QByteArray("file:///home/a/caf%C3%A9%201.jpg");
    QTest::newRow("hash and percent") << "/p/#1 100%.jpg" << QByteArray("file:///p/%231%20100%25.jpg");
    // "." and ".." are resolved and doubled slashes collapsed before the path is encoded.
    QTest::newRow("cleaned") << "/p/./q/../r//s.jpg" << QByteArray("file:///p/r/s.jpg");
}

void TestThumbnailRules::uri()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, uri);
    // The file name is checked against an MD5 computed here of the same encoded URI, plus ".png".
    QCOMPARE(thumbnailUri(path), uri);
    QCOMPARE(thumbnailFileName(uri),
             QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) + ".png");
}

void TestThumbnailRules::subjectTakesTheFileSystemsSeconds()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/a.jpg";
    QVERIFY(test::writeFile(path, "12345"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // A time with a fraction: the key carries the whole seconds below it.
    QVERIFY(f.setFileTime(QDateTime::fromMSecsSinceEpoch(1600000000999, Qt::UTC),
                          QFileDevice::FileModificationTime));
    f.close();
    // stat() gives the file system's own seconds as an independent reference for the subject's
    // mtime.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    const std::optional<ThumbnailSubject> s = thumbnailSubject(path, FileStamp::of(path));
    QVERIFY(s);
    QCOMPARE(s->mtime, qint64(st.st_mtime));
    // 1600000000999 ms has 999 ms past 1600000000 s, so the whole seconds kept are 1600000000.
    QCOMPARE(s->mtime, qint64(1600000000));
    QCOMPARE(s->size, qint64(5));
    QCOMPARE(s->uri, QUrl::fromLocalFile(path).toEncoded());
    // A file that cannot be found yields no subject at all.
    QVERIFY(!thumbnailSubject(dir.path() + "/missing.jpg", FileStamp::of(dir.path() + "/missing.jpg")));
}

void TestThumbnailRules::keysMatch_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<bool>("match");
    const Keys good = goodKeys();
    auto with = [&](const QString &k, const QString &v) {
        Keys m = good;
        m.insert(k, v);
        return m;
    };
    auto without = [&](const QString &k) {
        Keys m = good;
        m.remove(k);
        return m;
    };
    // With no image size known and no image size keys, the three basic keys are enough.
    QTest::newRow("good") << good << QSize() << true;
    // Thumb::Size may be absent, but Thumb::URI and Thumb::MTime may not.
    QTest::newRow("no size key") << without("Thumb::Size") << QSize() << true;
    QTest::newRow("no URI") << without("Thumb::URI") << QSize() << false;
    QTest::newRow("no mtime") << without("Thumb::MTime") << QSize() << false;
    QTest::newRow("another file") << with("Thumb::URI", "file:///photos/trip/IMG_0002.jpg") << QSize() << false;
    QTest::newRow("URI with a tail") << with("Thumb::URI", QString::fromLatin1(SubjectUri) + "x") << QSize() << false;
    QTest::newRow("file changed") << with("Thumb::MTime", "1700000001") << QSize() << false;
    // The fraction, blank and hex rows show that numbers are refused unless they are exactly plain
    // decimal digits.
    QTest::newRow("mtime with fraction") << with("Thumb::MTime", "1700000000.5") << QSize() << false;
    QTest::newRow("mtime with blank") << with("Thumb::MTime", " 1700000000") << QSize() << false;
    QTest::newRow("mtime not a number") << with("Thumb::MTime", "yesterday") << QSize() << false;
    QTest::newRow("size differs") << with("Thumb::Size", "123457") << QSize() << false;
    QTest::newRow("size not a number") << with("Thumb::Size", "0x1E240") << QSize() << false;
    const Keys sized = with("Thumb::Image::Width", "6000");
    Keys upright = sized;
    upright.insert("Thumb::Image::Height", "4000");
    // The stored width and height match the picture in either order, so a picture stored sideways
    // still matches.
    QTest::newRow("image size upright") << upright << QSize(6000, 4000) << true;
    QTest::newRow("image size as stored") << upright << QSize(4000, 6000) << true;
    QTest::newRow("image size of another picture") << upright << QSize(6000, 3000) << false;
    // A width given without its height is refused, even when the width agrees.
    QTest::newRow("image width alone") << sized << QSize(6000, 4000) << false;
}

void TestThumbnailRules::keysMatch()
{
    QFETCH(Keys, keys);
    QFETCH(QSize, natural);
    QFETCH(bool, match);
    QCOMPARE(thumbnailKeysMatch(keys, subject(), natural), match);
}

void TestThumbnailRules::writtenKeysAreAcceptedBack()
{
    const ThumbnailSubject s = subject();
    Keys keys;
    // thumbnailKeys yields key and value pairs that are turned into strings here, the form the
    // matcher reads back.
    for (const auto &[k, v] : thumbnailKeys(s, QSize(6000, 4000)))
        keys.insert(QString::fromLatin1(k), QString::fromLatin1(v));
    QCOMPARE(keys.value("Thumb::URI"), QString::fromLatin1(SubjectUri));
    QCOMPARE(keys.value("Thumb::MTime"), QString("1700000000"));
    QCOMPARE(keys.value("Thumb::Size"), QString("123456"));
    QCOMPARE(keys.value("Thumb::Mimetype"), QString("image/jpeg"));
    QCOMPARE(keys.value("Thumb::Image::Width"), QString("6000"));
    QCOMPARE(keys.value("Thumb::Image::Height"), QString("4000"));
    // The Software key carries the program's name followed by a space and more text.
    QVERIFY(keys.value("Software").startsWith("Lumetra "));
    QVERIFY(thumbnailKeysMatch(keys, s, QSize(6000, 4000)));
    ThumbnailSubject changed = s;
    changed.mtime += 1;
    // Changing only the mtime by one second is enough to make the written keys stale.
    QVERIFY(!thumbnailKeysMatch(keys, changed, QSize(6000, 4000)));
}

void TestThumbnailRules::size_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<ThumbnailBucket>("bucket");
    QTest::addColumn<QSize>("thumb");
    // The long side becomes 256, the short side is scaled and rounded: 4000 x 256 / 6000 = 170.67
    // gives 171.
    QTest::newRow("landscape") << QSize(6000, 4000) << ThumbnailBucket::Large << QSize(256, 171);
    QTest::newRow("portrait") << QSize(4000, 6000) << ThumbnailBucket::Large << QSize(171, 256);
    // 958 x 0.256 = 245.25 rounds down to 245, and 960 x 0.256 = 245.76 in the next row rounds up
    // to 246.
    QTest::newRow("rounded down") << QSize(1000, 958) << ThumbnailBucket::Large << QSize(256, 245);
    QTest::newRow("rounded up") << QSize(1000, 960) << ThumbnailBucket::Large << QSize(256, 246);
    QTest::newRow("normal") << QSize(6000, 4000) << ThumbnailBucket::Normal << QSize(128, 85);
    QTest::newRow("square xx-large") << QSize(5000, 5000) << ThumbnailBucket::XXLarge << QSize(1024, 1024);
    // 10 x 256 / 20000 = 0.128 would round to 0, but a side is never smaller than one pixel.
    QTest::newRow("thin line keeps a pixel") << QSize(20000, 10) << ThumbnailBucket::Large << QSize(256, 1);
    // A picture already smaller than the bucket keeps its own size and is not enlarged.
    QTest::newRow("small picture kept") << QSize(200, 150) << ThumbnailBucket::Large << QSize(200, 150);
}

void TestThumbnailRules::size()
{
    QFETCH(QSize, natural);
    QFETCH(ThumbnailBucket, bucket);
    QFETCH(QSize, thumb);
    QCOMPARE(thumbnailSize(natural, bucket), thumb);
}

void TestThumbnailRules::candidatesAndBucketToWrite_data()
{
    using B = ThumbnailBucket;
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QList<ThumbnailBucket>>("candidates");
    // The bucket is stored as an int so that "no bucket to write" can be -1 in the same column.
    QTest::addColumn<int>("write"); // -1: none
    // The preview of a camera photo needs more than the 128 of "normal".
    QTest::newRow("photo") << QSize(6000, 4000) << QSize(167, 111)
                           << QList<B>{B::Large, B::XLarge, B::XXLarge} << int(B::Large);
    QTest::newRow("tall: 167 high") << QSize(1000, 958) << QSize(167, 160)
                                    << QList<B>{B::Large, B::XLarge, B::XXLarge} << int(B::Large);
    // Every bucket, normal included, is a candidate for a preview of 100 pixels, but the picture
    // is shown whole, so nothing is written.
    QTest::newRow("small picture shown whole") << QSize(100, 100) << QSize(100, 100)
                                               << QList<B>{B::Normal, B::Large, B::XLarge, B::XXLarge} << -1;
    // A 250 x 200 picture already fits inside the large bucket's 256, so a thumbnail would not be
    // smaller than the picture and none is written.
    QTest::newRow("no larger than the thumbnail") << QSize(250, 200) << QSize(156, 125)
                                                  << QList<B>{B::Large, B::XLarge, B::XXLarge} << -1;
    // An empty preview has no candidates and nothing to write.
    QTest::newRow("nothing shown") << QSize(0, 0) << QSize(0, 0) << QList<B>{} << -1;
}

void TestThumbnailRules::candidatesAndBucketToWrite()
{
    QFETCH(QSize, natural);
    QFETCH(QSize, shown);
    QFETCH(QList<ThumbnailBucket>, candidates);
    QFETCH(int, write);
    QCOMPARE(thumbnailCandidates(shown), candidates);
    const std::optional<ThumbnailBucket> b = thumbnailBucketToWrite(natural, shown);
    QCOMPARE(b ? int(*b) : -1, write);
    // What is written is found again and serves the preview it was made for.
    if (b)
        QVERIFY(thumbnailUsable(thumbnailSize(natural, *b), *b, natural, shown));
}

void TestThumbnailRules::usable_data()
{
    using B = ThumbnailBucket;
    QTest::addColumn<QSize>("thumb");
    QTest::addColumn<ThumbnailBucket>("bucket");
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<bool>("usable");
    const QSize photo(6000, 4000), shown(167, 111);
    QTest::newRow("large") << QSize(256, 171) << B::Large << photo << shown << true;
    // A side one pixel off from the computed rounding is still accepted.
    QTest::newRow("other rounding") << QSize(256, 170) << B::Large << photo << shown << true;
    QTest::newRow("x-large") << QSize(512, 341) << B::XLarge << photo << shown << true;
    QTest::newRow("normal too small") << QSize(128, 85) << B::Normal << photo << shown << false;
    QTest::newRow("exactly the size shown") << QSize(167, 111) << B::Large << photo << shown << true;
    // Both sides must reach the size shown: 110 against 111 is refused.
    QTest::newRow("one pixel short") << QSize(167, 110) << B::Large << photo << QSize(167, 111) << false;
    // The sideways, other proportions and too large rows show that the thumbnail's shape must
    // follow the picture's and fit its bucket.
    QTest::newRow("sideways") << QSize(171, 256) << B::Large << photo << shown << false;
    QTest::newRow("other proportions") << QSize(256, 200) << B::Large << photo << shown << false;
    QTest::newRow("too large for its folder") << QSize(300, 200) << B::Large << photo << shown << false;
    // A thumbnail larger than the picture it stands for is refused.
    QTest::newRow("larger than the picture") << QSize(256, 256) << B::Large << QSize(200, 200)
                                             << QSize(167, 167) << false;
    QTest::newRow("small picture whole") << QSize(100, 100) << B::Normal << QSize(100, 100)
                                         << QSize(100, 100) << true;
    // An empty thumbnail is never usable.
    QTest::newRow("empty") << QSize(0, 0) << B::Large << photo << shown << false;
}

void TestThumbnailRules::usable()
{
    QFETCH(QSize, thumb);
    QFETCH(ThumbnailBucket, bucket);
    QFETCH(QSize, natural);
    QFETCH(QSize, shown);
    QFETCH(bool, usable);
    QCOMPARE(thumbnailUsable(thumb, bucket, natural, shown), usable);
}

void TestThumbnailRules::allowed()
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/cache/thumbnails";
    const QString program = dir.path() + "/cache/Lumetra";
    const QString work = dir.path() + "/work";
    QVERIFY(QDir().mkpath(root + "/large"));
    QVERIFY(QDir().mkpath(program + "/~LumetraSlides7"));
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QDir().mkpath(dir.path() + "/workshop"));
    QVERIFY(QDir().mkpath(dir.path() + "/photos"));
    // The link makes the working folder reachable under another path, which must still be
    // recognised after the link is followed.
    QVERIFY(QFile::link(work, dir.path() + "/photos/link"));
    QVERIFY(thumbnailAllowed(dir.path() + "/photos/a.jpg", root, program, {work}));
    // A folder whose name merely begins like the excluded one.
    QVERIFY(thumbnailAllowed(dir.path() + "/workshop/a.jpg", root, program, {work}));
    QVERIFY(!thumbnailAllowed(work + "/a.jpg", root, program, {work}));
    QVERIFY(!thumbnailAllowed(work + "/sub/a.jpg", root, program, {work}));
    // Reached through a link, it is still the working folder.
    QVERIFY(!thumbnailAllowed(dir.path() + "/photos/link/a.jpg", root, program, {work}));
    QVERIFY(!thumbnailAllowed(root + "/large/x.jpg", root, program, {}));
    // The ".." path leads back into the thumbnail root and is refused like a direct path into it.
    QVERIFY(!thumbnailAllowed(root + "/../thumbnails/x.jpg", root, program, {}));
    // The program's cache folder, where every open show is unpacked.
    QVERIFY(!thumbnailAllowed(program + "/~LumetraSlides7/a.jpg", root, program, {}));
    // A sibling folder whose name only begins like the program's cache folder is allowed.
    QVERIFY(thumbnailAllowed(dir.path() + "/cache/Lumetra2/a.jpg", root, program, {}));
    // Without the program's cache folder nothing is cached at all.
    QVERIFY(!thumbnailAllowed(dir.path() + "/photos/a.jpg", root, QString(), {}));
    // An empty file path is refused.
    QVERIFY(!thumbnailAllowed(QString(), root, program, {}));
}

void TestThumbnailRules::textChunks()
{
    const QByteArray png = minimalPng();
    // An empty value still produces a chunk holding the key and its NUL.
    const QByteArray out = pngWithTextChunks(png, {{"Thumb::MTime", "42"}, {"Software", ""}});
    // The signature and header as they were, then the chunks, then the rest.
    QCOMPARE(out.left(33), png.left(33));
    // The last 12 bytes of the output are the IEND chunk taken from the input unchanged.
    QCOMPARE(out.mid(out.size() - 12), png.mid(33));
    qsizetype at = 33;
    // The data length is 12 for "Thumb::MTime", 1 for the NUL and 2 for "42", so 15.
    QCOMPARE(bigEndian(out, at), quint32(12 + 1 + 2));
    QCOMPARE(out.mid(at + 4, 4), QByteArray("tEXt"));
    QCOMPARE(out.mid(at + 8, 15), QByteArray("Thumb::MTime\0" "42", 15));
    // Each chunk takes 12 bytes of length, type and CRC besides its data.
    at += 12 + 15;
    // "Software" is 8 bytes plus its NUL, with no value after it, so 9.
    QCOMPARE(bigEndian(out, at), quint32(9));
    QCOMPARE(out.mid(at + 4, 13), QByteArray("tEXtSoftware\0", 13));
    at += 12 + 9;
    // The two text chunks end exactly where IEND begins, so nothing else was inserted.
    QCOMPARE(at, out.size() - 12);
    // The CRCs are checked where a PNG reader reads the keys back.
}

void TestThumbnailRules::textChunksRefused_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // In every row here the whole result is empty: a wrong signature, a file cut short, an empty
    // key, a key of 80 bytes or a NUL in the value.
    QTest::newRow("not a PNG") << QByteArray("GIF89a and more bytes than a header needs....") << QByteArray("k")
                               << QByteArray("v");
    QTest::newRow("cut short") << minimalPng().left(20) << QByteArray("k") << QByteArray("v");
    QTest::newRow("empty key") << minimalPng() << QByteArray() << QByteArray("v");
    QTest::newRow("key of 80") << minimalPng() << QByteArray(80, 'k') << QByteArray("v");
    QTest::newRow("NUL in value") << minimalPng() << QByteArray("k") << QByteArray("a\0b", 3);
}

void TestThumbnailRules::textChunksRefused()
{
    QFETCH(QByteArray, png);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QVERIFY(pngWithTextChunks(png, {{key, value}}).isEmpty());
}

void TestThumbnailRules::chunkWalk_data()
{
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<PngDefect>("defect");
    const QByteArray png = minimalPng();
    const QByteArray keys = chunk("tEXt", lit("Thumb::URI\0file:///a.jpg")) + chunk("tEXt", lit("Thumb::MTime\0" "1"));
    QTest::newRow("plain keys") << pngWith(keys) << PngDefect::None;
    // A compressed URI of 120 bytes is well within the compressed limit.
    QTest::newRow("a compressed URI") << pngWith(chunk("zTXt", lit("Thumb::URI\0\0") + QByteArray(120, 'z')))
                                      << PngDefect::None;
    // An iTXt whose compression flag is zero counts as plain text, so 100 KB of it passes.
    QTest::newRow("an uncompressed iTXt of 100 KB")
        << pngWith(chunk("iTXt", lit("Comment\0\0\0en\0\0") + QByteArray(100000, 't'))) << PngDefect::None;
    QTest::newRow("a colour profile") << pngWith(chunk("iCCP", lit("sRGB\0\0") + QByteArray(3000, 'p')))
                                      << PngDefect::None;
    // Bytes after IEND are ignored.
    QTest::newRow("bytes after the end") << png + QByteArray(100, 'x') << PngDefect::None;
    // The declared length is far larger than the 100 bytes that follow it.
    QByteArray declared = png.left(33) + QByteArray("\x5d\x00\x00\x2d" "tEXt" "Comment\0", 16) + QByteArray(100, 'x');
    QTest::newRow("a chunk declaring 1.5 GB") << declared << PngDefect::ChunkPastEnd;
    // A length with the top bit set, which would be negative as a signed 32-bit number, is still
    // reported as running past the end.
    QTest::newRow("a chunk declaring 2^31 or more")
        << png.left(33) + QByteArray("\x80\x00\x00\x00" "tEXt", 8) + QByteArray(100, 'x') << PngDefect::ChunkPastEnd;
    // Dropping the last byte of the chunk's CRC leaves the chunk one byte short of its declared
    // end.
    QTest::newRow("a chunk one byte past the end")
        << png.left(33) + chunk("tEXt", lit("k\0v")).chopped(1) << PngDefect::ChunkPastEnd;
    // Without IEND the walk runs off the end of the data rather than stopping cleanly.
    QTest::newRow("no IEND") << png.left(33) + keys << PngDefect::ChunkPastEnd;
    QTest::newRow("cut inside the header chunk") << png.left(20) << PngDefect::ChunkPastEnd;
    // A signature with no header chunk, or a chunk before the header, is not a PNG, while a file
    // cut inside the header chunk runs past the end.
    QTest::newRow("only the signature") << png.left(8) << PngDefect::NotPng;
    QTest::newRow("no header first") << png.left(8) + chunk("tEXt", lit("k\0v")) + png.mid(8) << PngDefect::NotPng;
    QTest::newRow("not a PNG") << QByteArray("GIF89a and more bytes than a header needs....") << PngDefect::NotPng;
    QTest::newRow("empty") << QByteArray() << PngDefect::NotPng;
    QByteArray many;
    // The loop runs PngMostTextChunks + 1 times, one chunk more than allowed.
    for (int i = 0; i <= PngMostTextChunks; ++i)
        many += chunk("tEXt", lit("k\0v"));
    QTest::newRow("one text chunk too many") << pngWith(many) << PngDefect::TooManyTexts;
    // Each chunk built above is 4 + 4 + 3 + 4 = 15 bytes, so mid(15) drops exactly one and leaves
    // the allowed count.
    QTest::newRow("as many as allowed") << pngWith(many.mid(15)) << PngDefect::None;
    QByteArray bomb;
    // Each chunk stays under the compressed limit, but 40 of them add up to about 272 KB, which is
    // refused as a total.
    for (int i = 0; i < 40; ++i)
        bomb += chunk("zTXt", lit("Comment\0\0") + QByteArray(6800, 'z'));
    QTest::newRow("40 compressed comments") << pngWith(bomb) << PngDefect::CompressedTooLarge;
    QTest::newRow("one compressed comment of 9 KB") << pngWith(chunk("zTXt", lit("c\0\0") + QByteArray(9000, 'z')))
                                                    << PngDefect::CompressedTooLarge;
    // The byte 0x01 after the keyword's NUL marks this iTXt as compressed, so its 9 KB counts
    // against the limit.
    QTest::newRow("a compressed iTXt of 9 KB")
        << pngWith(chunk("iTXt", lit("c\0\x01\0en\0\0") + QByteArray(9000, 'z'))) << PngDefect::CompressedTooLarge;
    // An iTXt without a NUL cannot show where its keyword ends, so all 9000 bytes are counted as
    // compressed.
    QTest::newRow("an iTXt without its NUL counts whole")
        << pngWith(chunk("iTXt", QByteArray(9000, 'z'))) << PngDefect::CompressedTooLarge;
    QTest::newRow("a colour profile of 9 KB") << pngWith(chunk("iCCP", lit("p\0\0") + QByteArray(9000, 'p')))
                                              << PngDefect::CompressedTooLarge;
    // 4100 + 4100 = 8200 bytes over a zTXt and an iCCP chunk: compressed parts of different types
    // share one total.
    QTest::newRow("compressed parts adding up past 8 KB")
        << pngWith(chunk("zTXt", lit("a\0\0") + QByteArray(4100, 'z')) + chunk("iCCP", lit("p\0\0") + QByteArray(4100, 'p')))
        << PngDefect::CompressedTooLarge;
}

void TestThumbnailRules::chunkWalk()
{
    QFETCH(QByteArray, png);
    // QTEST compares the result with the row's "defect" column.
    QTEST(checkPngChunks(png), "defect");
}

// The tests run without a GUI application, since none of them draws.
QTEST_GUILESS_MAIN(TestThumbnailRules)
#include "tst_thumbnailrules.moc"
