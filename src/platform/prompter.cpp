// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/prompter.h"

#include <QCoreApplication>

namespace lumetra {

namespace {

// Passes every call to m_to, which it holds by reference: the prompter it came from must outlive
// it.
class ForwardingPrompter : public Prompter {
public:
    explicit ForwardingPrompter(Prompter &to) : m_to(to) {}
    Answer message(Kind kind, const QString &text, Buttons buttons) override
    {
        return m_to.message(kind, text, buttons);
    }
    Answer detailedMessage(Kind kind, const QString &text, const QString &details, Buttons buttons) override
    {
        return m_to.detailedMessage(kind, text, details, buttons);
    }
    QString openFile(const FileDialog &dialog) override { return m_to.openFile(dialog); }
    QString saveFile(const FileDialog &dialog) override { return m_to.saveFile(dialog); }
    // Asking it for a window asks the prompter it forwards to, so that one decides.
    std::unique_ptr<Prompter> forWindow(QObject *window) override { return m_to.forWindow(window); }

private:
    Prompter &m_to;
};

} // namespace

std::unique_ptr<Prompter> Prompter::forWindow(QObject *)
{
    return std::make_unique<ForwardingPrompter>(*this);
}

QString Prompter::caption(Kind kind)
{
    switch (kind) {
    // The plain caption is the program name, not translated.
    case Kind::Plain: return QStringLiteral("Lumetra");
    case Kind::Confirm: return QCoreApplication::translate("Prompter", "Confirm");
    case Kind::Error: return QCoreApplication::translate("Prompter", "Error");
    case Kind::Warning: return QCoreApplication::translate("Prompter", "Warning");
    case Kind::Information: return QCoreApplication::translate("Prompter", "Information");
    }
    return QString();
}

QString Prompter::shortenedName(const QString &name, int maxChars)
{
    if (name.size() <= maxChars)
        return name;
    // One character is left for the ellipsis: maxChars 60 keeps 29 + 1 + 30 = 60 characters.
    qsizetype head = maxChars / 2 - 1;
    qsizetype tail = maxChars / 2;
    // Never half a character of two halves.
    if (head > 0 && name.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && name.at(name.size() - tail).isLowSurrogate())
        --tail;
    return name.left(head) + QChar(0x2026) + name.right(tail);
}

// The default drops the details and shows text alone.
Prompter::Answer Prompter::detailedMessage(Kind kind, const QString &text, const QString &,
                                           Buttons buttons)
{
    return message(kind, text, buttons);
}

} // namespace lumetra
