// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <stdexcept>

namespace lumetra {

// An input/output failure that a handler lets escape to the application-wide
// handler. Its message is "I/O error " and the number unless a text is given.
class IoError : public std::runtime_error {
public:
    static constexpr int DriveNotReady = 21;

    explicit IoError(int code);
    IoError(int code, const QString &text);
    int code() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int m_code;
};

// The text AppException shows for an exception's message: "I/O error 21"
// exactly becomes the drive-not-ready advice, everything else is shown as is.
QString appExceptionText(const QString &message);

} // namespace lumetra
