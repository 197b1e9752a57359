// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fitting the slides to the music: the delay that makes a show last about as
// long as its music (Options, Fit Slides to Music), and the slide time that
// ends a video with its last song.
#include <QString>

#include <optional>

namespace lumetra {

// A music length as the user reads it: "0:05", "2:10", "1:02:09", to the
// nearest second.
QString musicLengthText(double seconds);

struct MusicFit {
    bool fits = false;
    // The delay, 5 to 45 seconds, whose show is nearest the music's length:
    // the one to set when it fits. When it does not, the end of the range
    // the music lies beyond (5 or 45); 0 without slides or music.
    int delaySeconds = 0;
    // Why it does not fit, for a message; empty when it fits.
    QString text;
};

// The delay that makes `slides` slides last about as long as `musicSeconds`
// of music: the whole number of seconds nearest to the music's length
// divided by the slides (a half rounds up), so the show is at most half a
// second per slide longer or shorter than the music.
//
// Only delays of 5 to 45 seconds are offered. When the nearest delay lies
// outside them, it does not fit, and the text says why, naming the music's
// length and what the slides need at the end of the range that is nearest:
//   "The music lasts 2:10; 40 slides need at least 3:20 at 5 seconds each."
//   "The music lasts 4:10; 3 slides last at most 2:15 at 45 seconds each."
// The show's delay is then left as it is: a show far shorter or longer than
// its music is not what the user asked for, and the text gives the figures
// for choosing what to change (fewer slides or more music, or the other way
// round). A show without
// slides, or music of no length (unknown, zero, not a number), does not fit
// either, with a text of its own.
MusicFit fitDelayToMusic(double musicSeconds, int slides);

// The seconds each slide of a video lasts so that the video ends with its
// music: the music's length divided by the slides, fractions allowed, never
// under a second (the video then outlasts a very short piece of music).
// nullopt without slides or without music of a length.
std::optional<double> slideSecondsToEndWithMusic(double musicSeconds, int slides);

} // namespace lumetra
