// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/lumetraapplication.h"

#include <exception>

namespace lumetra {

LumetraApplication::LumetraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool LumetraApplication::notify(QObject *receiver, QEvent *event)
{
    // Whatever a handler throws is caught and reported here; returning false tells Qt the event
    // went unhandled, and the loop goes on.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportException(QString::fromUtf8(e.what()));
    } catch (...) {
        reportException(tr("Unknown error."));
    }
    return false;
}

} // namespace lumetra
