// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/musicformats.h"

#include <QCoreApplication>

namespace lumetra {

namespace {

// Builds glob patterns from extensions and joins them with spaces. For example, {".m4a", ".aac"}
// gives "*.m4a *.aac", and an empty list gives an empty string.
QString patterns(const QStringList &extensions)
{
    QStringList p;
    for (const QString &ext : extensions)
        p.append(QLatin1Char('*') + ext);
    return p.join(QLatin1Char(' '));
}

} // namespace

// The list is a function-local static, built once on the first call and returned by reference. Its
// names stay untranslated and are marked under the "MidiImport" context, which must match the
// context musicFileFilters translates them with.
const QList<MusicKind> &songKinds()
{
    // The names are marked here and translated where the filters are made.
    static const QList<MusicKind> kinds{
        {QT_TRANSLATE_NOOP("MidiImport", "MP3 audio"), {QStringLiteral(".mp3")}},
        {QT_TRANSLATE_NOOP("MidiImport", "AAC audio"), {QStringLiteral(".m4a"), QStringLiteral(".aac")}},
        {QT_TRANSLATE_NOOP("MidiImport", "Ogg audio"), {QStringLiteral(".ogg"), QStringLiteral(".oga")}},
        {QT_TRANSLATE_NOOP("MidiImport", "Opus audio"), {QStringLiteral(".opus")}},
        {QT_TRANSLATE_NOOP("MidiImport", "FLAC audio"), {QStringLiteral(".flac")}},
        {QT_TRANSLATE_NOOP("MidiImport", "WAV audio"), {QStringLiteral(".wav")}},
    };
    return kinds;
}

QStringList musicFileFilters()
{
    // ".mid" goes first, so the combined filter begins with MIDI. The song kinds follow in list
    // order: "*.mid *.mp3 *.m4a *.aac ...".
    QStringList every{QStringLiteral(".mid")};
    for (const MusicKind &kind : songKinds())
        every += kind.extensions;
    QStringList filters;
    filters.append(QCoreApplication::translate("MidiImport", "Music files (%1)").arg(patterns(every)));
    // The import's own filter of old, under its old text.
    filters.append(QCoreApplication::translate("MidiImport", "MIDI Sequence (*.mid)"));
    // Adds one filter per kind in songKinds order, for example "AAC audio (*.m4a *.aac)".
    for (const MusicKind &kind : songKinds()) {
        filters.append(QCoreApplication::translate("MidiImport", kind.name) + QStringLiteral(" (")
                       + patterns(kind.extensions) + QLatin1Char(')'));
    }
    return filters;
}

QString musicFileFilter()
{
    // ";;" is the separator QFileDialog expects between filters.
    return musicFileFilters().join(QStringLiteral(";;"));
}

} // namespace lumetra
