#include "platform/prompter.h"

#include <QtGlobal>

namespace lumetra {

namespace {
Prompter *g_prompter = nullptr;
}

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

Prompter &Prompter::instance()
{
    Q_ASSERT_X(g_prompter, "Prompter::instance", "no prompter installed");
    return *g_prompter;
}

void Prompter::install(Prompter *prompter)
{
    g_prompter = prompter;
}

} // namespace lumetra
