// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "document/showdocument.h"

#include <QString>
#include <optional>

namespace lumetra {

// The arrange dialog's rules: stepping through the slides and exchanging the
// displayed slide with the one at a typed position.
namespace ArrangeRules {

// A typed position as a 32-bit signed number: the text is trimmed (codes 0 to
// 32 at either end), then read as decimal digits with an optional leading "+"
// or "-", or as "$" followed by hexadecimal digits. Anything else, an empty
// text, or a value outside the 32-bit signed range gives nothing.
std::optional<int> parsePosition(const QString &text);

// "<<" and ">>": one slide back or on, wrapping at both ends.
int stepIndex(int index, int delta, int count);

enum class Outcome {
    NotNumber,  // the focus goes back to the box, which keeps the text
    OutOfRange, // the box goes back to the displayed slide's position
    Same,       // the displayed slide already stands there
    Exchanged,  // the displayed slide and the one at the position changed places
};

struct Result {
    Outcome outcome = Outcome::NotNumber;
    int index = 0; // the displayed slide's index afterwards
    bool operator==(const Result &) const = default;
};

// edPosExit: reads the typed text and, when it names another position
// between 1 and the slide count, exchanges the displayed slide (at
// arrangeIndex) with the slide there, in slideFiles and slideCaptions alike.
// Every other slide keeps its place.
Result exchange(ShowDocument &doc, int arrangeIndex, const QString &typed);

// lbPos2: "of 12".
QString countText(int count);

} // namespace ArrangeRules

} // namespace lumetra
