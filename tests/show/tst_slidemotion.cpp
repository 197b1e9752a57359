// SPDX-License-Identifier: GPL-3.0-or-later
// The pan and zoom across a slide: what part of the picture each frame shows,
// over the picture shapes and the screens they are shown on.
#include "show/slidemotion.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using namespace lumetra;

namespace {

constexpr double Duration = 7000; // a slide's time in milliseconds
constexpr int Steps = 100;        // frames sampled across it

QSize roomOf(const QSize &area)
{
    return QSize(area.width() - ShowWidthAllowance, area.height() - ShowHeightMargin);
}

QRectF fittedRect(const QSize &picture, const QSize &area, bool autoSize = true)
{
    const SlidePlacement p = fitSlide(picture.width(), picture.height(), area.width(), area.height(), autoSize);
    return QRectF(p.left, p.top, p.width, p.height);
}

// How far apart two frames' sources are: the largest move of any edge.
double change(const MotionFrame &a, const MotionFrame &b)
{
    return std::max({std::abs(a.source.left() - b.source.left()), std::abs(a.source.right() - b.source.right()),
                     std::abs(a.source.top() - b.source.top()), std::abs(a.source.bottom() - b.source.bottom())});
}

// The factor from the picture's pixels to the screen's.
double scaleOf(const MotionFrame &f)
{
    return f.target.width() / f.source.width();
}

QString describe(const MotionFrame &f)
{
    return QStringLiteral("source %1,%2 %3x%4 -> target %5,%6 %7x%8")
        .arg(f.source.x())
        .arg(f.source.y())
        .arg(f.source.width())
        .arg(f.source.height())
        .arg(f.target.x())
        .arg(f.target.y())
        .arg(f.target.width())
        .arg(f.target.height());
}

QString sizeName(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

} // namespace

class TestSlideMotion : public QObject {
    Q_OBJECT
private slots:
    // Landscape, upright, square, panorama and tall pictures on a 16:9, a 4:3
    // and an upright screen, at either strength: which way each moves, and
    // what every frame of its time shows.
    void shapes_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("motion");
        QTest::addColumn<QString>("kind"); // "zoom", "across" or "down"

        const QSize wide(1920, 1080), classic(1024, 768), upright(1080, 1920);
        struct Case {
            QSize picture;
            QSize area;
            const char *kind;
        };
        const Case cases[] = {
            // 16:9: the room is 1897 x 1074. A 4:3 or 3:2 photo is too close
            // to the screen's shape to pan; an upright or square one is much
            // taller than the screen and travels down.
            {QSize(4000, 3000), wide, "zoom"},
            {QSize(6000, 4000), wide, "zoom"},
            {QSize(3000, 4000), wide, "down"},
            {QSize(3000, 3000), wide, "down"},
            {QSize(12000, 3000), wide, "across"},
            {QSize(1000, 4000), wide, "down"},
            // Either side of 1.4 times the room's shape.
            {QSize(2500, 1000), wide, "across"},
            {QSize(2400, 1000), wide, "zoom"},
            // 4:3: the room is 1001 x 762; a square photo zooms here.
            {QSize(4000, 3000), classic, "zoom"},
            {QSize(6000, 4000), classic, "zoom"},
            {QSize(3000, 4000), classic, "down"},
            {QSize(3000, 3000), classic, "zoom"},
            {QSize(12000, 3000), classic, "across"},
            {QSize(1000, 4000), classic, "down"},
            // Upright 1080 x 1920 (a phone): the room is 1057 x 1914. Landscape
            // and square photos travel across; an upright 3:4 one zooms.
            {QSize(4000, 3000), upright, "across"},
            {QSize(6000, 4000), upright, "across"},
            {QSize(3000, 4000), upright, "zoom"},
            {QSize(3000, 3000), upright, "across"},
            {QSize(12000, 3000), upright, "across"},
            {QSize(1000, 4000), upright, "down"},
            // A 1920 x 1080 screen with the caption bar showing.
            {QSize(4000, 3000), QSize(1920, 1057), "zoom"},
        };
        for (const Case &c : cases) {
            for (const Motion m : {Motion::Gentle, Motion::Strong}) {
                const QString name = QStringLiteral("%1 on %2 %3")
                                         .arg(sizeName(c.picture), sizeName(c.area), motionName(m));
                QTest::newRow(qPrintable(name)) << c.picture << c.area << int(m) << QString::fromLatin1(c.kind);
            }
        }
    }
    void shapes()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(int, motion);
        QFETCH(QString, kind);
        const double W = picture.width();
        const double H = picture.height();
        const QSize room = roomOf(area);
        const double zoom = Motion(motion) == Motion::Strong ? 1.25 : 1.10;

