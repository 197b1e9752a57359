// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/paths.h"

#include <QCoreApplication>
#include <QDir>

namespace lumetra {

QString AddSlash(const QString &folder)
{
    // An empty folder does not end in '/', so it comes back as "/".
    if (folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

static qsizetype lastSeparator(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return i;
    }
    // With no separator the result is -1, so namePart starts at index 0 and returns the whole
    // path.
    return -1;
}

QString namePart(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString localName(const QString &path)
{
    // Only '/' counts here: "a/b:c" gives "b:c", and a path without '/' is its own name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString folderPart(const QString &path)
{
    const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
    if (i < 0)
        return QString();
    // A path like "/x" keeps "/" as its folder instead of an empty string.
    if (i == 0)
        return QStringLiteral("/");
    return path.left(i);
}

QString showDisplayName(const QString &showFile)
{
    const QString name = localName(showFile);
    // A name of exactly four characters passes this test and comes back empty.
    if (name.size() <= 3)
        return name;
    return name.left(name.size() - 4);
}

QString untitledShowName()
{
    return QCoreApplication::translate("Captions", "Untitled", "the name of a show not yet saved");
}

QString mainCaption(const QString &appTitle, const QString &showFile)
{
    return QCoreApplication::translate("Captions", "%1 - %2")
        .arg(appTitle, showFile.isEmpty() ? untitledShowName() : showDisplayName(showFile));
}

QString showWindowCaption(const QString &showFile)
{
    return QCoreApplication::translate("Captions", "SlideShow: %1")
        .arg(showFile.isEmpty() ? untitledShowName() : showDisplayName(showFile));
}

QString showFileName(const QString &showFile)
{
    // An empty path means an unsaved show, whose name gets the ".cjf" ending added here.
    return showFile.isEmpty() ? untitledShowName() + QStringLiteral(".cjf") : localName(showFile);
}

} // namespace lumetra
