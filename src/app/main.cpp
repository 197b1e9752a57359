#include "app/startup.h"
#include "app/ui/appwindows.h"
#include "app/ui/lumetraapplication.h"
#include "app/ui/mainwindow.h"
#include "platform/ui/qtprompter.h"

int main(int argc, char *argv[])
{
    lumetra::LumetraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumetra"));
    lumetra::QtPrompter prompter;
    lumetra::Prompter::install(&prompter);

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    lumetra::createWindows(lumetra::parseStartup(args));
    lumetra::fmMain->show();
    const int code = app.exec();
    lumetra::destroyWindows();
    return code;
}
