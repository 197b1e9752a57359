// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One export as the window or the command line asks for it: a copy of the
// show's slides, captions, tracks and options, so the export can run on a
// thread of its own while the document goes on changing; and what the
// export reports back.
#include "document/textlist.h"
#include "export/videoplan.h"
#include "platform/filepart.h"
#include "show/slidemotion.h"

#include <QString>
#include <QStringList>

namespace lumetra {

class ShowDocument;

struct VideoExportJob {
    QStringList slides;      // the slides' files (or names: see slideParts)
    TextList captions;       // as the show keeps them, by slide
    QStringList tracks;
    // Where the bytes of slide i and track i are when not in the file that
    // slides[i] and tracks[i] name: a show read where it lies in its .cjf
    // (the lists then hold the names stored in the show). Empty: each is a
    // file of its own.
    QList<FilePart> slideParts;
    QList<FilePart> trackParts;
    int delaySeconds = 10;
    bool musicOn = true;     // "&Enable Music Tracks"
    bool captionsOn = true;  // "&Show Slide Captions"
    int crossfadeMs = 0;     // the show's transition; 0 cuts
    Motion motion = Motion::None; // the slow pan and zoom across each slide
    VideoSettings settings;
    QString target;

    FilePart slideBytes(int i) const;
    FilePart trackBytes(int i) const;
    // How the export names a slide or track to the user, in the video and
    // in its warnings: by its file name in the show, never by the folder it
    // was read or unpacked from.
    QString slideName(int i) const;
    QString trackName(int i) const;
};

// The show as it stands, to go to `target`.
VideoExportJob videoExportJob(const ShowDocument &doc, bool captionsOn, int crossfadeMs,
                              const VideoSettings &settings, const QString &target);

struct VideoExportProgress {
    int slide = 0;    // from 0
    int slides = 0;
    double done = 0;  // 0 to 1
};

// What a copy of the program without a video writer says.
QString noVideoWriterText();

struct VideoExportResult {
    enum class Outcome { Written, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    QString error;                 // why it failed, for the user
    QStringList unreadableSlides;  // shown as "Cannot read: " frames (their names)
    QStringList unplayableTracks;  // kept silence for their time, or none (names)
    QStringList soundlessTracks;   // played, but rendered as nothing for their whole length (names)
    QString musicProblem;          // the music could not be rendered at all

    bool written() const { return outcome == Outcome::Written; }
    // What the user is told after a written video that is not all it should
    // be (unreadable slides, tracks refused or rendered as nothing), in short; empty when all went
    // well. warningDetails() lists the files.
    QString warningText() const;
    QString warningDetails() const;
};

} // namespace lumetra
