// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/captionrules.h"

#include "document/slidelookup.h"
#include "document/trim.h"
#include "document/captionbytes.h"

#include <QCoreApplication>

namespace lumetra::CaptionRules {

int findSlide(const TextList &slideFiles, const QString &itemText)
{
    // The viewer finds a slide's caption by the same rule.
    return slideIndexContaining(slideFiles, itemText);
}

Room roomFor(const QString &text)
{
    // The room is never below the defaults. Example: a stored caption of 90 characters gets room
    // for 90 characters.
    return Room{qMax(MaxTyped, int(text.size())),
                qMax(MaxCaptionBytes, captionBytes(text))};
}

bool fits(const QString &text, const Room &room)
{
    // Both the character and the byte limit must hold.
    return text.size() <= room.characters && captionBytes(text) <= room.bytes;
}

QString label(int editIndex)
{
    // Shown counting from 1.
    return QCoreApplication::translate("CaptionDialog", "Caption for Slide #%1").arg(editIndex + 1);
}

QString boxText(const QString &stored)
{
    // A blank caption shows as an empty box.
    return trimLow(stored).isEmpty() ? QString() : stored;
}

QString storedText(const QString &boxText)
{
    return trimLow(boxText);
}

} // namespace lumetra::CaptionRules
