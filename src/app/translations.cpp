// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace lumetra {

namespace {

// Loads prefix_<language> (or a shorter fallback: de_DE, then de) from the
// folder and installs it; the file loaded, or empty.
QString install(const QString &prefix, const QString &language, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(prefix + QLatin1Char('_') + language, folder)) {
        delete translator;
        return QString();
    }
    QCoreApplication::installTranslator(translator);
    return translator->filePath();
}

} // namespace

QString translationsFolder(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/translations");
}

InstalledTranslations installTranslations(const QString &dataFolder, const QLocale &locale)
{
    InstalledTranslations done;
    for (QString language : locale.uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        const QLocale named(language);
        if (language == QLatin1String("C") || named.language() == QLocale::English
            || named.language() == QLocale::C)
            break; // the program's own language
        done.program = install(QStringLiteral("lumetra"), language, translationsFolder(dataFolder));
        if (done.program.isEmpty())
            continue;
        // Qt's catalogue of the language the program's catalogue is in.
        const QString loaded = QFileInfo(done.program).completeBaseName().mid(int(qstrlen("lumetra_")));
        done.qt = install(QStringLiteral("qtbase"), loaded,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        break;
    }
    return done;
}

} // namespace lumetra
