// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Settings that cannot be written are not lost without a word: the first time
// in a run that a changed setting cannot be kept, the user is told so, and
// where, once.
#include <QString>

class QSettings;

namespace lumetra {

class Prompter;

// Writes the settings out now and, when they could not be written (a
// configuration folder that is read-only or cannot be made), says so the
// first time in this run. Returns whether they were kept.
bool keepSettings(QSettings &settings, Prompter &prompter);

// "Lumetra cannot keep your settings: FILE cannot be written. ..."
QString settingsNotKeptText(const QString &file);

// For tests: the next failure is said again.
void resetSettingsNoticeForTests();

} // namespace lumetra
