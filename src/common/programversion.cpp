#include "common/programversion.h"

namespace lumetra {

QString programVersion()
{
    return QStringLiteral(LUMETRA_VERSION);
}

} // namespace lumetra
