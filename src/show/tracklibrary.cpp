// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/tracklibrary.h"

#include "document/paths.h"
#include "document/showdocument.h"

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

bool isTrackName(const QString &name)
{
    return name.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive);
}

QString libraryTrackName(const QString &name)
{
    if (isTrackName(name))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot > 0 ? name.left(dot) : name) + QStringLiteral(".mid");
}

QStringList listTrackLibrary(const QString &audioDir)
{
    // Files only: a folder named like a track would only fail to play. The
    // extension is matched here, ignoring case, as QDir's patterns are
    // case-sensitive on this system.
    QStringList names =
        QDir(audioDir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString &n) { return !isTrackName(n); }),
                names.end());
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

TrackSelection::TrackSelection(ShowDocument &doc, const QString &exeDir)
    : m_doc(doc), m_audioDir(trackLibraryDir(exeDir))
{
}

QString TrackSelection::number(int row) const
{
    return row >= 0 && row < trackCount() ? QStringLiteral("#%1").arg(row + 1) : QString();
}

QString TrackSelection::name(int row) const
{
    return row >= 0 && row < trackCount() ? m_names.at(row) : QString();
}

void TrackSelection::fill(const TextList &tracks)
{
    m_names.clear();
    for (const QString &path : tracks.items())
        m_names.append(localName(path));
}

void TrackSelection::addTrack(const QString &name)
{
    m_names.append(name);
    m_doc.addTrack(libraryPath(name));
}

void TrackSelection::clear()
{
    m_names.clear();
    m_doc.clearTracks();
}

QString TrackSelection::libraryPath(const QString &name) const
{
    return AddSlash(m_audioDir) + name;
}

} // namespace lumetra
