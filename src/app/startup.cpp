#include "app/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lumetra {

StartupOptions parseStartup(const QStringList &arguments)
{
    StartupOptions o;
    bool optionsEnded = false;
    for (const QString &a : arguments) {
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && a.startsWith(QLatin1String("--"))) {
            if (a == QLatin1String("--minimized"))
                o.windowState = StartupOptions::WindowState::Minimized;
            else if (a == QLatin1String("--maximized"))
                o.windowState = StartupOptions::WindowState::Maximized;
            continue;
        }
        if (o.showPath.isEmpty() && !a.isEmpty())
            o.showPath = a;
    }
    return o;
}

QString programFolder(const QString &executableFolder)
{
    QString dir = QDir::cleanPath(executableFolder);
    const QFileInfo fi(dir);
    if (fi.isDir() && fi.isWritable())
        return dir;
    QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        return dir;
    QDir().mkpath(data);
    return QDir::cleanPath(data);
}

} // namespace lumetra
