// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of an exported video: a photo is fitted whole into every
// frame (a video cannot scroll), and the caption bar grows with the frame as
// the show's would on a screen of that size.
#include "export/ui/videoframe.h"

#include "imagefiles.h"

#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumetra;

namespace {

const QColor Top(230, 20, 20);      // red band along the top edge
const QColor Bottom(20, 20, 230);   // blue along the bottom
const QColor Left(230, 230, 20);    // yellow along the left
const QColor Right(20, 230, 230);   // cyan along the right
const QColor Middle(128, 128, 128);

// A photo with a coloured band along each edge, a tenth of its size deep:
// a frame shows the photo whole when it shows all four bands with black
// beyond them.
bool writeBandedJpeg(const QString &path, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Middle);
    QPainter p(&img);
    p.fillRect(0, 0, w / 10, h, Left);
    p.fillRect(w - w / 10, 0, w / 10, h, Right);
    p.fillRect(0, 0, w, h / 10, Top);
    p.fillRect(0, h - h / 10, w, h / 10, Bottom);
    p.end();
    return img.save(path, "JPEG", 90);
}

// The first and last index along a line of the frame where the colour is.
QPair<int, int> spanOf(const QImage &frame, QColor colour, bool vertical, int at)
{
    int first = -1, last = -1;
    const int n = vertical ? frame.height() : frame.width();
    for (int i = 0; i < n; ++i) {
        const QColor c = vertical ? frame.pixelColor(at, i) : frame.pixelColor(i, at);
        if (test::near(c, colour, 40)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return {first, last};
}

bool isBlack(const QImage &frame, int x, int y)
{
    return test::near(frame.pixelColor(x, y), Qt::black, 8);
}

} // namespace

class TestVideoFrame : public QObject {
    Q_OBJECT
private slots:
    void photoIsWhole_data();
    void photoIsWhole();
    void captionBarGrowsWithTheFrame_data();
    void captionBarGrowsWithTheFrame();

private:
    QTemporaryDir m_dir;
};

void TestVideoFrame::photoIsWhole_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("caption");
    QTest::newRow("4:3 phone photo, 1080p") << QSize(4000, 3000) << QSize(1920, 1080) << false;
    QTest::newRow("4:3 phone photo, 1080p, captioned") << QSize(4000, 3000) << QSize(1920, 1080) << true;
    QTest::newRow("3:2 camera photo, 720p") << QSize(3000, 2000) << QSize(1280, 720) << false;
    QTest::newRow("3:2 camera photo, 4K, captioned") << QSize(3000, 2000) << QSize(3840, 2160) << true;
    QTest::newRow("upright photo, upright frame") << QSize(3000, 4000) << QSize(1080, 1920) << true;
    QTest::newRow("wide photo, upright frame") << QSize(4000, 3000) << QSize(1080, 1920) << false;
    QTest::newRow("panorama, 1080p") << QSize(6000, 1500) << QSize(1920, 1080) << false;
}

void TestVideoFrame::photoIsWhole()
{
    QFETCH(QSize, photo);
    QFETCH(QSize, frame);
    QFETCH(bool, caption);
    const QString path = m_dir.filePath(QStringLiteral("banded-%1x%2.jpg").arg(photo.width()).arg(photo.height()));
    if (!QFileInfo::exists(path))
        QVERIFY(writeBandedJpeg(path, photo.width(), photo.height()));
    const TextList captions{caption ? QStringLiteral("Sunset") : QStringLiteral(" ")};
    const VideoSlide slide = readVideoSlide(path, captions, 0, true, frame);
    QVERIFY2(slide.image.ok, qPrintable(slide.image.error));
    QCOMPARE(slide.caption.visible, caption);
    const QImage out = drawVideoFrame(frame, slide, QPalette());
    const QSize area = slide.image.request.area;

    // Down the middle: black, the top band, ..., the bottom band, black, all
    // inside the image area; across the middle the same with the side bands.
    const auto [topFirst, topLast] = spanOf(out, Top, true, frame.width() / 2);
    const auto [bottomFirst, bottomLast] = spanOf(out, Bottom, true, frame.width() / 2);
    QVERIFY2(topFirst > 0 && bottomLast >= 0 && bottomLast < area.height() - 1,
             qPrintable(QStringLiteral("top %1, bottom %2, area %3").arg(topFirst).arg(bottomLast).arg(area.height())));
    QVERIFY(topFirst < bottomFirst);
    QVERIFY(isBlack(out, frame.width() / 2, topFirst - 1));
    QVERIFY(isBlack(out, frame.width() / 2, bottomLast + 1));
    const auto [leftFirst, leftLast] = spanOf(out, Left, false, area.height() / 2);
    const auto [rightFirst, rightLast] = spanOf(out, Right, false, area.height() / 2);
    QVERIFY2(leftFirst > 0 && rightLast >= 0 && rightLast < frame.width() - 1,
             qPrintable(QStringLiteral("left %1, right %2").arg(leftFirst).arg(rightLast)));
    QVERIFY(isBlack(out, leftFirst - 1, area.height() / 2));
    QVERIFY(isBlack(out, rightLast + 1, area.height() / 2));
    // The bands are as deep as the photo's tenth at the fitted size: the
    // picture is shrunk, not cut.
    const SlidePlacement &place = slide.image.place;
    QVERIFY(qAbs((topLast - topFirst + 1) - place.height / 10) <= 3);
    QVERIFY(qAbs((bottomLast - bottomFirst + 1) - place.height / 10) <= 3);
    QVERIFY(qAbs((rightLast - rightFirst + 1) - place.width / 10) <= 3);
}

