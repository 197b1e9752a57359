// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/arrangerules.h"

#include "document/trim.h"

#include <QCoreApplication>

#include <limits>

namespace lumetra::ArrangeRules {

namespace {
int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    // -1 marks a character that is not a hexadecimal digit, which ends the parse.
    return -1;
}
} // namespace

std::optional<int> parsePosition(const QString &text)
{
    const QString t = trimLow(text);
    if (t.isEmpty())
        return std::nullopt;
    long long value = 0;
    // The "$" form takes no sign, and values above the int maximum fail, so "$1F" gives 31 while
    // "$80000000" gives nothing.
    if (t.at(0) == QLatin1Char('$')) {
        if (t.size() == 1)
            return std::nullopt;
        for (qsizetype i = 1; i < t.size(); ++i) {
            const int d = hexDigit(t.at(i).unicode());
            if (d < 0)
                return std::nullopt;
            value = value * 16 + d;
            if (value > std::numeric_limits<int>::max())
                return std::nullopt;
        }
        return int(value);
    }
    qsizetype i = 0;
    bool negative = false;
    if (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-')) {
        negative = t.at(0) == QLatin1Char('-');
        i = 1;
    }
    if (i == t.size())
        return std::nullopt;
    // A negative number may reach one past the int maximum, so "-2147483648" is accepted. Checking
    // after each digit keeps the long long from overflowing.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return int(negative ? -value : value);
}

// Wraps to the far end and not by modulo: with count 5, index 4 and delta +1 give 0, and index 0
// and delta -1 give 4. A count of 0 or less gives 0.
int stepIndex(int index, int delta, int count)
{
    if (count <= 0)
        return 0;
    int i = index + delta;
    if (i < 0)
        i = count - 1;
    else if (i > count - 1)
        i = 0;
    return i;
}

Result exchange(ShowDocument &doc, int arrangeIndex, const QString &typed)
{
    const std::optional<int> n = parsePosition(typed);
    if (!n)
        return {Outcome::NotNumber, arrangeIndex};
    // Positions are typed from 1, so "3" becomes index 2. The long long keeps the int minimum from
    // overflowing when 1 is subtracted.
    const long long a = static_cast<long long>(*n) - 1;
    const int count = doc.slideFiles.count();
    if (a < 0 || a > count - 1)
        return {Outcome::OutOfRange, arrangeIndex};
    const int target = int(a);
    if (target == arrangeIndex)
        return {Outcome::Same, arrangeIndex};
    doc.slideFiles.swap(target, arrangeIndex);
    // The captions are parallel to the slides; a list that came short from
    // elsewhere is exchanged only where both entries exist.
    if (target < doc.slideCaptions.count() && arrangeIndex < doc.slideCaptions.count())
        doc.slideCaptions.swap(target, arrangeIndex);
    // The displayed slide now stands at target, so that index is returned.
    return {Outcome::Exchanged, target};
}

QString countText(int count)
{
    return QCoreApplication::translate("Arrange", "of %1").arg(count);
}

} // namespace lumetra::ArrangeRules
