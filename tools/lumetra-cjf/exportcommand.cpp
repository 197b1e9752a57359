// SPDX-License-Identifier: GPL-3.0-or-later
// lumetra-cjf export: writes a show as a video file with its music, through
// the program's own exporter (File, Export Video): the same frames, the same
// music, the same rules for the target.
#include "commandline.h"
#include "readfailure.h"

#include "document/showdocument.h"
#include "export/ui/videoexporter.h"
#include "export/videoexportjob.h"
#include "export/videoplan.h"
#include "platform/decodebudget.h"
#include "platform/ffmpeg/ffmpegencoder.h"
#include "platform/ffmpeg/ffmpegsongdecoder.h"
#include "platform/fluid/offlinemusic.h"
#include "platform/ui/jpegloader.h"
#include "show/showsettings.h"
#include "showfile/cjfreader.h"

#include <QElapsedTimer>
#include <QSettings>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace lumetra::cjftool {

namespace {

std::atomic_bool cancelled{false};
static_assert(std::atomic_bool::is_always_lock_free);

void cancelOnSignal(int)
{
    cancelled = true;
}

// Ctrl+C (or a termination request) ends the export between two frames,
// so that nothing is left behind; a second one ends the program at once.
class CancelOnSignals {
public:
    CancelOnSignals()
    {
        struct sigaction sa {};
        sa.sa_handler = cancelOnSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        for (int i = 0; i < 3; ++i)
            ::sigaction(kSignals[i], &sa, &m_old[i]);
    }
    ~CancelOnSignals()
    {
        for (int i = 0; i < 3; ++i)
            ::sigaction(kSignals[i], &m_old[i], nullptr);
    }
    CancelOnSignals(const CancelOnSignals &) = delete;
    CancelOnSignals &operator=(const CancelOnSignals &) = delete;

private:
    static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction m_old[3] {};
};

// The progress as one line on a terminal, rewritten in place; nothing when
// standard error is not a terminal (a log, a pipe).
class ProgressLine {
public:
    ProgressLine()
        : m_terminal(::isatty(STDERR_FILENO) == 1)
    {
        m_clock.start();
    }
    void show(const VideoExportProgress &p)
    {
        if (!m_terminal)
            return;
        QString line = exportSlideText(p.slide, p.slides)
            + QStringLiteral("  %1%").arg(int(p.done * 100));
        const QString left = exportTimeLeftText(m_clock.elapsed() / 1000.0, p.done);
        if (!left.isEmpty())
            line += QStringLiteral("  ") + left;
        if (line == m_last)
            return;
        // Spaces over what is left of a longer line before.
        const QString padded = line.leftJustified(m_last.size());
        m_last = line;
        std::fputs((QLatin1Char('\r') + padded).toUtf8().constData(), stderr);
        std::fflush(stderr);
    }
    // Ends the line, so that what follows starts on a line of its own.
    void end()
    {
        if (!m_last.isEmpty())
            std::fputs("\n", stderr);
        m_last.clear();
    }

private:
    const bool m_terminal;
    QElapsedTimer m_clock;
    QString m_last;
};

void warnEachLine(const QString &text)
{
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        fail(Ok, QStringLiteral("warning: ") + line);
}

} // namespace

