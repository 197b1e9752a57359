// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/trim.h"

namespace lumetra {

QString trimLow(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    // This loop stops at begin, so an all-blank text such as " \t " shrinks to an empty string
    // without the two ends crossing.
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace lumetra
