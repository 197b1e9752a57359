// lumetra-screenshots: pictures of the program for its AppStream metainfo,
// made from its real windows over a folder of drawn photos.
//   lumetra-screenshots OUTDIR
// Run by scripts/screenshots.sh under a virtual X display, so that the
// windows are drawn by the platform people use; writes OUTDIR/main-window.png,
// OUTDIR/show.png and OUTDIR/about.png.
#include "app/ui/appwindows.h"
#include "app/ui/mainwindow.h"
#include "browser/ui/imagebrowser.h"
#include "browser/ui/imagechecklist.h"
#include "show/ui/querymusicselect.h"
#include "show/ui/showwindow.h"
#include "testsupport.h"
#include "tools/ui/creditsbox.h"
#include "windowtest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace lumetra;

namespace {

// A landscape: a sky from `top` to `horizon`, a sun, and two ranges of hills.
bool drawPhoto(const QString &path, QColor top, QColor horizon, QColor near, QColor far,
               double sunX, double ridge)
{
    // Draws a 1600 by 1067 picture. The sky is a vertical gradient from `top` at the upper edge to
    // `horizon` at 70% of the height, and the horizon colour holds below that, which is the
    // gradient's default padding.
    const int w = 1600, h = 1067;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, top);
    sky.setColorAt(0.7, horizon);
    p.fillRect(img.rect(), sky);
    // The sun is a glow centred at `sunX` of the width and 30% of the height, with a radius of
    // 160, fading to fully transparent at its rim. For example, a `sunX` of 0.7 puts its centre at
    // x 1120, y 320.
    QRadialGradient glow(QPointF(w * sunX, h * 0.3), 160);
    glow.setColorAt(0, QColor(255, 245, 200, 230));
    glow.setColorAt(1, QColor(255, 245, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(w * sunX, h * 0.3), 160, 160);
    // Builds a closed path from the bottom-left corner along a ridge sampled every 20 pixels (81
    // points from x 0 to 1600) and back down at the right edge. The two sines sum to at most
    // ±0.85, so a range with an amplitude of 90 stays within about 77 pixels of base·h.
    const auto hills = [&](double base, double amplitude, double phase, QColor colour) {
        QPainterPath path(QPointF(0, h));
        for (int x = 0; x <= w; x += 20) {
            const double t = double(x) / w;
            // Example for the far range at x 0 with phase 1.0: sin(1.0)·0.6 + sin(2.0)·0.25 ≈
            // 0.732, and 0.732·90 ≈ 66, so the ridge starts at y ≈ 661.5 − 66 ≈ 596.
            path.lineTo(x, h * base - amplitude * (std::sin(t * 6.3 + phase) * 0.6
                                                   + std::sin(t * 13.1 + phase * 2) * 0.25));
        }
        path.lineTo(w, h);
        path.closeSubpath();
        p.setBrush(colour);
        p.drawPath(path);
    };
    // The far range is painted first, so the near one, lower in the picture, covers its foot.
    hills(0.62, 90 * ridge, 1.0, far);
    hills(0.78, 70 * ridge, 2.4, near);
    // The painter is ended before the save, so every stroke is in the image that gets written.
    p.end();
    return img.save(path, "JPEG", 88);
}

// Runs the event loop in slices of up to 20 ms until `done` is true or `ms` have passed. It
// returns nothing, so a caller cannot tell a met condition from a timeout.
void waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The condition is never true, so events always run for the full `ms`, which lets windows lay out
// and paint.
void settle(int ms)
{
    waitFor([] { return false; }, ms);
}

// Prints the outcome either way, so a failed picture shows in the script's output as well as in
// the exit code.
bool save(QWidget &window, const QString &path)
{
    const bool ok = window.grab().save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

// Exits with 2 on a wrong argument count, with 1 when a photo or toggle fails or any of the three
// pictures is not written, and with 0 otherwise.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumetra-screenshots OUTDIR\n");
        return 2;
    }
    // A relative OUTDIR is taken from the current folder. The result of mkpath is not checked, so
    // a failure shows up later when the saves fail.
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);

    test::WindowFolders dirs;
    struct Photo {
        const char *name;
        QColor top, horizon, near, far;
        double sunX, ridge;
        const char *caption;
    };
    const Photo photos[] = {
        {"Lake morning.jpg", {70, 130, 210}, {250, 215, 170}, {50, 110, 60}, {110, 150, 120}, 0.7, 1.0,
         "Morning at the lake"},
        {"Hills at noon.jpg", {40, 110, 220}, {180, 215, 245}, {70, 140, 60}, {120, 170, 110}, 0.4, 1.4,
         "The hills at noon"},
        {"Autumn ridge.jpg", {90, 120, 190}, {240, 200, 150}, {150, 90, 40}, {190, 140, 80}, 0.25, 1.2,
         "Autumn on the ridge"},
        {"Evening glow.jpg", {60, 50, 120}, {250, 150, 90}, {40, 50, 60}, {90, 80, 100}, 0.55, 0.9,
         "Evening glow"},
        {"Snow fields.jpg", {110, 160, 220}, {230, 240, 250}, {230, 235, 245}, {190, 200, 220}, 0.8, 0.8,
         "Snow fields"},
        {"Valley path.jpg", {80, 140, 220}, {210, 230, 240}, {60, 120, 50}, {100, 160, 90}, 0.15, 1.6,
         "The valley path"},
    };
    // Any photo that cannot be written ends the program before a window opens.
    for (const Photo &ph : photos)
        if (!drawPhoto(dirs.pics() + "/" + ph.name, ph.top, ph.horizon, ph.near, ph.far, ph.sunX,
                       ph.ridge))
            return 1;

    test::ScriptedPrompter prompter;
    AppWindows windows(prompter, dirs.startup());
    TfmMain &w = windows.fmMain();
    w.resize(1024, 768);
    w.show();
    w.Splitter3->dlb1Change();
    // `captioned` indexes slideCaptions from 0 upwards and stops at the list's count, so a shorter
    // list takes only the first captions, in photo order.
    int captioned = 0;
    for (const Photo &ph : photos)
        if (!test::userToggle(w, ph.name))
            return 1;
    for (const Photo &ph : photos)
        if (captioned < w.doc->slideCaptions.count())
            w.doc->slideCaptions.put(captioned++, QString::fromUtf8(ph.caption));
    // The preview of a ticked photo, as after a click on it.
    w.Splitter3->clb1->selectRow(1);
    w.Splitter3->clb1Click();
    settle(1500);
    // Each later save is written as `save(...) && ok` with the save first, so every picture is
    // still attempted after an earlier failure.
    bool ok = save(w, out + "/main-window.png");

    // The show, in its window, on its second slide.
    TfmQueryMusicSelect &advisory = windows.fmQueryMusicSelect();
    // Every 20 ms, clicks Continue on the advisory whenever it is visible, so the show starts
    // without anyone at the keyboard.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&advisory] {
        if (advisory.isVisible())
            advisory.btContinue->click();
    });
    poll.start(20);
    w.doc->setAdvance(false);
    TfmShow &show = windows.fmShow();
    // The trigger is queued and fires inside waitFor's event processing, where the poll timer also
    // runs. If the window does not appear within 5 s, the program grabs it anyway.
    QTimer::singleShot(0, [&w] { w.BeginSlideShow1->trigger(); });
    waitFor([&show] { return show.isVisible(); }, 5000);
    show.resize(1024, 768);
    settle(1500);
    ok = save(show, out + "/show.png") && ok;
    show.close();
    settle(300);

    // The about box, with its credits: it runs its own loop until closed, so
    // it is pictured and closed from a timer.
    bool pictured = false;
    // Polls every 50 ms for the credits box as the active modal widget. It stops at the first
    // match so the box is pictured only once, and it grabs the box 500 ms later, giving it time to
    // draw, before closing it.
    QTimer about;
    QObject::connect(&about, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->inherits("lumetra::TfmCreditsR"))
            return;
        about.stop();
        QTimer::singleShot(500, [&, box] {
            pictured = save(*box, out + "/about.png");
            box->close();
        });
    });
    about.start(50);
    w.About1->trigger();
    // `pictured` stays false if the box was never found or its picture could not be saved.
    ok = pictured && ok;
    return ok ? 0 : 1;
}
