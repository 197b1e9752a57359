// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/aboutversion.h"

#include <QCoreApplication>

namespace lumetra {

QString aboutVersionLine()
{
    // The translatable "Version %1", filled with programVersion().
    return QCoreApplication::translate("About", "Version %1").arg(programVersion());
}

} // namespace lumetra
