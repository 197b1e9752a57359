#include "app/startup.h"
#include "app/ui/appwindows.h"
#include "app/ui/lumetraapplication.h"
#include "app/ui/mainwindow.h"
#include "platform/ui/qtprompter.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    lumetra::LumetraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumetra"));
    QApplication::setApplicationVersion(QStringLiteral(LUMETRA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("lumetra"));

    const lumetra::StartupRequest request = lumetra::parseStartup(QCoreApplication::arguments());
    if (request.help || request.version) {
        const QString text = request.help
                               ? request.helpText
                               : QCoreApplication::applicationName() + QLatin1Char(' ')
                                     + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }

    lumetra::QtPrompter prompter;
    int code = 0;
    {
        lumetra::AppWindows windows(prompter, request.options);
        windows.fmMain().show();
        code = app.exec();
    }
    return code;
}
