// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace lumetra {

// The program's version, as `lumetra --version` prints it ("1.0.0"), set by
// the build from the project's version.
QString programVersion();

} // namespace lumetra
