// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exceptions must never cross Qt's event loop. Handlers run their bodies
// through guarded(); what escapes goes to one application-wide handler (the
// main window's AppException), or to standard error while none is installed.
// Widget-free, so that panels, dialogs and the application object share it.
#include <QCoreApplication>
#include <QString>
#include <functional>

namespace lumetra {

using ExceptionHandler = std::function<void(const QString &message)>;
void setExceptionHandler(ExceptionHandler handler);
// Hands a message to the installed handler (or stderr when none is).
void reportException(const QString &message);

// Runs a handler body; an exception it lets escape goes to the
// application-wide handler instead of further up the stack.
template <typename F>
void guarded(F &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        reportException(QString::fromUtf8(e.what()));
    } catch (...) {
        reportException(QCoreApplication::translate("ExceptionGuard", "Unknown error."));
    }
}

} // namespace lumetra
