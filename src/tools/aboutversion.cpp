#include "tools/aboutversion.h"

namespace lumetra {

QString programVersion()
{
    return QStringLiteral(LUMETRA_VERSION);
}

QString aboutVersionLine()
{
    return QStringLiteral("Version ") + programVersion();
}

} // namespace lumetra
