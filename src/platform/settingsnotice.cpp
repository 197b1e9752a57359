// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settingsnotice.h"

#include "platform/prompter.h"

#include <QCoreApplication>
#include <QSettings>

#include <atomic>

namespace lumetra {

namespace {
// Whether the warning was shown in this run; exchange lets only the first failing call find it
// false and show the box.
std::atomic<bool> g_said{false};
} // namespace

QString settingsNotKeptText(const QString &file)
{
    return QCoreApplication::translate("Settings", "Lumetra cannot keep your settings: %1 cannot be written.\n"
                                                   "Shuffle, the transition, the screen of the show and the choices "
                                                   "of the video export last only until Lumetra ends.")
        .arg(file);
}

bool keepSettings(QSettings &settings, Prompter &prompter)
{
    // Writes now, so status() tells about this write and not a later one.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    // Later failures return false without a box until the flag is reset.
    if (!g_said.exchange(true))
        prompter.message(Prompter::Kind::Warning, settingsNotKeptText(settings.fileName()));
    return false;
}

void resetSettingsNoticeForTests()
{
    g_said = false;
}

} // namespace lumetra
