// SPDX-License-Identifier: GPL-3.0-or-later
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

Prompter::Answer Prompter::detailedMessage(Kind kind, const QString &text, const QString &,
                                           Buttons buttons)
{
    return message(kind, text, buttons);
}

} // namespace lumetra
