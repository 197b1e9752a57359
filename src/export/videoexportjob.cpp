// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/videoexportjob.h"

#include "document/showdocument.h"

#include <QCoreApplication>

namespace lumetra {

// The job takes its own copies of the document's lists and settings. It leaves slideParts and
// trackParts empty, so every slide and track is read whole from the path the document lists.
// Motion stays at its default of None.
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

FilePart VideoExportJob::slideBytes(int i) const
{
    // Any index at or past the end of slideParts, which is every index when slideParts is empty,
    // is read as the whole file that slides[i] names.
    return i < slideParts.size() ? slideParts.at(i) : FilePart::whole(slides.value(i));
}

FilePart VideoExportJob::trackBytes(int i) const
{
    // This follows the same rule as slideBytes: a track with no stored part is read whole from the
    // path in tracks[i].
    return i < trackParts.size() ? trackParts.at(i) : FilePart::whole(tracks.value(i));
}

namespace {

// The name part of a path or stored name: what follows its last '/'.
QString namePart(const QString &path)
{
    // With no '/' in the string, lastIndexOf gives -1, so mid(0) returns it whole. For example,
    // "pics/a.png" gives "a.png" and "a.png" stays "a.png". Only '/' splits the path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

QString VideoExportJob::slideName(int i) const
{
    // slides.value gives an empty name for an index past the list, rather than failing.
    return namePart(slides.value(i));
}

QString VideoExportJob::trackName(int i) const
{
    return namePart(tracks.value(i));
}

QString noVideoWriterText()
{
    return QCoreApplication::translate("VideoExport", "This copy of Lumetra cannot write video files.");
}

QString VideoExportResult::warningText() const
{
    // The warning has one sentence per kind of problem, in a fixed order, with one line each. A
    // count of exactly one takes the singular text, so the user reads "1 slide" and not "1
    // slides". With nothing to report, the list stays empty and so does the joined text.
    QStringList parts;
    if (!unreadableSlides.isEmpty()) {
        parts.append(unreadableSlides.size() == 1
                         ? QCoreApplication::translate("VideoExport", "1 slide cannot be read: the video shows \"Cannot read\" in its place.")
                         : QCoreApplication::translate("VideoExport", "%1 slides cannot be read: the video shows \"Cannot read\" in their place.")
                               .arg(unreadableSlides.size()));
    }
    // musicProblem already holds its own reason, which goes after the colon. Because warningText
    // says it in full, warningDetails does not repeat it.
    if (!musicProblem.isEmpty())
        parts.append(QCoreApplication::translate("VideoExport", "The music could not be rendered, so the video has no sound: %1.")
                         .arg(musicProblem));
    if (!unplayableTracks.isEmpty()) {
        parts.append(unplayableTracks.size() == 1
                         ? QCoreApplication::translate("VideoExport", "1 music track cannot be played: the video is silent for its time.")
                         : QCoreApplication::translate("VideoExport", "%1 music tracks cannot be played: the video is silent for their time.")
                               .arg(unplayableTracks.size()));
    }
    if (!soundlessTracks.isEmpty()) {
        parts.append(soundlessTracks.size() == 1
                         ? QCoreApplication::translate("VideoExport", "1 music track plays no sound: the video is silent for its time.")
                         : QCoreApplication::translate("VideoExport", "%1 music tracks play no sound: the video is silent for their time.")
                               .arg(soundlessTracks.size()));
    }
    return parts.join(QLatin1Char('\n'));
}

QString VideoExportResult::warningDetails() const
{
    // Each list of names goes under its own heading, with one name per line. The blocks are parted
    // by a blank line, and a kind with no names is left out.
    QStringList parts;
    if (!unreadableSlides.isEmpty())
        parts.append(QCoreApplication::translate("VideoExport", "Slides that cannot be read:\n%1")
                         .arg(unreadableSlides.join(QLatin1Char('\n'))));
    if (!unplayableTracks.isEmpty())
        parts.append(QCoreApplication::translate("VideoExport", "Music tracks that cannot be played:\n%1")
                         .arg(unplayableTracks.join(QLatin1Char('\n'))));
    if (!soundlessTracks.isEmpty())
        parts.append(QCoreApplication::translate("VideoExport", "Music tracks that play no sound:\n%1")
                         .arg(soundlessTracks.join(QLatin1Char('\n'))));
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace lumetra