void TestVideoFrame::captionBarGrowsWithTheFrame_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("barHeight");
    QTest::newRow("1280x720") << QSize(1280, 720) << 23;
    QTest::newRow("1920x1080") << QSize(1920, 1080) << 23;
    QTest::newRow("1080x1920, upright") << QSize(1080, 1920) << 23;
    QTest::newRow("2560x1440") << QSize(2560, 1440) << 29;
    QTest::newRow("3840x2160") << QSize(3840, 2160) << 46;
}

void TestVideoFrame::captionBarGrowsWithTheFrame()
{
    QFETCH(QSize, frame);
    QFETCH(int, barHeight);
    const QString path = m_dir.filePath(QStringLiteral("small.jpg"));
    QVERIFY(test::writeJpeg(path, 64, 48));
    const TextList captions{QStringLiteral("HHHH Sunset HHHH")};
    const VideoSlide slide = readVideoSlide(path, captions, 0, true, frame);
    QVERIFY(slide.caption.visible);
    // The image area leaves the bar its height.
    QCOMPARE(slide.image.request.area, QSize(frame.width(), frame.height() - barHeight));
    const QPalette palette;
    const QImage out = drawVideoFrame(frame, slide, palette);

    // The bar, found in the picture: from the bottom up, not black.
    const int x = frame.width() / 8;
    int top = frame.height();
    while (top > 0 && !isBlack(out, x, top - 1))
        --top;
    QCOMPARE(frame.height() - top, barHeight);

    // The text's ink: rows and columns of the bar (inside its bevels) that
    // hold the text's colour. Its height grows with the bar's.
    const QColor ink = palette.color(QPalette::WindowText);
    const int line = captionBarMetrics(usualDesktopScale(frame)).line;
    int inkTop = -1, inkBottom = -1, inkLeft = frame.width(), inkRight = -1;
    for (int y = top + 2 * line; y < frame.height() - 2 * line; ++y) {
        for (int xx = 2 * line; xx < frame.width() - 2 * line; ++xx) {
            if (test::near(out.pixelColor(xx, y), ink, 60)) {
                if (inkTop < 0)
                    inkTop = y;
                inkBottom = y;
                inkLeft = qMin(inkLeft, xx);
                inkRight = qMax(inkRight, xx);
            }
        }
    }
    QVERIFY(inkTop >= 0);
    // Capital letters stand about 0.7 of the text's pixel size high.
    const int textPixels = captionBarMetrics(usualDesktopScale(frame)).textPixels;
    const int inkHeight = inkBottom - inkTop + 1;
    QVERIFY2(inkHeight >= textPixels * 6 / 10 && inkHeight <= textPixels,
             qPrintable(QStringLiteral("ink %1 px for %2-pixel text").arg(inkHeight).arg(textPixels)));
    // Centred in the frame.
    QVERIFY(qAbs((inkLeft + inkRight) / 2 - frame.width() / 2) <= 2 * line + 1);
}

QTEST_MAIN(TestVideoFrame)
#include "tst_videoframe.moc"
