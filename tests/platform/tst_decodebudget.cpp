// SPDX-License-Identifier: GPL-3.0-or-later
// The one decode budget: how large it is on a machine, what a JPEG decode
// at a size allocates, and the largest decode that fits.
#include "platform/decodebudget.h"

#include <QtTest>

using namespace lumetra;

namespace {
// Every budget and memory size in the tables is a multiple of this, so each row reads in megabytes
// as its name does.
constexpr qint64 MB = DecodeBudget::MB;
} // namespace

class TestDecodeBudget : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a machine's memory and the budget expected from it: half the memory, held
    // between 128 MB and a ceiling of 2048 MB. 64 GB halves to 32 GB and is cut to 2048 MB; 64 MB
    // halves to 32 MB and is raised to 128 MB; unknown memory, given as 0, gets the same 128 MB.
    void forMemory_data()
    {
        QTest::addColumn<qint64>("memory");
        QTest::addColumn<qint64>("budget");
        QTest::newRow("half of 2 GB") << 2048 * MB << 1024 * MB;
        QTest::newRow("a large machine stops at the ceiling") << 64 * 1024 * MB << 2048 * MB;
        QTest::newRow("a small one gets Qt's own 128 MB") << 64 * MB << 128 * MB;
        QTest::newRow("memory unknown") << qint64(0) << 128 * MB;
    }
    void forMemory()
    {
        QFETCH(qint64, memory);
        QTEST(DecodeBudget::forMemory(memory).bytes(), "budget");
    }

    void thisMachine()
    {
        // A 100-megapixel photo decodes whole here.
        QVERIFY(physicalMemoryBytes() > 0);
        // readBytes charges 4 bytes a pixel, so a whole 10000 x 10000 decode takes 400,000,000
        // bytes; this passes only where this machine's budget is at least that.
        QVERIFY(DecodeBudget::forThisMachine().allows(QSize(10000, 10000)));
        // A default-constructed budget is Floor, whatever the machine.
        QCOMPARE(DecodeBudget().bytes(), DecodeBudget::Floor);
    }

    void megabytes()
    {
        QCOMPARE(DecodeBudget(128 * MB).megabytes(), 128);
        // megabytes() rounds up: a single byte past 128 MB already counts as 129.
        QCOMPARE(DecodeBudget(128 * MB + 1).megabytes(), 129);
        // 2^50 bytes of memory is far past the ceiling, so the budget reports 2048.
        QCOMPARE(DecodeBudget::forMemory(1ll << 50).megabytes(), 2048);
    }

    // Each row is an image's full size, the size it is to be shown at (empty: whole), and the
    // bytes the decode allocates at 4 a pixel of the decoded size. 12000 x 8334 whole is
    // 100,008,000 pixels, 400,032,000 bytes; at 1/8 the height rounds up, 8334 / 8 = 1041.75
    // giving 1042.
    void readBytes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("12 MP whole") << QSize(4000, 3000) << QSize() << qint64(48000000);
        QTest::newRow("100 MP whole") << QSize(12000, 8334) << QSize() << qint64(400032000);
        // 12000 / 588 and 8334 / 408 are both 20: libjpeg decodes at 1/8.
        QTest::newRow("100 MP at 1/8") << QSize(12000, 8334) << QSize(588, 408) << qint64(1500 * 1042 * 4);
        // A claimed size is charged as it stands: 60000 x 60000 x 4 is 14,400,000,000 bytes, past
        // any budget.
        QTest::newRow("a claimed 60000 x 60000 whole") << QSize(60000, 60000) << QSize() << qint64(14400000000);
        // 60000 / 588 is about 102, so the smallest scale, 1/8, applies: 7500 x 7500 x 4 =
        // 225,000,000.
        QTest::newRow("the same shown small") << QSize(60000, 60000) << QSize(588, 588) << qint64(225000000);
        // 40000 / 15000 is about 2.7: half leaves 20000, still at least the target, while a
        // quarter would give 10000, below it; so 20000 x 20000 x 4 = 1,600,000,000.
        QTest::newRow("1/2 scale") << QSize(40000, 40000) << QSize(15000, 15000) << qint64(1600000000);
        // Neither side may be halved here, 4000 to 4000 nor 3000 to 2000, since half of either
        // falls below the target, so the decode stays whole.
        QTest::newRow("a target as large: whole") << QSize(4000, 3000) << QSize(4000, 2000) << qint64(48000000);
        QTest::newRow("a target larger: whole") << QSize(4000, 3000) << QSize(8000, 6000) << qint64(48000000);
        // An image with no pixels allocates nothing.
        QTest::newRow("no pixels") << QSize(0, 0) << QSize() << qint64(0);
    }
    void readBytes()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, target);
        QTEST(DecodeBudget::readBytes(size, target), "bytes");
    }

    // Each row is a budget, the image's full size, the size wanted and the size fit() plans: the
    // wanted size when its decode fits, else the image at the largest of 1/2, 1/4 and 1/8 that
    // fits, else an empty size. Wanting two thirds of 30000 x 20000 still needs the whole decode,
    // which does not fit, so it falls to half.
    void fit_data()
    {
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QSize>("full");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("fit");
        QTest::newRow("fits as asked") << 128 * MB << QSize(4000, 3000) << QSize(4000, 3000) << QSize(4000, 3000);
        QTest::newRow("a small view of a huge image")
            << 128 * MB << QSize(30000, 20000) << QSize(600, 400) << QSize(600, 400);
        // 30000 x 20000 takes 2.4 GB whole: past the ceiling, so at half size.
        QTest::newRow("a claimed 30000 x 20000 whole")
            << 2048 * MB << QSize(30000, 20000) << QSize(30000, 20000) << QSize(15000, 10000);
        QTest::newRow("the same at two thirds")
            << 2048 * MB << QSize(30000, 20000) << QSize(20000, 13333) << QSize(15000, 10000);
        // With 200 MB, half, 15000 x 10000 x 4 = 600,000,000 bytes, is too much; a quarter, 7500 x
        // 5000 x 4 = 150,000,000, fits.
        QTest::newRow("a quarter where a half does not fit")
            << 200 * MB << QSize(30000, 20000) << QSize(30000, 20000) << QSize(7500, 5000);
        // Even an eighth, 3750 x 2500 x 4 = 37,500,000 bytes, is past 1 MB, so nothing is planned.
        QTest::newRow("not even an eighth fits") << MB << QSize(30000, 20000) << QSize(30000, 20000) << QSize();
        // An image with no pixels plans nothing, whatever size is wanted.
        QTest::newRow("no pixels") << 128 * MB << QSize() << QSize(10, 10) << QSize();
    }
    void fit()
    {
        QFETCH(qint64, budget);
        QFETCH(QSize, full);
        QFETCH(QSize, wanted);
        const DecodeBudget b(budget);
        const QSize got = b.fit(full, wanted);
        QTEST(got, "fit");
        // Whatever it plans, the budget allows.
        if (!got.isEmpty())
            QVERIFY(b.allows(full, got));
    }
};

QTEST_GUILESS_MAIN(TestDecodeBudget)
#include "tst_decodebudget.moc"
