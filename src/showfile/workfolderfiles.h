// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What lives in a working folder, and what may not: the list of the files
// this program unpacked there (so that the clean-up of a folder left behind
// by a killed run removes those and never a file of anyone else), and the
// refusal to save a show into a working folder, which goes when its program
// ends.
#include <QString>

namespace lumetra {

// The name of the list in each working folder. It holds a ':', which no
// unpacked name can (stored names are cut after their last '/', '\' or ':').
QString unpackedListName();

// Enters name (a plain file name) in folder's list, before the file is made.
// A failure is ignored: a file left out of the list is only never cleaned up.
void recordUnpacked(const QString &folder, const QString &name);

// In the folder dir (a descriptor, kept open by the caller) removes the
// files and links its list names, then the list. Sub-folders and every
// file the list does not name stay, so that a folder holding anything else
// cannot be removed afterwards. Links are removed as links, never followed.
void removeUnpackedFiles(int dir);

// Whether path (a file, existing or not) lies inside a working folder of
// base (base + a number, see workFolderBase()), links followed.
bool insideWorkFolder(const QString &path, const QString &base);
bool insideWorkFolder(const QString &path);
// The base of the working folder workDir: workDir without its number.
QString workFolderBaseOf(const QString &workDir);

// The error box of a save into a working folder.
QString workFolderSaveRefusal(const QString &path);

} // namespace lumetra
