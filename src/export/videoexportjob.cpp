#include "export/videoexportjob.h"

#include "document/showdocument.h"

namespace lumetra {

VideoExportJob videoExportJob(const ShowDocument &doc, bool captionsOn, int crossfadeMs,
                              const VideoSettings &settings, const QString &target)
{
    VideoExportJob job;
    job.slides = doc.slideFiles.items();
    job.captions = doc.slideCaptions;
    job.tracks = doc.trackFiles.items();
    job.delaySeconds = doc.delay();
    job.musicOn = doc.musicEnabled();
    job.captionsOn = captionsOn;
    job.crossfadeMs = crossfadeMs;
    job.settings = settings;
    job.target = target;
    return job;
}

QString VideoExportResult::warningText() const
{
    QStringList parts;
    if (!unreadableSlides.isEmpty()) {
        parts.append(QStringLiteral("These slides cannot be read; the video shows \"Cannot read\" in their place:\n")
                     + unreadableSlides.join(QLatin1Char('\n')));
    }
    if (!musicProblem.isEmpty())
        parts.append(QStringLiteral("The music could not be rendered, so the video has no sound:\n")
                     + musicProblem);
    if (!unplayableTracks.isEmpty()) {
        parts.append(QStringLiteral("These music tracks cannot be played; the video is silent for their time:\n")
                     + unplayableTracks.join(QLatin1Char('\n')));
    }
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace lumetra
