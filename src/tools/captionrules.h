#pragma once
#include "document/textlist.h"

#include <QString>

namespace lumetra {

// The caption editor's rules.
namespace CaptionRules {

// The edit box takes at most this many typed characters.
constexpr int MaxTyped = 75;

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
