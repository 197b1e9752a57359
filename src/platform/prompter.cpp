// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prompter.h"

#include <QCoreApplication>

namespace lumetra {

QString Prompter::caption(Kind kind)
{
    switch (kind) {
    case Kind::Plain: return QStringLiteral("Lumetra");
    case Kind::Confirm: return QCoreApplication::translate("Prompter", "Confirm");
    case Kind::Error: return QCoreApplication::translate("Prompter", "Error");
    case Kind::Warning: return QCoreApplication::translate("Prompter", "Warning");
    case Kind::Information: return QCoreApplication::translate("Prompter", "Information");
    }
    return QString();
}

Prompter::Answer Prompter::detailedMessage(Kind kind, const QString &text, const QString &,
                                           Buttons buttons)
{
    return message(kind, text, buttons);
}

} // namespace lumetra
