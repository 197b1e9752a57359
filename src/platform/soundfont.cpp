// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/soundfont.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace lumetra {

// Each path is absolute and is tried in this order by findSoundFont's default argument.
QStringList standardSoundFonts()
{
    return {QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
            QStringLiteral("/usr/share/soundfonts/FluidR3_GM.sf2"),
            QStringLiteral("/usr/share/soundfonts/default.sf2")};
}

QString findSoundFont(const QStringList &candidates)
{
    // A path passes only when it is a regular file that opens for reading and whose first 12 bytes
    // hold "RIFF" at offset 0 and "sfbk" at offset 8. Missing, unreadable or too short files are
    // skipped silently.
    for (const QString &path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray head = f.read(12);
        if (head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "sfbk")
            return path;
    }
    // An empty string means none was found, also for an empty list.
    return QString();
}

QString noSoundFontText()
{
    return QCoreApplication::translate("SoundFont", "No SoundFont for MIDI music is installed. Install the General MIDI "
                          "SoundFont (the Debian package fluid-soundfont-gm) to hear the tracks.");
}

} // namespace lumetra
