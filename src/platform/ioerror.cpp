// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ioerror.h"

#include <QCoreApplication>

namespace lumetra {

IoError::IoError(int code)
    : IoError(code, QCoreApplication::translate("IoError", "I/O error %1").arg(code))
{
}

IoError::IoError(int code, const QString &text)
    : std::runtime_error(text.toStdString())
    , m_code(code)
{
}

QString appExceptionText(const QString &message)
{
    // Compares the message with the text IoError(21) carries in the current translation, so only
    // that exact message is replaced.
    if (message == QString::fromStdString(IoError(21).what()))
        return QCoreApplication::translate("IoError", "Drive not ready.  Be sure disk or media is inserted into drive.");
    return message;
}

} // namespace lumetra
