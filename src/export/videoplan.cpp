// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/videoplan.h"

#include "document/paths.h"
#include "platform/musicrenderer.h"
#include "platform/midifile.h"
#include "platform/songdecoder.h"
#include "document/tracknames.h"
#include "show/musicfit.h"
#include "show/showsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {

// These keys keep the export dialog's choices under the "video/" group of QSettings. load reads
// back the same text forms that save writes.
const QString FormatKey = QStringLiteral("video/format");
const QString SizeKey = QStringLiteral("video/size");
const QString QualityKey = QStringLiteral("video/quality");
const QString EndWithMusicKey = QStringLiteral("video/endWithMusic");

QString formatName(VideoFormat format)
{
    return format == VideoFormat::WebM ? QStringLiteral("webm") : QStringLiteral("mp4");
}

} // namespace

// ---------------------------------------------------------------------------
// The user's choices

VideoSettings VideoSettings::load(const QSettings &settings)
{
    // Each choice keeps its default unless its stored text parses. The stored format is written
    // without its dot, so a '.' is put in front before videoFormatOf checks it as an extension. A
    // missing key gives just "." and keeps Mp4.
    VideoSettings s;
    if (const auto f = videoFormatOf(QLatin1Char('.') + settings.value(FormatKey).toString()))
        s.format = *f;
    if (const auto size = parseVideoSize(settings.value(SizeKey).toString()))
        s.size = *size;
    if (const auto q = parseVideoQuality(settings.value(QualityKey).toString()))
        s.quality = *q;
    s.endWithMusic = settings.value(EndWithMusicKey, false).toBool();
    return s;
}

void VideoSettings::save(QSettings &settings) const
{
    // save writes "mp4" or "webm", "1920x1080" and "low", "medium" or "high". These are exactly
    // the forms load accepts, so saving and then loading gives equal settings.
    settings.setValue(FormatKey, formatName(format));
    settings.setValue(SizeKey, videoSizeName(size));
    settings.setValue(QualityKey, videoQualityName(quality));
    settings.setValue(EndWithMusicKey, endWithMusic);
}

const QList<QSize> &videoFrameSizes()
{
    static const QList<QSize> sizes{{1280, 720}, {1920, 1080}, {3840, 2160}, {1080, 1920}};
    return sizes;
}

std::optional<QSize> parseVideoSize(const QString &text)
{
    // The pattern allows spaces around the numbers and up to five digits each. "1920 × 1080"
    // matches; "1920x1080p" and "1920,1080" do not.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,5})\\s*[xX×]\\s*(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    // A size that passes the pattern must still be even and within 64 to 7680 on both sides.
    // "1921x1080" fails on its odd width, and "9000x1000" fails on its width's bound.
    const auto fits = [](int n) { return n >= 64 && n <= 7680 && n % 2 == 0; };
    if (!fits(w) || !fits(h))
        return std::nullopt;
    return QSize(w, h);
}

