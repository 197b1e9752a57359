#include "platform/prompter.h"

namespace lumetra {

QString Prompter::caption(Kind kind)
{
    switch (kind) {
    case Kind::Plain: return QStringLiteral("Lumetra");
    case Kind::Confirm: return QStringLiteral("Confirm");
    case Kind::Error: return QStringLiteral("Error");
    case Kind::Warning: return QStringLiteral("Warning");
    case Kind::Information: return QStringLiteral("Information");
    }
    return QString();
}

} // namespace lumetra