int exportCommand(const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption size(QStringLiteral("size"), QString(), QStringLiteral("WxH"));
    const QCommandLineOption quality(QStringLiteral("quality"), QString(), QStringLiteral("QUALITY"));
    const QCommandLineOption motion(QStringLiteral("motion"), QString(), QStringLiteral("MOTION"));
    const QCommandLineOption crossfade(QStringLiteral("crossfade"), QString(), QStringLiteral("SECONDS"));
    parser.addOption(size);
    parser.addOption(quality);
    parser.addOption(motion);
    parser.addOption(crossfade);
    if (const std::optional<int> answered = parseCommand(parser, args))
        return *answered;
    const QStringList rest = parser.positionalArguments();
    if (rest.size() != 2)
        return usage(QStringLiteral("export takes SHOW.cjf and OUT.mp4 or OUT.webm"));
    const QString show = rest.at(0);
    const QString target = rest.at(1);

    // The choices the dialog offers, from the command line; the dialog's
    // defaults for what is not given.
    VideoSettings settings;
    const std::optional<VideoFormat> format = videoFormatOf(target);
    if (!format)
        return usage(target + QStringLiteral(": the video's name must end in .mp4 or .webm"));
    settings.format = *format;
    if (parser.isSet(size)) {
        const std::optional<QSize> s = parseVideoSize(parser.value(size));
        if (!s)
            return usage(QStringLiteral("--size takes WIDTHxHEIGHT, even numbers from 64 to 7680 (1920x1080), not ")
                         + parser.value(size));
        settings.size = *s;
    }
    if (parser.isSet(quality)) {
        const std::optional<VideoQuality> q = parseVideoQuality(parser.value(quality));
        if (!q)
            return usage(QStringLiteral("--quality takes low, medium or high, not ") + parser.value(quality));
        settings.quality = *q;
    }
    // The motion and the transition the user chose for the show, unless
    // the command line says otherwise, so a script gets the same video on
    // any machine.
    const ShowSettings chosen = ShowSettings::load(*userSettings());
    Motion motionChosen = chosen.motion;
    if (parser.isSet(motion)) {
        const std::optional<Motion> m = motionFromName(parser.value(motion));
        if (!m)
            return usage(QStringLiteral("--motion takes none, gentle or strong, not ") + parser.value(motion));
        motionChosen = *m;
    }
    int crossfadeMs = chosen.transitionMilliseconds();
    if (parser.isSet(crossfade)) {
        const std::optional<int> ms = parseCrossfadeSeconds(parser.value(crossfade));
        if (!ms)
            return usage(QStringLiteral("--crossfade takes 0 (none) or seconds from 0.3 to 2 (0.7), not ")
                         + parser.value(crossfade));
        crossfadeMs = *ms;
    }

    // The show as Open reads it, its delay and music flag from its header,
    // but nothing unpacked: each slide and track is read straight from its
    // place in the show's file.
    const QString why = notAFileReason(show);
    if (!why.isEmpty())
        return fail(Failed, show + QStringLiteral(": ") + why);
    CjfShowInPlace stored;
    CjfReadReport report;
    if (!ReadCjfInPlace(show, stored, &report))
        return readFailure(show, report.message, report.error);
    ShowDocument doc;
    doc.slideFiles.setItems(stored.slideNames);
    doc.trackFiles.setItems(stored.trackNames);
    doc.slideCaptions = stored.slideCaptions;
    doc.setDelay(stored.header.delaySeconds);
    doc.setMusicEnabled(stored.header.musicEnabled != 0);
    for (const CjfShortEntry &e : report.shortEntries)
        fail(Ok, QStringLiteral("warning: %1: the file ends early; %2 came out short (%3 of %4 bytes)")
                     .arg(show, e.name).arg(e.written).arg(e.expected));

    // Captions as the show shows them by default.
    VideoExportJob job = videoExportJob(doc, true, crossfadeMs, settings, target);
    job.motion = motionChosen;
    job.slideParts = stored.slideParts;
    job.trackParts = stored.trackParts;

    JpegLoader::useDecodeBudget(DecodeBudget::forThisMachine());
    // Songs are read where they lie in the show, as its MIDI tracks are.
    const VideoExporter exporter({[] { return std::make_unique<FfmpegEncoder>(); },
                                  [] { return std::make_unique<OfflineMusic>(VideoSampleRate); },
                                  [] { return std::make_unique<FfmpegSongDecoder>(); }});
    ProgressLine progress;
    VideoExportResult r;
    {
        const CancelOnSignals interrupts;
        r = exporter.run(job, cancelled, [&progress](const VideoExportProgress &p) { progress.show(p); });
    }
    progress.end();
    switch (r.outcome) {
    case VideoExportResult::Outcome::Cancelled:
        return fail(Failed, QStringLiteral("export cancelled; nothing was written to ") + target);
    case VideoExportResult::Outcome::Failed:
        return fail(Failed, r.error);
    case VideoExportResult::Outcome::Written:
        break;
    }
    warnEachLine(r.warningText());
    warnEachLine(r.warningDetails());
    return Ok;
}

} // namespace lumetra::cjftool
