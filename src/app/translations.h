// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QLocale>
#include <QString>

namespace lumetra {

// The folder of the program's catalogues (lumetra_<language>.qm) inside its
// data folder.
QString translationsFolder(const QString &dataFolder);

// The catalogues installed for a language.
struct InstalledTranslations {
    QString program; // the program's own catalogue; empty: the program speaks English
    QString qt;      // Qt's catalogue for its standard dialogs and buttons (qtbase_<language>.qm)
};

// Installs into the running application the catalogue of the first of the
// locale's languages (QLocale::system() honours LANGUAGE, LC_ALL, LC_MESSAGES
// and LANG) that the program speaks, together with Qt's catalogue of that
// language. English, the program's own language, ends the search, as does the
// "C" locale: nothing is installed then. The catalogues belong to the
// application object and live as long as it. Called once, at start-up.
InstalledTranslations installTranslations(const QString &dataFolder,
                                          const QLocale &locale = QLocale::system());

} // namespace lumetra
