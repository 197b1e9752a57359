#include "tools/aboutversion.h"

namespace lumetra {

QString aboutVersionLine()
{
    return QStringLiteral("Version ") + programVersion();
}

} // namespace lumetra