        for (int index = 0; index < 5; ++index) {
            const MotionSlide slide{picture, area, true, ShowHeightMargin, Motion(motion), index};
            const SlideMotion plan = planSlideMotion(slide);
            QVERIFY(plan.moves());
            QList<MotionFrame> frames;
            for (int i = 0; i <= Steps; ++i)
                frames << slideMotionFrame(slide, Duration * i / Steps, Duration);
            const MotionFrame &first = frames.first();
            const MotionFrame &last = frames.last();
            const MotionFrame &middle = frames.at(Steps / 2);
            const QSize decode = motionDecodeSize(slide);

            for (const MotionFrame &f : frames) {
                const QString what = QStringLiteral("slide %1: %2").arg(index).arg(describe(f));
                // The box on the screen stays where it is for the whole slide,
                // inside the room the fit fills.
                QVERIFY2(f.target == first.target && f.target == plan.target(), qPrintable(what));
                QVERIFY2(f.target.left() >= 0 && f.target.top() >= 0 && f.target.right() <= area.width()
                             && f.target.bottom() <= area.height(),
                         qPrintable(what));
                QVERIFY2(f.target.width() <= room.width() && f.target.height() <= room.height(), qPrintable(what));
                // Never anything outside the picture.
                QVERIFY2(f.source.width() > 0 && f.source.height() > 0, qPrintable(what));
                QVERIFY2(f.source.left() >= -1e-9 * W && f.source.top() >= -1e-9 * H
                             && f.source.right() <= W * (1 + 1e-12) && f.source.bottom() <= H * (1 + 1e-12),
                         qPrintable(what));
                // Proportions kept: the source's shape is the target's. A
                // pan's is exact; a zoom keeps the whole picture's, which the
                // fit draws into a box rounded down by 0.5 to 1.5 pixels each
                // way (as the still picture is drawn today).
                const double shape = f.source.width() / f.source.height();
                const double targetShape = f.target.width() / f.target.height();
                const double rounding = kind == QLatin1String("zoom")
                    ? targetShape * (1.5 / f.target.width() + 1.5 / f.target.height())
                    : 1e-12 * targetShape;
                QVERIFY2(std::abs(shape - targetShape) <= rounding, qPrintable(what));
                // Never more than twice the picture's own pixels, and the
                // decode size carries every frame's pixels.
                QVERIFY2(scaleOf(f) <= 2 + 1e-12, qPrintable(what));
                // (or, where the frame enlarges the picture, all its pixels).
                QVERIFY2(decode.width() * f.source.width() / W >= std::min(f.target.width(), f.source.width()) - 1e-6
                             && decode.height() * f.source.height() / H
                                 >= std::min(f.target.height(), f.source.height()) - 1e-6,
                         qPrintable(what + QStringLiteral(" decoded at ") + sizeName(decode)));
            }

            // The path eases in and out: over the first and the last hundredth
            // of the time it moves a small part of what an even pace would.
            const double total = change(first, last);
            QVERIFY(total > 0);
            QVERIFY2(change(frames.at(0), frames.at(1)) < 0.05 * total / Steps, qPrintable(describe(frames.at(1))));
            QVERIFY2(change(frames.at(Steps - 1), frames.at(Steps)) < 0.05 * total / Steps,
                     qPrintable(describe(frames.at(Steps - 1))));
            // No jolt on the way: every edge moves one way only, and no step
            // is much longer than the eased pace's fastest (1.5 times the mean).
            const auto edges = [](const MotionFrame &f) {
                return std::array<double, 4>{f.source.left(), f.source.top(), f.source.right(), f.source.bottom()};
            };
            for (int e = 0; e < 4; ++e) {
                const double way = edges(last)[e] - edges(first)[e];
                for (int i = 1; i <= Steps; ++i) {
                    const double step = edges(frames.at(i))[e] - edges(frames.at(i - 1))[e];
                    QVERIFY2(step * way >= 0, qPrintable(QStringLiteral("edge %1 turns at step %2").arg(e).arg(i)));
                    QVERIFY2(std::abs(step) <= 1.6 * std::abs(way) / Steps + 1e-9,
                             qPrintable(QStringLiteral("edge %1 jumps at step %2").arg(e).arg(i)));
                }
            }

            if (kind == QLatin1String("across")) {
                QCOMPARE(plan.kind(), SlideMotion::Kind::PanAcross);
                // Fills the room's height, shows the picture's whole height,
                // and travels from the left end to the right one: half way
                // across at half time.
                QCOMPARE(first.target.size(), QSizeF(room));
                QCOMPARE(first.source.top(), 0.0);
                QCOMPARE(first.source.height(), H);
                QCOMPARE(first.source.left(), 0.0);
                QVERIFY(std::abs(last.source.right() - W) < 1e-9 * W);
                QVERIFY(std::abs(middle.source.center().x() - W / 2) < 1e-9 * W);
                QVERIFY(first.source.width() < W / MotionPanRatio);
            } else if (kind == QLatin1String("down")) {
                QCOMPARE(plan.kind(), SlideMotion::Kind::PanDown);
                QCOMPARE(first.target.size(), QSizeF(room));
                QCOMPARE(first.source.left(), 0.0);
                QCOMPARE(first.source.width(), W);
                QCOMPARE(first.source.top(), 0.0);
                QVERIFY(std::abs(last.source.bottom() - H) < 1e-9 * H);
                QVERIFY(std::abs(middle.source.center().y() - H / 2) < 1e-9 * H);
                QVERIFY(first.source.height() < H / MotionPanRatio);
            } else {
                // Starts (zooming in) or ends (zooming out) on exactly the
                // picture the show fits today, and ends (or starts) at the
                // strength's zoom; half way in time is about half way in zoom.
                const bool in = index % 2 == 0;
                QCOMPARE(plan.kind(), in ? SlideMotion::Kind::ZoomIn : SlideMotion::Kind::ZoomOut);
                const MotionFrame &fitted = in ? first : last;
                const MotionFrame &zoomed = in ? last : first;
                QCOMPARE(fitted.source, QRectF(0, 0, W, H));
                QCOMPARE(fitted.target, fittedRect(picture, area));
                QVERIFY2(std::abs(scaleOf(zoomed) / scaleOf(fitted) - zoom) < 1e-9, qPrintable(describe(zoomed)));
                QVERIFY2(std::abs(scaleOf(middle) / scaleOf(fitted) - std::sqrt(zoom)) < 1e-9,
                         qPrintable(describe(middle)));
                // The decode a zoom needs is at most about 1.3 times the room.
                QVERIFY(decode.width() <= 1.3 * room.width() && decode.height() <= 1.3 * room.height());
            }
        }
    }

    // Slide by slide the zoom alternates in and out, towards the centre, then
    // points one third in from either side and edge; that point keeps its
    // place on the screen while the picture grows or shrinks around it.
    void alternation_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("in");
        QTest::addColumn<QPointF>("focus"); // as fractions of the picture
        QTest::newRow("slide 1") << 0 << true << QPointF(0.5, 0.5);
        QTest::newRow("slide 2") << 1 << false << QPointF(1.0 / 3, 0.5);
        QTest::newRow("slide 3") << 2 << true << QPointF(2.0 / 3, 0.5);
        QTest::newRow("slide 4") << 3 << false << QPointF(0.5, 1.0 / 3);
        QTest::newRow("slide 5") << 4 << true << QPointF(0.5, 2.0 / 3);
        QTest::newRow("slide 6") << 5 << false << QPointF(0.5, 0.5);
        QTest::newRow("slide 7") << 6 << true << QPointF(1.0 / 3, 0.5);
        QTest::newRow("slide 1000") << 999 << false << QPointF(0.5, 2.0 / 3);
    }
    void alternation()
    {
        QFETCH(int, index);
        QFETCH(bool, in);
        QFETCH(QPointF, focus);
        const QSize picture(4000, 3000);
        const MotionSlide slide{picture, QSize(1920, 1080), true, ShowHeightMargin, Motion::Gentle, index};
        const MotionFrame start = slideMotionFrame(slide, 0, Duration);
        const MotionFrame end = slideMotionFrame(slide, Duration, Duration);
        QCOMPARE(scaleOf(end) > scaleOf(start), in);

        // The next slide goes the other way.
        MotionSlide next = slide;
        next.index = index + 1;
        const bool nextIn = slideMotionFrame(next, Duration, Duration).source.width()
            < slideMotionFrame(next, 0, Duration).source.width();
        QCOMPARE(nextIn, !in);

        // Where the point lies in the zoomed view: it divides the source as it
        // divides the whole picture.
        const MotionFrame &zoomed = in ? end : start;
        const QRectF s = zoomed.source;
        const QPointF point(s.x() * picture.width() / (picture.width() - s.width()),
                            s.y() * picture.height() / (picture.height() - s.height()));
        QVERIFY2(std::abs(point.x() - focus.x() * picture.width()) < 1e-6
                     && std::abs(point.y() - focus.y() * picture.height()) < 1e-6,
                 qPrintable(describe(zoomed)));
        // It stays at one place on the screen in every frame.
        const auto onScreen = [&](const MotionFrame &f) {
            return QPointF(f.target.x() + (point.x() - f.source.x()) * f.target.width() / f.source.width(),
                           f.target.y() + (point.y() - f.source.y()) * f.target.height() / f.source.height());
        };
        const QPointF there = onScreen(start);
        for (int i = 1; i <= 10; ++i) {
            const QPointF p = onScreen(slideMotionFrame(slide, Duration * i / 10, Duration));
            // Within the pixel the fit rounds the target's size to.
            QVERIFY2(std::abs(p.x() - there.x()) < 1 && std::abs(p.y() - there.y()) < 1,
                     qPrintable(QStringLiteral("%1,%2 against %3,%4").arg(p.x()).arg(p.y()).arg(there.x()).arg(there.y())));
        }
    }

    // Small pictures: no frame shows more than twice the picture's pixels, so
    // a small panorama or upright photo travels less, or not at all.
    void smallPicture_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSizeF>("target");
        QTest::addColumn<double>("travel"); // in the picture's pixels
        // At twice its size it is 600 high (not the room's 1074) and 2000
        // wide: 1897 of it shows, so it travels 51.5 of its own pixels.
        QTest::newRow("1000x300 panorama") << QSize(1000, 300) << QSizeF(1897, 600) << 51.5;
        // Twice its size fits the room: it rests there, whole.
        QTest::newRow("600x200 panorama") << QSize(600, 200) << QSizeF(1200, 400) << 0.0;
        // 1200 wide, 1600 high: 1074 of it shows, 537 of its own 800 lines.
        QTest::newRow("600x800 upright") << QSize(600, 800) << QSizeF(1200, 1074) << 263.0;
        // A large panorama is not held back.
        QTest::newRow("12000x3000 panorama") << QSize(12000, 3000) << QSizeF(1897, 1074) << 12000 - 1897 * 3000 / 1074.0;
    }
    void smallPicture()
    {
        QFETCH(QSize, picture);
        QFETCH(QSizeF, target);
        QFETCH(double, travel);
        for (const Motion m : {Motion::Gentle, Motion::Strong}) {
            const MotionSlide slide{picture, QSize(1920, 1080), true, ShowHeightMargin, m, 0};
            const SlideMotion plan = planSlideMotion(slide);
            const MotionFrame start = plan.at(0, Duration);
            const MotionFrame end = plan.at(Duration, Duration);
            QCOMPARE(start.target.size(), target);
            QVERIFY2(std::abs(change(start, end) - travel) < 1e-6, qPrintable(describe(end)));
            QCOMPARE(plan.moves(), travel > 0);
            for (int i = 0; i <= 10; ++i) {
                const MotionFrame f = plan.at(Duration * i / 10, Duration);
                QVERIFY2(scaleOf(f) <= 2 + 1e-12, qPrintable(describe(f)));
                QVERIFY(QRectF(QPointF(0, 0), QSizeF(picture)).contains(f.source));
            }
            QVERIFY(plan.largestScale() <= 2 + 1e-12);
        }
    }

    // A photo smaller than the room zooms from its own size, to 110 % or 125 %.
    void smallPhotoZoom()
    {
        const MotionSlide slide{QSize(320, 240), QSize(1920, 1080), true, ShowHeightMargin, Motion::Strong, 0};
        const SlideMotion plan = planSlideMotion(slide);
        QCOMPARE(plan.target(), QRectF(800, 420, 320, 240));
        QCOMPARE(scaleOf(plan.at(0, Duration)), 1.0);
        QVERIFY(std::abs(plan.largestScale() - 1.25) < 1e-12);
        QCOMPARE(motionDecodeSize(slide), QSize(320, 240)); // never more than the picture
    }

    // No motion, fitting off, nothing to show: every frame is the picture as
    // the show fits it today, whatever the time.
    void stillFit_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("motion");
        QTest::addColumn<bool>("autoSize");
        const int none = int(Motion::None), gentle = int(Motion::Gentle), strong = int(Motion::Strong);
        QTest::newRow("none: 4000x3000") << QSize(4000, 3000) << QSize(1920, 1080) << none << true;
        QTest::newRow("none: panorama") << QSize(12000, 3000) << QSize(1920, 1080) << none << true;
        QTest::newRow("none: upright") << QSize(3000, 4000) << QSize(1920, 1080) << none << true;
        QTest::newRow("none: small") << QSize(320, 240) << QSize(1920, 1080) << none << true;
        QTest::newRow("fitting off: 4000x3000") << QSize(4000, 3000) << QSize(1920, 1080) << strong << false;
        QTest::newRow("fitting off: panorama") << QSize(12000, 3000) << QSize(1920, 1080) << gentle << false;
        QTest::newRow("fitting off: small") << QSize(320, 240) << QSize(1920, 1080) << strong << false;
        QTest::newRow("empty picture") << QSize(0, 0) << QSize(1920, 1080) << strong << true;
        QTest::newRow("no width") << QSize(0, 900) << QSize(1920, 1080) << strong << true;
        QTest::newRow("area smaller than margins") << QSize(100, 100) << QSize(10, 4) << strong << true;
        QTest::newRow("no area") << QSize(4000, 3000) << QSize(0, 0) << gentle << true;
    }
    void stillFit()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(int, motion);
        QFETCH(bool, autoSize);
        const MotionFrame fitted{QRectF(QPointF(0, 0), QSizeF(picture)), fittedRect(picture, area, autoSize)};
        for (int index = 0; index < 4; ++index) {
            const MotionSlide slide{picture, area, autoSize, ShowHeightMargin, Motion(motion), index};
            const SlideMotion plan = planSlideMotion(slide);
            QCOMPARE(plan.kind(), SlideMotion::Kind::Still);
            QVERIFY(!plan.moves());
            for (const double t : {0.0, Duration / 2, Duration, -100.0, 2 * Duration,
                                   std::numeric_limits<double>::quiet_NaN()}) {
                const MotionFrame f = plan.at(t, Duration);
                QVERIFY2(f == fitted, qPrintable(describe(f)));
            }
            const SlidePlacement p = fitSlide(picture.width(), picture.height(), area.width(), area.height(), autoSize);
            QCOMPARE(motionDecodeSize(slide), picture.isEmpty() ? QSize() : QSize(p.width, p.height));
        }
    }

    // Before the slide's time the first frame, after it the last: a slide
    // held on (automatic advance off) rests where its motion ended.
    void outsideTheSlidesTime()
    {
        const MotionSlide slide{QSize(12000, 3000), QSize(1920, 1080), true, ShowHeightMargin, Motion::Gentle, 3};
        const SlideMotion plan = planSlideMotion(slide);
        QCOMPARE(plan.at(-500, Duration), plan.at(0, Duration));
        QCOMPARE(plan.at(3 * Duration, Duration), plan.at(Duration, Duration));
        QCOMPARE(plan.at(std::numeric_limits<double>::quiet_NaN(), Duration), plan.at(0, Duration));
        QCOMPARE(plan.at(1000, 0), plan.at(0, Duration)); // a slide without time
        QVERIFY(plan.at(Duration, Duration) != plan.at(0, Duration));
    }

    // The size a moving slide is decoded at: its largest view, never more
    // than the picture.
    void decodeSize_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("motion");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("autoSize");
        QTest::addColumn<QSize>("size");
        const QSize wide(1920, 1080);
        // Still: the fitted size the show decodes at today.
        QTest::newRow("none") << QSize(4000, 3000) << wide << int(Motion::None) << 0 << true << QSize(1431, 1073);
        // 1431 x 1073 at 110 % and 125 %, rounded up; in or out alike.
        QTest::newRow("gentle in") << QSize(4000, 3000) << wide << int(Motion::Gentle) << 0 << true << QSize(1575, 1181);
        QTest::newRow("gentle out") << QSize(4000, 3000) << wide << int(Motion::Gentle) << 1 << true << QSize(1575, 1181);
        QTest::newRow("strong") << QSize(4000, 3000) << wide << int(Motion::Strong) << 1 << true << QSize(1789, 1342);
        // A pan decodes the whole picture at the room's height.
        QTest::newRow("panorama") << QSize(12000, 3000) << wide << int(Motion::Gentle) << 0 << true << QSize(4296, 1074);
        QTest::newRow("upright") << QSize(3000, 4000) << wide << int(Motion::Strong) << 0 << true << QSize(1897, 2530);
        QTest::newRow("small panorama") << QSize(1000, 300) << wide << int(Motion::Strong) << 0 << true << QSize(1000, 300);
        QTest::newRow("fitting off") << QSize(4000, 3000) << wide << int(Motion::Strong) << 0 << false << QSize(4000, 3000);
    }
    void decodeSize()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, area);
        QFETCH(int, motion);
        QFETCH(int, index);
        QFETCH(bool, autoSize);
        QTEST(motionDecodeSize({picture, area, autoSize, ShowHeightMargin, Motion(motion), index}), "size");
    }
};

QTEST_GUILESS_MAIN(TestSlideMotion)
#include "tst_slidemotion.moc"
