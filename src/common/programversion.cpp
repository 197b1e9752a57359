// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/programversion.h"

namespace lumetra {

QString programVersion()
{
    return QStringLiteral(LUMETRA_VERSION);
}

} // namespace lumetra
