// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kinds of music files Lumetra plays, as the import's file dialog offers
// them.
#include <QString>
#include <QStringList>

namespace lumetra {

// One kind of music file: its name in the file dialog and its extensions
// (lower case, with the dot).
struct MusicKind {
    const char *name; // untranslated; see musicKindName
    QStringList extensions;
};

// The song kinds, in the order the dialog lists them: MP3, AAC, Ogg, Opus,
// FLAC, WAV. Together their extensions are exactly songExtensions().
const QList<MusicKind> &songKinds();

// The file dialog's filters, in order: "Music files" with every extension
// Lumetra plays (MIDI first), then "MIDI Sequence (*.mid)", then one filter
// per song kind, e.g. "MP3 audio (*.mp3)". Translated.
QStringList musicFileFilters();
// The same joined with ";;", as a file dialog takes them.
QString musicFileFilter();

} // namespace lumetra
