#pragma once
#include <QApplication>
#include <functional>

namespace lumetra {

// The application object. Exceptions must never cross Qt's event loop: every
// event goes through notify(), which catches what a handler lets escape and
// hands its message to the application-wide handler (the main window's
// AppException). The handler that threw ends there; the program goes on.
class LumetraApplication : public QApplication {
    Q_OBJECT
public:
    LumetraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    using ExceptionHandler = std::function<void(const QString &message)>;
    static void setExceptionHandler(ExceptionHandler handler);
    // Hands a message to the installed handler (or stderr when none is).
    static void reportException(const QString &message);
};

// Runs a handler body; an exception it lets escape goes to the
// application-wide handler instead of further up the stack.
template <typename F>
void guarded(F &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        LumetraApplication::reportException(QString::fromUtf8(e.what()));
    } catch (...) {
        LumetraApplication::reportException(QStringLiteral("Unknown error."));
    }
}

} // namespace lumetra
