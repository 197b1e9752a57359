// SPDX-License-Identifier: GPL-3.0-or-later
// What the video writer spends on a show of photographs, against the export
// dialog's estimate: real exports of generated photo-like shows (see
// tests/platform/ffmpeg/photofixture.h) at each frame size, quality and
// format, still and with a crossfade. The estimate's constants
// (src/export/videoplan.cpp) are fitted to these figures; run it again when
// the writer's settings change.
//
//   build/bench/bench_video_estimate [--quick] [--mp4|--webm] [--detail KIND] [--size WxH]...
//
// One line per export: format, frame size, quality, the photos' detail, the
// show (slides x seconds, crossfade), the file's bytes, the estimate and
// their ratio. --quick: 1280x720 and 1920x1080 only.
#include "export/ui/videoexporter.h"
#include "platform/ffmpeg/ffmpegencoder.h"

#include "photofixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>

using namespace lumetra;
using test::PhotoDetail;

namespace {

// Gives the lower-case name of each detail kind. It is used both for the "detail" column and to
// match the --detail argument, so the names must stay as typed on the command line; "?" is only
// reached for a value outside the three kinds.
const char *detailName(PhotoDetail d)
{
    switch (d) {
    case PhotoDetail::Smooth:
        return "smooth";
    case PhotoDetail::Natural:
        return "natural";
    case PhotoDetail::Busy:
        return "busy";
    }
    return "?";
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the exporter's drawing runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QList<QSize> sizes;
    // The bound i + 1 < size means a --size always has a following value. Every valid --size is
    // kept, in order, and a value parseVideoSize rejects is dropped without a message.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--size")) {
            if (const auto s = parseVideoSize(args.at(i + 1)))
                sizes.append(*s);
        }
    }
    // With no usable --size, --quick picks two sizes and otherwise six are run, including a
    // portrait 1080x1920 and 3840x2160.
    if (sizes.isEmpty()) {
        sizes = args.contains(QStringLiteral("--quick"))
                    ? QList<QSize>{{1280, 720}, {1920, 1080}}
                    : QList<QSize>{{320, 180}, {640, 360}, {1280, 720}, {1920, 1080}, {1080, 1920}, {3840, 2160}};
    }
    QList<VideoFormat> formats{VideoFormat::Mp4, VideoFormat::WebM};
    if (args.contains(QStringLiteral("--mp4")))
        formats = {VideoFormat::Mp4};
    // Checked after --mp4, so when both flags are given only WebM is exported.
    if (args.contains(QStringLiteral("--webm")))
        formats = {VideoFormat::WebM};

    // --detail smooth|natural|busy: only the photos of that kind.
    QString onlyDetail;
    // A trailing --detail yields an empty value and so all kinds. A word matching no kind skips
    // every export, and only the header line is printed.
    if (const qsizetype at = args.indexOf(QStringLiteral("--detail")); at >= 0)
        onlyDetail = args.value(at + 1);

    QTemporaryDir dir;
    // The same count sizes each job's slide and caption lists and the planVideo call, so the
    // estimate describes the show that is exported.
    constexpr int Slides = 4;
    QHash<int, QStringList> photos;
    // Twelve 2400x1600 JPEGs are made once, four per detail kind, with seeds 1 to 4 so the slides
    // of a kind differ. They are keyed by int(detail) because the hash is keyed by int.
    for (const PhotoDetail detail : {PhotoDetail::Smooth, PhotoDetail::Natural, PhotoDetail::Busy}) {
        for (int i = 0; i < Slides; ++i) {
            const QString path = dir.filePath(QStringLiteral("%1-%2.jpg").arg(detailName(detail)).arg(i));
            test::photoLike(2400, 1600, i + 1, detail).save(path, "JPEG", 90);
            photos[int(detail)].append(path);
        }
    }
    // Only the encoder factory is given; every job here has music off.
    const VideoExporter exporter({[] { return std::make_unique<FfmpegEncoder>(); }, {}, {}});
    std::atomic_bool cancel{false};
    std::printf("format\tsize\tquality\tdetail\tshow\tbytes\testimate\tfile/estimate\n");
    struct Show {
        int delay;
        int fadeMs;
        Motion motion;
    };
    // Every combination is exported: with the defaults that is 2 formats x 6 sizes x 3 qualities x
    // 3 details x 4 shows, 432 exports.
    for (const VideoFormat format : formats) {
        for (const QSize &size : sizes) {
            for (const VideoQuality quality : {VideoQuality::Low, VideoQuality::Medium, VideoQuality::High}) {
                for (const PhotoDetail detail : {PhotoDetail::Smooth, PhotoDetail::Natural, PhotoDetail::Busy}) {
                    if (!onlyDetail.isEmpty() && onlyDetail != QLatin1String(detailName(detail)))
                        continue;
                    // Four shows: 5 s per slide still, 20 s still, 5 s with a 1 s crossfade, and
                    // the crossfade with gentle motion.
                    for (const Show show : {Show{5, 0, Motion::None}, Show{20, 0, Motion::None}, Show{5, 1000, Motion::None},
                                             Show{5, 1000, Motion::Gentle}}) {
                        VideoExportJob job;
                        job.slides = photos.value(int(detail));
                        for (int i = 0; i < Slides; ++i)
                            job.captions.append(QStringLiteral(" "));
                        job.musicOn = false;
                        job.delaySeconds = show.delay;
                        job.crossfadeMs = show.fadeMs;
                        job.motion = show.motion;
                        job.settings.format = format;
                        job.settings.size = size;
                        job.settings.quality = quality;
                        // One target per format, overwritten by each export, so its size is read
                        // right after the run.
                        job.target = dir.filePath(QStringLiteral("out") + videoExtension(format));
                        const VideoExportResult r = exporter.run(job, cancel);
                        // The first failed export ends the run with status 1.
                        if (!r.written()) {
                            std::printf("export failed: %s\n", qPrintable(r.error));
                            return 1;
                        }
                        const qint64 bytes = QFileInfo(job.target).size();
                        // The estimate uses the job's own parameters: no music, no tracks, and
                        // each slide's motion flag set when the show moves.
                        const qint64 estimate =
                            estimateVideoBytes(planVideo(Slides, show.delay, false, {}, show.fadeMs,
                                                         QList<bool>(Slides, show.motion != Motion::None)),
                                               job.settings);
                        // The last column is bytes over estimate: a 1,200,000-byte file against an
                        // estimate of 1,000,000 prints 1.20.
                        std::printf("%s\t%s\t%s\t%s\t%dx%ds fade %d %s\t%lld\t%lld\t%.2f\n",
                                    qPrintable(videoExtension(format).mid(1)), qPrintable(videoSizeName(size)),
                                    qPrintable(videoQualityName(quality)), detailName(detail), Slides, show.delay,
                                    show.fadeMs, qPrintable(motionName(show.motion)), bytes, estimate, double(bytes) / double(estimate));
                        // Flushed so each line shows as soon as its export ends, even when output
                        // is piped.
                        std::fflush(stdout);
                    }
                }
            }
        }
    }
    return 0;
}
