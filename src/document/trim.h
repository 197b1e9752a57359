// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace lumetra {

// The text without the characters of code 32 and below (blanks and control
// characters) at either end. Captions and typed numbers are trimmed this way;
// QString::trimmed() would keep control characters and drop other spaces.
QString trimLow(const QString &text);

} // namespace lumetra
