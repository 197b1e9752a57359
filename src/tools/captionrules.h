// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "document/textlist.h"

#include <QString>

namespace lumetra {

// The caption editor's rules.
namespace CaptionRules {

// The edit box takes at most this many typed characters.
constexpr int MaxTyped = 75;

// What the edit box holds at most: MaxTyped characters, and no more than the
// show file keeps whole (80 bytes in UTF-8: 80 letters of English, 26 of
// Chinese or Japanese, 20 emoji). Typing stops at whichever comes first.
struct Room {
    int characters = 0;
    int bytes = 0;
};
// The room of a box that holds text: the limits above, widened to text
// itself where it is longer (a caption read from a file is shown whole and
// stays whole until the user shortens it; what is removed is not given back).
Room roomFor(const QString &text);
// Whether the box may hold text.
bool fits(const QString &text, const Room &room);

// The slide whose caption the editor opens for a check-list item: the first
// slide whose full path contains the item's text anywhere, letter case
// counting. A substring test, so the slide ".../IMG1.jpg" answers for the item
// "1.jpg" when it comes first. -1 when none does (or the item is empty).
int findSlide(const TextList &slideFiles, const QString &itemText);

// "Caption for Slide #12" for slide index 11.
QString label(int editIndex);

// What the edit box shows for a stored caption: the stored text as it stands
// (leading blanks included), or nothing when it is blank.
QString boxText(const QString &stored);

// What closing the editor stores: the box's text trimmed (blank gives "").
QString storedText(const QString &boxText);

} // namespace CaptionRules

} // namespace lumetra
