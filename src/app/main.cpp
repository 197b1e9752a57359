#include "platform/ui/qtprompter.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumetra"));
    lumetra::QtPrompter prompter;
    lumetra::Prompter::install(&prompter);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumetra - Untitled"));
    window.setCentralWidget(new QLabel(QStringLiteral("Lumetra")));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
