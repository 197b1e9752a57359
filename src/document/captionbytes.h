// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace lumetra {

// A show file keeps at most this many bytes of a caption, in UTF-8: 80 letters
// of English, 26 of Chinese or Japanese, 20 emoji.
constexpr int MaxCaptionBytes = 80;

// The bytes a caption takes in a show file (UTF-8). A lone surrogate, as
// typing a character of two halves leaves for a moment, counts as the four
// bytes its whole character will take.
int captionBytes(const QString &caption);

// Whether a show file keeps the caption whole. Every caption the program or
// lumetra-cjf takes from a person fits.
inline bool captionFits(const QString &caption)
{
    return captionBytes(caption) <= MaxCaptionBytes;
}

} // namespace lumetra
