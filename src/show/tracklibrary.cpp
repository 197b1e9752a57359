// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/tracklibrary.h"

#include "document/paths.h"
#include "document/showdocument.h"
#include "document/tracknames.h"
#include "show/musicfit.h"

#include <QDir>

#include <algorithm>

namespace lumetra {

QString trackLibraryDir(const QString &exeDir)
{
    return AddSlash(exeDir) + QStringLiteral("AudioTracks");
}

void createTrackLibrary(const QString &exeDir)
{
    QDir().mkpath(trackLibraryDir(exeDir));
}

namespace {

bool isMidiName(const QString &name)
{
    return name.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive);
}

// The name with its extension (if any; a leading dot is none) replaced.
QString withExtension(const QString &name, const QString &extension)
{
    // A name that already ends in the extension, in any letter case, is kept as it is, so
    // "Song.MID" stays "Song.MID" rather than becoming "Song.mid".
    if (name.endsWith(extension, Qt::CaseInsensitive))
        return name;
    // Only a dot after the first character starts an extension: "a.b.wav" becomes "a.b.mid", while
    // ".hidden" and "noext" get ".mid" appended whole.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 ? name.left(dot) : name) + extension;
}

} // namespace

bool isTrackName(const QString &name)
{
    return isMidiName(name) || isSongName(name);
}

QString libraryTrackName(const QString &name)
{
    return withExtension(name, QStringLiteral(".mid"));
}

QString libraryTrackName(const QString &name, const QString &kind)
{
    // The kind comes without its dot, so "mp3" is matched and appended as ".mp3".
    return withExtension(name, QLatin1Char('.') + kind);
}

QStringList listTrackLibrary(const QString &audioDir)
{
    // Files only: a folder named like a track would only fail to play. The
    // extension is matched here, ignoring case, as QDir's patterns are
    // case-sensitive on this system.
    QStringList names =
        QDir(audioDir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    // remove_if moves the track names to the front and erase drops the rest, keeping their listed
    // order until the sort.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &n) { return !isTrackName(n); }),
                names.end());
    // Names equal but for case are ordered case-sensitively, so the order is total and the same on
    // every run: "A.mid" sorts before "a.mid".
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString songListingText(const QString &title, const QString &artist, double seconds)
{
    // Title "Song" with no artist gives "Song, 3:25"; no title but artist "Band" gives "Band,
    // 3:25"; neither gives only the length.
    QString who = title.trimmed();
    const QString by = artist.trimmed();
    if (!who.isEmpty() && !by.isEmpty())
        who += QStringLiteral(" \u2013 ") + by;
    else if (who.isEmpty())
        who = by;
    const QString length = musicLengthText(seconds);
    return who.isEmpty() ? length : who + QStringLiteral(", ") + length;
}

TrackSelection::TrackSelection(ShowDocument &doc, const QString &exeDir)
    : m_doc(doc), m_audioDir(trackLibraryDir(exeDir))
{
}

QString TrackSelection::number(int row) const
{
    // Rows from trackCount up to rowCount are the grid's empty filler rows and get empty cells;
    // the number shown counts from 1.
    return row >= 0 && row < trackCount() ? QStringLiteral("#%1").arg(row + 1) : QString();
}

QString TrackSelection::name(int row) const
{
    return row >= 0 && row < trackCount() ? m_names.at(row) : QString();
}

void TrackSelection::fill(const TextList &tracks)
{
    // Only the grid's names are replaced; the document is not touched, unlike addTrack and clear.
    m_names.clear();
    for (const QString &path : tracks.items())
        m_names.append(localName(path));
}

void TrackSelection::addTrack(const QString &name)
{
    // The grid keeps the bare name while the document gets the full library path, so both grow by
    // one track together.
    m_names.append(name);
    m_doc.addTrack(libraryPath(name));
}

void TrackSelection::clear()
{
    // Both lists are emptied together so the grid never shows tracks the document no longer has.
    m_names.clear();
    m_doc.clearTracks();
}

QString TrackSelection::libraryPath(const QString &name) const
{
    return AddSlash(m_audioDir) + name;
}

} // namespace lumetra
