// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/tracknames.h"

namespace lumetra {

const QStringList &songExtensions()
{
    static const QStringList extensions{
        QStringLiteral(".mp3"),  QStringLiteral(".m4a"),  QStringLiteral(".aac"),
        QStringLiteral(".ogg"),  QStringLiteral(".oga"),  QStringLiteral(".opus"),
        QStringLiteral(".flac"), QStringLiteral(".wav"),
    };
    return extensions;
}

namespace {

// Upper-cased once, the way the MIDI rule has always compared: "song.Mp3"
// and "SONG.MP3" are the same song.
bool endsWithSongExtension(const QString &upper)
{
    static const QStringList upperExtensions = [] {
        QStringList u;
        for (const QString &ext : songExtensions())
            u.append(ext.toUpper());
        return u;
    }();
    for (const QString &ext : upperExtensions) {
        if (upper.endsWith(ext))
            return true;
    }
    return false;
}

} // namespace

bool isSongName(const QString &name)
{
    return endsWithSongExtension(name.toUpper());
}

bool isShowTrackName(const QString &name)
{
    const QString upper = name.toUpper();
    return upper.contains(QLatin1String(".MID")) || endsWithSongExtension(upper);
}

} // namespace lumetra
