// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "document/textlist.h"

#include <QString>

namespace lumetra {

// The slide of a listed image, as the caption editor and the viewer find it:
// the first entry of slideFiles, from index 0 upwards, whose whole path holds
// the file name anywhere, letter case counting. An earlier slide whose path
// merely contains the name (".../IMG1.jpg" for "1.jpg") is the one found.
// -1 when none does, or when the name is empty.
int slideIndexContaining(const TextList &slideFiles, const QString &fileName);

// The text without its leading and trailing characters of codes 0 to 32
// (blanks and control characters), as captions are trimmed.
QString trimCaption(const QString &text);

// A caption counts only when its trimmed form is not empty: " " (the mark of
// a new slide) and "" both mean no caption.
bool isCaption(const QString &caption);

// The caption stored for a slide (as stored, untrimmed), or an empty text when
// the index has no caption entry or the entry is blank.
QString slideCaption(const TextList &slideCaptions, int index);

} // namespace lumetra