QString videoSizeName(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

std::optional<VideoQuality> parseVideoQuality(const QString &text)
{
    // Letter case and surrounding spaces are ignored, so " High " gives High.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("low"))
        return VideoQuality::Low;
    if (t == QLatin1String("medium"))
        return VideoQuality::Medium;
    if (t == QLatin1String("high"))
        return VideoQuality::High;
    return std::nullopt;
}

std::optional<int> parseCrossfadeSeconds(const QString &text)
{
    // The pattern takes up to three digits with an optional point and up to six decimals, or a
    // leading point. "1.5", "2." and ".5" pass; "1,5", "-1" and "1e3" do not.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,3}(\\.\\d{0,6})?|\\.\\d{1,6})\\s*$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(seconds))
        return std::nullopt;
    // Zero returns before the range check, because 0 means no crossfade even though it lies below
    // the show's minimum.
    if (seconds == 0)
        return 0;
    // Within the show's bounds, to the millisecond.
    const int ms = int(std::lround(seconds * 1000));
    if (ms < std::lround(ShowSettings::MinCrossfade * 1000) || ms > std::lround(ShowSettings::MaxCrossfade * 1000))
        return std::nullopt;
    return ms;
}

QString videoQualityName(VideoQuality quality)
{
    // Medium, and any value outside the enum, reach the fall-back "medium" below.
    switch (quality) {
    case VideoQuality::Low:
        return QStringLiteral("low");
    case VideoQuality::Medium:
        break;
    case VideoQuality::High:
        return QStringLiteral("high");
    }
    return QStringLiteral("medium");
}

std::optional<VideoFormat> videoFormatOf(const QString &path)
{
    // The name is lower-cased before its ending is compared, so "Show.MP4" asks for Mp4.
    const QString name = localName(path).toLower();
    if (name.endsWith(QLatin1String(".mp4")))
        return VideoFormat::Mp4;
    if (name.endsWith(QLatin1String(".webm")))
        return VideoFormat::WebM;
    return std::nullopt;
}

QString videoExtension(VideoFormat format)
{
    return QLatin1Char('.') + formatName(format);
}

QString withVideoExtension(const QString &path, VideoFormat format)
{
    QString base = path;
    // Only a known video extension is cut off, by its own length. "a.mp4" with WebM becomes
    // "a.webm", while "a.avi" becomes "a.avi.webm".
    if (const auto now = videoFormatOf(path))
        base.chop(videoExtension(*now).size());
    return base + videoExtension(format);
}

QString defaultVideoTarget(const QString &showFile, const QString &videosFolder,
                           const QString &homeFolder, VideoFormat format)
{
    const QString name =
        (showFile.isEmpty() ? untitledShowName() : showDisplayName(showFile)) + videoExtension(format);
    QStringList folders;
    if (!showFile.isEmpty())
        folders.append(folderPart(showFile));
    folders.append(videosFolder);
    folders.append(homeFolder);
    // removeAll(QString()) drops every empty candidate, such as the show's folder when there is no
    // show file, or a videos folder that is not known.
    folders.removeAll(QString());
    // With no folder known at all, the bare file name is proposed.
    if (folders.isEmpty())
        return name;
    for (const QString &folder : std::as_const(folders)) {
        if (QFileInfo(folder).isDir())
            return AddSlash(folder) + name;
    }
    // When no candidate exists on disk, the first one is proposed all the same.
    return AddSlash(folders.first()) + name;
}

// ---------------------------------------------------------------------------
// The plan

ExportTrack exportTrack(const QString &path)
{
    return exportTrack(FilePart::whole(path));
}

ExportTrack exportTrack(const FilePart &bytes)
{
    ExportTrack t;
    t.path = bytes.path;
    const MidiFileCheck check = readMidiFile(bytes);
    // Only a fully read MIDI file counts as playable. A file that fails later than its header may
    // still keep its length, as the next lines show.
    t.playable = check.status == MidiFileStatus::Ok;
    // A track read far enough to know its length keeps that time, played or
    // silent; one that is missing or not MIDI has none.
    const bool timed = check.status != MidiFileStatus::Missing && check.status != MidiFileStatus::NotMidi
                       && check.status != MidiFileStatus::TooLarge && check.status != MidiFileStatus::BadHeader
                       && check.status != MidiFileStatus::BadMetaEvent;
    // A length that is not finite, or one from a status that stops before the length is known,
    // becomes 0. A negative length is raised to 0.
    t.seconds = timed && std::isfinite(check.info.seconds) ? std::max(0.0, check.info.seconds) : 0;
    return t;
}

ExportTrack exportSong(SongDecoder &decoder, const FilePart &bytes)
{
    ExportTrack t;
    t.path = bytes.path;
    t.song = true;
    // The length is known from the headers; the sound is there when its
    // first second decodes.
    const bool opened = decoder.open(bytes, VideoSampleRate);
    const double seconds = decoder.info().seconds;
    t.playable = opened && decoder.check();
    t.seconds = opened && std::isfinite(seconds) ? std::max(0.0, seconds) : 0;
    // The decoder is closed before returning, so the track keeps only what was read from it.
    decoder.close();
    return t;
}

qint64 trackTurnSamples(const ExportTrack &t)
{
    // A track that is neither playable nor timed has no turn, nor does a track with a length that
    // is not finite or is negative.
    if (!(t.playable || t.seconds > 0) || !std::isfinite(t.seconds) || t.seconds < 0)
        return 0;
    // The length is capped at 1e7 seconds so that llround stays in range. A MIDI file also gets
    // TrackRingOutMs of ring-out, while a song does not; a 60 s MIDI file lasts (60 +
    // TrackRingOutMs/1000) × 48000 samples.
    const double seconds = std::min(t.seconds, 1e7) + (t.song ? 0.0 : TrackRingOutMs / 1000.0);
    return std::llround(seconds * VideoSampleRate);
}

ExportTrack readExportTrack(const FilePart &bytes, const QString &name, const SongDecoderMaker &songs)
{
    const bool songNamed = isSongName(name);
    ExportTrack track;
    // A file is read as MIDI first unless its name ends like a song's.
    if (!songNamed)
        track = exportTrack(bytes);
    if (!track.playable && songs) {
        // songs() may give no decoder, in which case the MIDI result stands.
        if (std::unique_ptr<SongDecoder> decoder = songs()) {
            ExportTrack song = exportSong(*decoder, bytes);
            // A MIDI file the player refuses stays one, with its own time.
            if (song.playable || songNamed)
                track = std::move(song);
        }
    }
    // A song-named file with no usable decoder is marked as a song with playable false and 0
    // seconds. Its turn is therefore 0 and it adds nothing to the cycle.
    if (songNamed && !track.song) {
        track.path = bytes.path;
        track.song = true; // no decoder: no time either
    }
    return track;
}

double musicCycleSeconds(const QList<ExportTrack> &tracks)
{
    // The turns are summed in whole samples, just as planMusic adds them up, so this time matches
    // the planned music exactly.
    qint64 samples = 0;
    for (const ExportTrack &t : tracks)
        samples += trackTurnSamples(t);
    return double(samples) / VideoSampleRate;
}

double VideoPlan::motionSeconds(int slide) const
{
    // A slide's motion covers the ticks to the next slide's start, plus blendTicks while the next
    // slide fades in; the last slide gets no extra ticks. For example, slideSeconds 10 and
    // blendTicks 14 give 314 ticks, or about 10.47 s.
    const qint64 seen = slideStart(slide + 1) - slideStart(slide) + (slide + 1 < slides ? blendTicks : 0);
    return double(seen) / VideoFrameRate;
}

int VideoPlan::slideAt(qint64 tick) const
{
    // each is the number of ticks per slide; without slides or time, slide 0 is returned.
    const double each = slideSeconds * VideoFrameRate;
    if (slides <= 0 || each <= 0)
        return 0;
    // From the even share, then to the slide whose rounded start is at or
    // before the tick.
    int slide = int(std::clamp<qint64>(qint64(double(tick) / each), 0, slides - 1));
    while (slide > 0 && slideStart(slide) > tick)
        --slide;
    while (slide + 1 < slides && slideStart(slide + 1) <= tick)
        ++slide;
    return slide;
}

float VideoPlan::gainAt(qint64 sample) const
{
    // The fade lasts 2 × 48000 = 96000 samples. With samples 480000, the sample 432000 leaves
    // 48000 to go, which gives a gain of 0.5.
    const qint64 fade = qint64(VideoFadeOutSeconds) * VideoSampleRate;
    const qint64 left = samples - sample;
    if (left >= fade)
        return 1.0f;
    if (left <= 0)
        return 0.0f;
    return float(double(left) / double(fade));
}

namespace {

void planFrames(VideoPlan &plan, int crossfadeMs, const QList<bool> &moving)
{
    // The crossfade is converted to frame ticks, with at least 1: 500 ms gives 15 ticks. A fade of
    // 1 tick adds no blend frames and acts as a cut.
    const qint64 fadeTicks =
        crossfadeMs > 0 ? std::max<qint64>(1, std::llround(crossfadeMs * VideoFrameRate / 1000.0)) : 0;
    // The last tick of each fade shows the new slide whole, so 15 fade ticks give 14 mixed frames.
    // The fade is also cut to the first slide's length: a 1 s slide of 30 ticks under a 60-tick
    // fade gives a blendTicks of 29.
    if (fadeTicks > 1)
        plan.blendTicks = std::min(fadeTicks, plan.slideStart(1)) - 1;
    // A negative index, or one past the end of `moving`, counts as still.
    const auto moves = [&moving](int slide) { return slide >= 0 && moving.value(slide, false); };
    for (int slide = 0; slide < plan.slides; ++slide) {
        const qint64 start = plan.slideStart(slide);
        const qint64 end = plan.slideStart(slide + 1);
        qint64 tick = start;
        if (slide > 0 && fadeTicks > 1) {
            // The blend runs at the full frame rate and ends with the new
            // slide whole, within the slide's own time.
            const qint64 n = std::min(fadeTicks, end - start);
            for (qint64 k = 0; k + 1 < n; ++k) {
                PlannedFrame f;
                f.tick = start + k;
                f.ticks = 1;
                f.slide = slide;
                f.fromSlide = slide - 1;
                // With n = 15, mix climbs from 1/15 to 14/15. Only the first blend frame is key;
                // the slide's first whole frame is not.
                f.mix = float(double(k + 1) / double(n));
                f.key = k == 0;
                f.moving = moves(slide) || moves(slide - 1);
                plan.frames.append(f);
            }
            // Plain frames go on from the fade's last tick, where the new slide first shows whole.
            tick = start + n - 1;
        }
        while (tick < end) {
            PlannedFrame f;
            f.tick = tick;
            // A moving slide is drawn at every frame time.
            f.moving = moves(slide);
            // Each still frame lasts up to 30 ticks, cut at the slide's end. A 10 s slide with no
            // fade gets frames at ticks 0, 30, and so on up to 270.
            f.ticks = f.moving ? 1 : std::min<qint64>(StillRefreshTicks, end - tick);
            f.slide = slide;
            // Only a slide that starts without a blend has its first plain frame marked key.
            f.key = tick == start;
            plan.frames.append(f);
            tick += f.ticks;
        }
    }
}

void planMusic(VideoPlan &plan, const QList<ExportTrack> &tracks)
{
    QList<qint64> lengths;
    qint64 cycle = 0;
    for (int i = 0; i < tracks.size(); ++i) {
        const ExportTrack &t = tracks.at(i);
        const qint64 length = trackTurnSamples(t);
        // An unplayable track still keeps its length, as a silent piece.
        if (!t.playable)
            plan.unplayableTracks.append(i);
        lengths.append(length);
        cycle += length;
    }
    // With a cycle of 0, the file has no sound stream and no pieces, even when tracks are listed.
    if (cycle <= 0)
        return; // nothing to hear: no sound stream
    plan.audio = true;
    qint64 at = 0;
    // The tracks are taken in list order, starting again from the first after the last, and turns
    // of 0 are skipped. A cycle above 0 means some turn is positive, so `at` grows until the loop
    // ends. The last piece is cut at the video's end.
    for (int i = 0; at < plan.samples; i = (i + 1) % int(tracks.size())) {
        if (lengths.at(i) <= 0)
            continue;
        const qint64 length = std::min(lengths.at(i), plan.samples - at);
        plan.music.append({i, at, length, tracks.at(i).playable});
        at += length;
    }
}

} // namespace

VideoPlan planVideo(int slides, int delaySeconds, bool musicOn, const QList<ExportTrack> &tracks,
                    int crossfadeMs, const QList<bool> &moving, bool endWithMusic)
{
    VideoPlan plan;
    // A negative slide count becomes 0, and the delay is at least a second.
    plan.slides = std::max(0, slides);
    plan.delaySeconds = std::max(1, delaySeconds);
    plan.slideSeconds = plan.delaySeconds;
    if (endWithMusic && musicOn) {
        // The music's share replaces the delay only when slideSecondsToEndWithMusic gives one.
        if (const auto share = slideSecondsToEndWithMusic(musicCycleSeconds(tracks), plan.slides))
            plan.slideSeconds = *share;
    }
    plan.ticks = plan.slideStart(plan.slides);
    // With 30 frames and 48000 samples a second, samples are exactly 1600 per tick.
    plan.samples = plan.ticks * VideoSampleRate / VideoFrameRate;
    planFrames(plan, crossfadeMs, moving);
    // Music is planned only when it is on and the video has some length.
    if (musicOn && plan.samples > 0)
        planMusic(plan, tracks);
    return plan;
}

namespace {

// What the writer spends on each kind of frame, in bits per pixel of a
// 1920x1080 frame, as measured on shows of photographs
// (bench/bench_video_estimate: 640x360 to 4K, pictures of every detail).
struct FrameCosts {
    double slide;  // a slide's picture, once, however it arrives
    double repeat; // a still picture shown again (each second)
    double blend;  // a frame of a crossfade (of still or moving pictures)
    double moving; // a frame of a moving picture
    // How the bits grow with the frame's pixels (as pixels^growth): a
    // larger frame costs less per pixel, its changes from one frame to the
    // next still less, and VP9 shares more within a picture than H.264.
    double stillGrowth;
    double changeGrowth;
};

FrameCosts frameCosts(VideoFormat format, VideoQuality quality)
{
    if (format == VideoFormat::WebM) {
        switch (quality) {
        case VideoQuality::Low:
            return {0.116, 0.00035, 0.0131, 0.00135, 0.6, 0.6};
        case VideoQuality::Medium:
            return {0.177, 0.00044, 0.020, 0.0018, 0.6, 0.6};
        case VideoQuality::High:
            return {0.306, 0.0004, 0.0274, 0.0031, 0.6, 0.6};
        }
    }
    switch (quality) {
    case VideoQuality::Low:
        return {0.081, 0.00225, 0.0306, 0.0045, 0.85, 0.7};
    case VideoQuality::Medium:
        return {0.171, 0.0086, 0.048, 0.0086, 0.85, 0.7};
    case VideoQuality::High:
        return {0.47, 0.017, 0.089, 0.021, 0.85, 0.7};
    }
    // A quality outside the enum gets all-zero costs, so only the audio and container terms
    // remain.
    return {};
}

} // namespace

qint64 estimateVideoBytes(const VideoPlan &plan, const VideoSettings &settings)
{
    // The estimate adds up bits per pixel measured at 1920x1080 and scales them by
    // pixels^(growth−1). For 4K, the scale is 4 and 4^(0.85−1) ≈ 0.81, so each pixel costs less.
    const FrameCosts cost = frameCosts(settings.format, settings.quality);
    const double pixels = double(settings.size.width()) * settings.size.height();
    const double scale = pixels / (1920.0 * 1080.0);
    double still = plan.slides * cost.slide, change = 0;
    for (const PlannedFrame &f : plan.frames) {
        // A blend is counted before motion, so a crossfade of moving slides costs as a blend.
        if (f.fromSlide >= 0)
            change += cost.blend;
        else if (f.moving)
            change += cost.moving;
        else if (!f.key)
            still += cost.repeat;
    }
    double bytes = (still * std::pow(scale, cost.stillGrowth - 1) + change * std::pow(scale, cost.changeGrowth - 1))
                   * pixels / 8;
    if (plan.audio) {
        const int kbps = settings.quality == VideoQuality::Low ? 96
                         : settings.quality == VideoQuality::High ? 192 : 128;
        // The sound costs kbps × 1000 / 8 bytes for each second of the video.
        bytes += plan.seconds() * kbps * 1000 / 8;
    }
    bytes += 4096 + plan.frames.size() * 24.0; // the container's own tables and each frame's header
    return qint64(bytes);
}

// ---------------------------------------------------------------------------
// Texts

QString videoLengthText(double seconds)
{
    // The time is rounded to whole seconds, with negatives as 0. For example, 3729 s gives
    // "1:02:09" and 35 s gives "0:35".
    const qint64 s = std::max<qint64>(0, std::llround(seconds));
    const qint64 h = s / 3600, m = (s / 60) % 60, r = s % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(r, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(r, 2, 10, QLatin1Char('0'));
}

QString videoSizeEstimateText(qint64 bytes)
{
    // Sizes are in decimal megabytes. 1,500,000,000 bytes reads "About 1.5 GB", with the decimal
    // written in the user's locale.
    const double mb = double(bytes) / (1000.0 * 1000.0);
    if (mb < 1)
        return QCoreApplication::translate("VideoPlan", "Less than 1 MB");
    if (mb >= 1000)
        return QCoreApplication::translate("VideoPlan", "About %1 GB").arg(QLocale().toString(mb / 1000, 'f', 1));
    return QCoreApplication::translate("VideoPlan", "About %1 MB").arg(std::llround(mb));
}

QString exportSlideText(int slide, int slides)
{
    // slide counts from 0 but is shown from 1.
    return QCoreApplication::translate("VideoPlan", "Slide %1 of %2").arg(slide + 1).arg(slides);
}

QString exportTimeLeftText(double elapsedSeconds, double done)
{
    // No time is given until over 2% is done and a second has passed, nor once the job is done.
    if (done <= 0.02 || elapsedSeconds < 1 || done >= 1)
        return QString();
    // The time left assumes the rest goes at the pace so far: 30 s at a quarter done leaves 90 s.
    const double left = elapsedSeconds * (1 - done) / done;
    if (left < 60) {
        // Under a minute, the time is rounded up to a multiple of 5 seconds, so 12 s reads "About
        // 15 seconds left".
        const int s = std::max(1, int(std::ceil(left / 5) * 5));
        return QCoreApplication::translate("VideoPlan", "About %1 seconds left").arg(s);
    }
    // Minutes are rounded to the nearest: 89 s gives 1 and the singular text, and 90 s gives 2.
    const int m = int(std::llround(left / 60));
    return m == 1 ? QCoreApplication::translate("VideoPlan", "About 1 minute left")
                  : QCoreApplication::translate("VideoPlan", "About %1 minutes left").arg(m);
}

} // namespace lumetra
