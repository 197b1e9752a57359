// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures made to hurt: a thumbnail PNG whose text chunks inflate to
// gigabytes or declare more bytes than the file holds, a progressive JPEG
// whose coefficients take gigabytes whatever the scale of its decode, and one
// stored in a thousand scans. Each is read as the program reads it, in a child
// process that does nothing else, and the child's peak resident memory (as
// wait4() reports it) is held to a bound over that of a child reading a small
// good picture.
#include "common/thumbnailrules.h"
#include "common/ui/thumbnailstore.h"
#include "platform/ui/jpegloader.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <vector>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace lumetra;

namespace {

constexpr const char *ChildKind = "LUMETRA_TEST_READ_KIND";
constexpr const char *ChildFile = "LUMETRA_TEST_READ_FILE";
constexpr qint64 MB = 1024 * 1024;
// The budget the JPEG rows decode within.
constexpr qint64 ChildBudget = 256 * MB;

// ---- the child: reads one file as the program does, says what came -----

int readInChild(const QString &kind, const QString &file)
{
    if (kind == QLatin1String("png")) {
        QMap<QString, QString> keys;
        const QImage image = ThumbnailStore::readPng(file, thumbnailMaxBytes(ThumbnailBucket::Large),
                                                     thumbnailPixels(ThumbnailBucket::Large), &keys);
        if (image.isNull())
            std::printf("refused\n");
        else
            std::printf("ok %dx%d keys=%d held-text=%d uri=%s\n", image.width(), image.height(),
                        int(keys.size()), int(image.textKeys().size()),
                        qPrintable(keys.value(QStringLiteral("Thumb::URI"))));
        return 0;
    }
    // As the browser's preview reads a photo: the header, then a decode at
    // the size shown (libjpeg scales by 1/8 on the way).
    JpegLoader loader{DecodeBudget(ChildBudget)};
    if (!loader.open(file)) {
        std::printf("refused: %s\n", qPrintable(loader.errorString()));
        return 0;
    }
    const QImage image = loader.read(loader.size().scaled(167, 125, Qt::KeepAspectRatio));
    if (image.isNull())
        std::printf("refused: %s\n", qPrintable(loader.errorString()));
    else
        std::printf("ok %dx%d\n", image.width(), image.height());
    return 0;
}

struct ChildRun {
    QByteArray said;
    qint64 peakBytes = -1;
    double cpuSeconds = 0;
};

// Runs this program as a child that reads `file`, and reports what it said
// and its peak resident memory.
ChildRun readInAChild(const QString &kind, const QString &file)
{
    ChildRun run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray kindVar = QByteArray(ChildKind) + '=' + kind.toUtf8();
    const QByteArray fileVar = QByteArray(ChildFile) + '=' + QFile::encodeName(file);
    std::vector<char *> env;
    for (char **e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(const_cast<char *>(kindVar.constData()));
    env.push_back(const_cast<char *>(fileVar.constData()));
    env.push_back(nullptr);
    char *argv[] = {const_cast<char *>(self.constData()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, self.constData(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(out[0], buffer, sizeof buffer)) > 0)
        run.said.append(buffer, got);
    ::close(out[0]);
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.said = run.said.trimmed();
    run.peakBytes = qint64(usage.ru_maxrss) * 1024; // kilobytes on Linux
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

// ---- the files -----------------------------------------------------------

QByteArray bigEndian(quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

QByteArray chunk(const QByteArray &type, const QByteArray &data)
{
    return bigEndian(quint32(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A small PNG of the large folder's size with the keys of `forUri`, as a
// program of the desktop writes it with Qt (long values compressed).
QByteArray thumbnailPng(const QByteArray &forUri)
{
    QImage image(256, 171, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 200));
    image.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(forUri));
    image.setText(QStringLiteral("Thumb::MTime"), QStringLiteral("1700000000"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? png : QByteArray();
}

// The PNG with chunks inserted after its header chunk.
QByteArray withChunks(const QByteArray &png, const QByteArray &chunks)
{
    constexpr int ihdrEnd = 8 + 12 + 13;
    return png.left(ihdrEnd) + chunks + png.mid(ihdrEnd);
}

// A zTXt chunk whose text inflates to `bytes` bytes.
QByteArray zTXt(const QByteArray &keyword, qint64 bytes)
{
    // qCompress gives a zlib stream after four bytes of length.
    const QByteArray packed = qCompress(QByteArray(bytes, 'A'), 9).mid(4);
    return chunk("zTXt", keyword + '\0' + '\0' + packed);
}

// A small progressive JPEG (Qt's writer, libjpeg's own progression of
// scans), grey or colour, noisy so that every scan holds data.
QByteArray progressiveJpeg(bool colour)
{
    QImage image(64, 64, colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    QRandomGenerator rng(11);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromRgb(rng.bounded(256), rng.bounded(256), rng.bounded(256)));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(75);
    return writer.write(image) ? jpeg : QByteArray();
}

// The frame header rewritten to claim w x h pixels; the scans stay those of
// the small picture (libjpeg decodes the rest as blank).
QByteArray claiming(QByteArray jpeg, int w, int h)
{
    const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc2", 2));
    if (sof < 0)
        return QByteArray();
    jpeg[sof + 5] = char(h >> 8);
    jpeg[sof + 6] = char(h & 0xff);
    jpeg[sof + 7] = char(w >> 8);
    jpeg[sof + 8] = char(w & 0xff);
    return jpeg;
}

// The last scan repeated until the file holds `scans` of them.
QByteArray withScans(const QByteArray &jpeg, int scans)
{
    const qsizetype last = jpeg.lastIndexOf(QByteArray("\xff\xda", 2));
    const qsizetype eoi = jpeg.lastIndexOf(QByteArray("\xff\xd9", 2));
    if (last < 0 || eoi < last)
        return QByteArray();
    const int has = int(jpeg.count(QByteArray("\xff\xda", 2)));
    return jpeg.left(eoi) + jpeg.mid(last, eoi - last).repeated(scans - has) + jpeg.mid(eoi);
}

} // namespace

class TestHostileImages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void boundedWhateverTheFileSays_data();
    void boundedWhateverTheFileSays();

private:
    QTemporaryDir m_dir;
    // Peak memory of a child that reads a small good picture of each kind.
    QHash<QString, qint64> m_baseline;
};

void TestHostileImages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString png = m_dir.filePath("small.png");
    const QString jpeg = m_dir.filePath("small.jpg");
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    QVERIFY(small.save(png, "PNG"));
    QVERIFY(small.save(jpeg, "JPEG"));
    for (const auto &[kind, file] : {std::pair{QStringLiteral("png"), png}, std::pair{QStringLiteral("jpeg"), jpeg}}) {
        const ChildRun run = readInAChild(kind, file);
        QVERIFY2(run.said.startsWith("ok"), run.said.constData());
        m_baseline.insert(kind, run.peakBytes);
        qInfo("%s: a small picture peaks at %lld MB", qPrintable(kind), run.peakBytes / MB);
    }
}

void TestHostileImages::boundedWhateverTheFileSays_data()
{
    QTest::addColumn<QString>("kind");        // read as a thumbnail ("png") or a photo ("jpeg")
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("said");     // what the child says, from the start
    QTest::addColumn<qint64>("allowance");    // bytes over the small picture's peak

    const QByteArray uri = "file:///home/someone/Pictures/Holidays/2024/IMG_20240812_101500.jpg";
    const QByteArray thumb = thumbnailPng(uri);
    QByteArray bombs;
    for (int i = 0; i < 40; ++i)
        bombs += zTXt("Comment", 7 * MB);
    // The 274 KB file of the report: 40 compressed comments of 7 MB each.
    QTest::newRow("40 compressed text chunks") << "png" << withChunks(thumb, bombs) << QByteArray("refused")
                                               << 16 * MB;
    // 191 bytes whose text chunk declares 0x5D00002D bytes.
    QByteArray tiny;
    {
        QImage one(1, 1, QImage::Format_Grayscale8);
        one.fill(0);
        QBuffer buffer(&tiny);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(one.save(&buffer, "PNG"));
    }
    const QByteArray declared = bigEndian(0x5D00002D) + "tEXt" + "Comment" + '\0' + QByteArray(60, 'x');
    QTest::newRow("a text chunk declaring 1.5 GB") << "png" << withChunks(tiny, declared) << QByteArray("refused")
                                                  << 16 * MB;
    // What a program of the desktop writes is read, and the picture held
    // afterwards keeps none of its text.
    QTest::newRow("a thumbnail with its URI compressed")
        << "png" << thumb << QByteArray("ok 256x171 keys=2 held-text=0 uri=" + uri) << 16 * MB;
    // One compressed comment of 6 KB is within what is allowed: it
    // inflates to 6 MB, and the reader holds it only while it reads.
    QTest::newRow("one compressed comment of 6 MB beside the keys")
        << "png" << withChunks(thumb, zTXt("Comment", 6 * MB)) << QByteArray("ok 256x171 keys=3 held-text=0")
        << 48 * MB;

    const QByteArray grey = progressiveJpeg(false);
    const QByteArray colour = progressiveJpeg(true);
    // A few kilobytes that claim 30000 x 30000: 1.8 GB of coefficients in
    // grey, 5.4 GB in colour, at any scale of the decode.
    QTest::newRow("progressive, 30000 x 30000 grey")
        << "jpeg" << claiming(grey, 30000, 30000) << QByteArray("refused: the image is too large to decode")
        << 16 * MB;
    QTest::newRow("progressive, 20000 x 20000 colour")
        << "jpeg" << claiming(colour, 20000, 20000) << QByteArray("refused: the image is too large to decode")
        << 16 * MB;
    // 200 MB of coefficients fit the budget, but a thousand passes over them
    // cost 20 s.
    QTest::newRow("progressive, 10000 x 10000 in 1000 scans")
        << "jpeg" << withScans(claiming(grey, 10000, 10000), 1000)
        << QByteArray("refused: the image is stored in too many scans (more than 100)") << 16 * MB;
    // Real progressive pictures still decode: their coefficients within the
    // budget, counted with the picture.
    QTest::newRow("progressive, 4000 x 3000 colour")
        << "jpeg" << claiming(colour, 4000, 3000) << QByteArray("ok 166x125") << 64 * MB + 4000ll * 3000 * 6;
    QTest::newRow("progressive, 4000 x 3000 in 100 scans")
        << "jpeg" << withScans(claiming(grey, 4000, 3000), 100) << QByteArray("ok 166x125")
        << 64 * MB + 4000ll * 3000 * 2;
}

void TestHostileImages::boundedWhateverTheFileSays()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, said);
    QFETCH(qint64, allowance);
    QVERIFY(!bytes.isEmpty());
    const QString file = m_dir.filePath(QStringLiteral("hostile.") + kind);
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    const ChildRun run = readInAChild(kind, file);
    qInfo("%s (%lld bytes): peak %lld MB, %.2f s of CPU: %s", QTest::currentDataTag(), qint64(bytes.size()),
          run.peakBytes / MB, run.cpuSeconds, run.said.constData());
    QVERIFY2(run.peakBytes > 0, "the child did not end well");
    QVERIFY2(run.said.startsWith(said), run.said.constData());
    const qint64 bound = m_baseline.value(kind) + allowance;
    QVERIFY2(run.peakBytes <= bound, qPrintable(QStringLiteral("peak %1 MB, bound %2 MB")
                                                    .arg(run.peakBytes / MB)
                                                    .arg(bound / MB)));
}

int main(int argc, char **argv)
{
    if (const char *kind = std::getenv(ChildKind)) {
        QCoreApplication app(argc, argv);
        return readInChild(QString::fromLocal8Bit(kind), QString::fromLocal8Bit(std::getenv(ChildFile)));
    }
    QGuiApplication app(argc, argv);
    TestHostileImages test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostileimages.moc"
