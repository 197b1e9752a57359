// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace lumetra {

// The folder path with one separator appended unless it already ends in one.
// Folders and file names are always joined through it.
QString AddSlash(const QString &folder);

// What follows the last '/', '\' or ':' of a name: a name stored on Windows,
// or a hostile one, reduces to a plain file name.
QString namePart(const QString &path);

// The file name of a local path: what follows its last '/'. On this system a
// file name may hold ':' or '\', so local paths use this, never namePart.
QString localName(const QString &path);

// The folder part of a path (everything before the name part, without the
// trailing separator unless it is the root).
QString folderPart(const QString &path);

// The display name of a show: the name part of the file without its last four
// characters ("C:/x/Trip.cjf" -> "Trip"); a name of three characters or fewer
// is used whole.
QString showDisplayName(const QString &showFile);

// The name of a show that has no file yet, in the user's language
// ("Untitled"): the captions name the show so, and the Save and Export
// dialogs propose it as the file's name.
QString untitledShowName();

// The main window's caption: "Lumetra - Trip", or "Lumetra - Untitled".
QString mainCaption(const QString &appTitle, const QString &showFile);
// The show window's caption: "SlideShow: Trip", or "SlideShow: Untitled".
QString showWindowCaption(const QString &showFile);
// The show's file name in questions: "Trip.cjf", or "Untitled.cjf".
QString showFileName(const QString &showFile);

} // namespace lumetra
