// SPDX-License-Identifier: GPL-3.0-or-later
// The video export of a show of six 24-megapixel photographs, 5 s each, at
// 1920x1080 with a shipped track: wall time, the ratio to the video's length
// and the file's size; then, when the ffmpeg program is installed, the same
// job done the way its documentation teaches for slide shows, for
// comparison, and ffmpeg's own decoder run over Lumetra's file. The picture's
// quality is measured too (PSNR in the middle of each slide).
//
//   build/bench/bench_video_export [--quick] [--webm] [--quality low|medium|high]
//   (--quick: 6-megapixel photos; the comparison with ffmpeg is made for the
//   default, MP4 at medium quality, only)
#include "export/ui/videoexporter.h"
#include "export/ui/videoframe.h"
#include "platform/ffmpeg/ffmpegencoder.h"
#include "platform/fluid/offlinemusic.h"
#include "videoprobe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace lumetra;

namespace {

// Something like a photograph: a sky, hills, a sun, and grain.
QImage photoLike(int w, int h, int seed)
{
    // Draws a synthetic photograph from a seed, so the same seed always gives the same picture.
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, h);
    // Sky hues step 47 degrees per seed: seed 2 gives 94 at the top and 134 at the bottom.
    sky.setColorAt(0, QColor::fromHsv((seed * 47) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((seed * 47 + 40) % 360, 60, 255));
    p.fillRect(img.rect(), sky);
    // The seeded generator places the shapes and then the grain, so both repeat for a given seed.
    QRandomGenerator random(seed);
    p.setPen(Qt::NoPen);
    // Forty ellipses with centres in the lower half, each w/20 plus less than w/6 wide, half as
    // tall.
    for (int i = 0; i < 40; ++i) {
        p.setBrush(QColor::fromHsv(random.bounded(360), 80 + random.bounded(150), 60 + random.bounded(180)));
        const int r = w / 20 + random.bounded(w / 6);
        p.drawEllipse(QPoint(random.bounded(w), h / 2 + random.bounded(h / 2)), r, r / 2);
    }
    p.end();
    // Grain: each pixel gets the same offset in -8..8 on all three channels, clamped to 0..255, so
    // it compresses like a real photograph rather than a flat picture.
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(random.bounded(17)) - 8;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return img;
}

// Renders the track's first `seconds` as the export does, into a WAV file.
bool writeWav(const QString &path, const QString &track, double seconds)
{
    OfflineMusic music(VideoSampleRate);
    if (!music.start(track))
        return false;
    // Truncated to whole sample frames; the buffers are rendered in one call.
    const int frames = int(seconds * VideoSampleRate);
    std::vector<float> l(static_cast<size_t>(frames)), r(static_cast<size_t>(frames));
    music.render(l.data(), r.data(), frames);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const auto u32 = [&f](quint32 v) { f.write(reinterpret_cast<const char *>(&v), 4); };
    const auto u16 = [&f](quint16 v) { f.write(reinterpret_cast<const char *>(&v), 2); };
    f.write("RIFF");
    // RIFF size is the 36 header bytes after it plus the data, 4 bytes per frame (two 16-bit
    // channels).
    u32(36 + quint32(frames) * 4);
    f.write("WAVEfmt ");
    // fmt chunk: 16 bytes, PCM (1), 2 channels, the rate, byte rate rate x 4, block align 4, 16
    // bits.
    u32(16); u16(1); u16(2); u32(VideoSampleRate); u32(VideoSampleRate * 4); u16(4); u16(16);
    f.write("data");
    u32(quint32(frames) * 4);
    for (int i = 0; i < frames; ++i) {
        // Samples are clamped to [-1, 1] before scaling to 32767, so loud peaks cannot wrap
        // around.
        u16(quint16(qint16(qBound(-1.0f, l[size_t(i)], 1.0f) * 32767)));
        u16(quint16(qint16(qBound(-1.0f, r[size_t(i)], 1.0f) * 32767)));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    // --quick makes 3000x2000 (6 MP) photos, otherwise 6000x4000 (24 MP).
    const QSize photo = quick ? QSize(3000, 2000) : QSize(6000, 4000);
    QTemporaryDir dir;
    std::printf("making 6 photographs of %dx%d...\n", photo.width(), photo.height());
    VideoExportJob job;
    for (int i = 1; i <= 6; ++i) {
        const QString path = dir.filePath(QStringLiteral("s%1.jpg").arg(i));
        photoLike(photo.width(), photo.height(), i).save(path, "JPEG", 90);
        job.slides.append(path);
        job.captions.append(QStringLiteral(" "));
    }
    // Takes the first .mid file in LUMETRA_TRACKS; with none the track is empty and music is off.
    const QStringList tracks = QDir(QStringLiteral(LUMETRA_TRACKS)).entryList({QStringLiteral("*.mid")});
    const QString track = tracks.isEmpty() ? QString() : QStringLiteral(LUMETRA_TRACKS "/") + tracks.first();
    job.tracks = {track};
    job.delaySeconds = 5;
    job.musicOn = !track.isEmpty();
    job.settings.size = QSize(1920, 1080);
    const QStringList args = app.arguments();
    // Index 0 is the program, so q > 0 means the flag was given and must have a value after it. A
    // bad value ends with status 2; without the flag the job's default quality stays.
    const int q = int(args.indexOf(QStringLiteral("--quality")));
    if (q > 0 && q + 1 < args.size()) {
        const std::optional<VideoQuality> quality = parseVideoQuality(args.at(q + 1));
        if (!quality) {
            std::printf("--quality: low, medium or high\n");
            return 2;
        }
        job.settings.quality = *quality;
    }
    job.settings.format = args.contains(QStringLiteral("--webm")) ? VideoFormat::WebM : VideoFormat::Mp4;
    job.target = dir.filePath(QStringLiteral("lumetra") + videoExtension(job.settings.format));
    // The ffmpeg comparison runs only for MP4 at medium quality, the settings its command line
    // below mirrors.
    const bool asDocumented = job.settings.format == VideoFormat::Mp4 && job.settings.quality == VideoQuality::Medium;

    const VideoExporter exporter({[] { return std::make_unique<FfmpegEncoder>(); },
                                  [] { return std::make_unique<OfflineMusic>(VideoSampleRate); }, {}});
    std::atomic_bool cancel{false};
    QElapsedTimer clock;
    clock.start();
    const VideoExportResult r = exporter.run(job, cancel);
    // The ratio to real time assumes the 30 s show: six slides of 5 s.
    const double ours = clock.elapsed() / 1000.0;
    if (!r.written()) {
        std::printf("export failed: %s\n", qPrintable(r.error));
        return 1;
    }
    const qint64 ourSize = QFileInfo(job.target).size();
    std::printf("lumetra: 30 s of 1920x1080 %s, %s quality, with %s in %.2f s (%.1f times real time), %lld bytes\n",
                qPrintable(videoExtension(job.settings.format).mid(1)), qPrintable(videoQualityName(job.settings.quality)),
                qPrintable(QFileInfo(track).fileName()), ours, 30.0 / ours, ourSize);
    QList<ExportTrack> planned;
    if (job.musicOn)
        planned.append(exportTrack(track));
    const qint64 estimate = estimateVideoBytes(planVideo(int(job.slides.size()), job.delaySeconds, job.musicOn, planned),
                                               job.settings);
    std::printf("the export dialog's estimate: %lld bytes (the file is %.2f of it)\n", estimate,
                double(ourSize) / double(estimate));

    // The picture's quality: the middle of each slide against the frame as
    // drawn before encoding.
    const test::ProbedVideo probed = test::probeVideo(job.target);
    // worst starts high so the first slide lowers it. A slide with no decoded frame scores 0 dB;
    // if probing fails the loop is skipped and the means print 0.
    double worst = 1000, sum = 0;
    for (int slide = 0; slide < job.slides.size() && probed.ok; ++slide) {
        // Mid-slide time: slide 2 is sampled at 2 x 5 + 2.5 = 12.5 s.
        const test::ProbedFrame *f = probed.frameAt(slide * job.delaySeconds + job.delaySeconds / 2.0);
        // The reference is drawn the way the exporter draws it, so the PSNR measures only the
        // encoding's loss.
        const QImage drawn = drawVideoFrame(
            job.settings.size,
            readVideoSlide(job.slides.at(slide), job.captions, slide, job.captionsOn, job.settings.size),
            QPalette());
        const double db = f ? test::psnr(f->image, drawn) : 0;
        worst = std::min(worst, db);
        sum += db;
    }
    std::printf("picture quality, mid-slide PSNR against the drawn frame: mean %.1f dB, worst %.1f dB\n",
                sum / job.slides.size(), worst);

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (!asDocumented)
        return 0;
    if (ffmpeg.isEmpty()) {
        std::printf("ffmpeg is not installed: no comparison\n");
        return 0;
    }
    QProcess check;
    // Decodes to the null muxer; with -v error, any text means ffmpeg found a fault in the stream.
    check.start(ffmpeg, {"-v", "error", "-i", job.target, "-f", "null", "-"});
    check.waitForFinished(-1);
    const QByteArray said = check.readAllStandardError() + check.readAllStandardOutput();
    std::printf("ffmpeg -v error -i lumetra.mp4 -f null -: %s\n",
                said.isEmpty() ? "no message" : said.constData());

    const QString wav = dir.filePath(QStringLiteral("music.wav"));
    // The comparison goes on after printing a note.
    if (!writeWav(wav, track, 30))
        std::printf("(the music could not be rendered for ffmpeg)\n");
    const QString out = dir.filePath(QStringLiteral("ffmpeg.mp4"));
    QProcess doc;
    doc.setWorkingDirectory(dir.path());
    clock.restart();
    // -framerate 1/5 shows each of s1..s6.jpg (found in the working directory) for 5 s. Each photo
    // is scaled to fit and padded into 1920x1080, resampled to 30 fps, and -shortest ends the file
    // with the shorter stream.
    doc.start(ffmpeg, {"-v", "error", "-y", "-framerate", "1/5", "-i", "s%d.jpg", "-i", wav, "-vf",
                       "scale=1920:1080:force_original_aspect_ratio=decrease,pad=1920:1080:(ow-iw)/2:(oh-ih)/2,fps=30,format=yuv420p",
                       "-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-c:a", "aac", "-shortest", out});
    doc.waitForFinished(-1);
    const double theirs = clock.elapsed() / 1000.0;
    const qint64 theirSize = QFileInfo(out).size();
    std::printf("ffmpeg, as documented: %.2f s (%.1f times real time), %lld bytes\n", theirs, 30.0 / theirs, theirSize);
    // Ratios below 1 mean Lumetra's export was faster or its file smaller.
    std::printf("lumetra / ffmpeg: time %.2f, size %.2f\n", ours / theirs, double(ourSize) / double(theirSize));
    return 0;
}
