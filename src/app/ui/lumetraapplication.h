// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/exceptionguard.h"

#include <QApplication>

namespace lumetra {

// The application object. Exceptions must never cross Qt's event loop: every
// event goes through notify(), which catches what a handler lets escape and
// hands its message to the application-wide handler (reportException). The
// handler that threw ends there; the program goes on.
class LumetraApplication : public QApplication {
    Q_OBJECT
public:
    LumetraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace lumetra
