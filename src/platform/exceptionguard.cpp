// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/exceptionguard.h"

#include <cstdio>

namespace lumetra {

namespace {
ExceptionHandler &handlerSlot()
{
    static ExceptionHandler h;
    return h;
}
} // namespace

void setExceptionHandler(ExceptionHandler handler)
{
    handlerSlot() = std::move(handler);
}

void reportException(const QString &message)
{
    // A failure while reporting must not escape either.
    try {
        if (handlerSlot()) {
            handlerSlot()(message);
            return;
        }
    } catch (...) {
    }
    std::fprintf(stderr, "Lumetra: %s\n", message.toLocal8Bit().constData());
}

} // namespace lumetra
