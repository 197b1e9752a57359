// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/programversion.h"

#include <QString>

namespace lumetra {

// The about box's version line: "Version 1.0.0".
QString aboutVersionLine();

} // namespace lumetra
