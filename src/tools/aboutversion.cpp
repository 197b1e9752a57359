// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/aboutversion.h"

namespace lumetra {

QString aboutVersionLine()
{
    return QStringLiteral("Version ") + programVersion();
}

} // namespace lumetra
