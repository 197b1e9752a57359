// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ioerror.h"

namespace lumetra {

IoError::IoError(int code)
    : IoError(code, QStringLiteral("I/O error %1").arg(code))
{
}

IoError::IoError(int code, const QString &text)
    : std::runtime_error(text.toStdString())
    , m_code(code)
{
}

QString appExceptionText(const QString &message)
{
    if (message == QLatin1String("I/O error 21"))
        return QStringLiteral("Drive not ready.  Be sure disk or media is inserted into drive.");
    return message;
}

} // namespace lumetra
