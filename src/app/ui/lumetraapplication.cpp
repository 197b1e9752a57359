#include "app/ui/lumetraapplication.h"

#include <cstdio>
#include <exception>

namespace lumetra {

namespace {
LumetraApplication::ExceptionHandler &handlerSlot()
{
    static LumetraApplication::ExceptionHandler h;
    return h;
}
} // namespace

LumetraApplication::LumetraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool LumetraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportException(QString::fromUtf8(e.what()));
    } catch (...) {
        reportException(QStringLiteral("Unknown error."));
    }
    return false;
}

void LumetraApplication::setExceptionHandler(ExceptionHandler handler)
{
    handlerSlot() = std::move(handler);
}

void LumetraApplication::reportException(const QString &message)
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
