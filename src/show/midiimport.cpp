// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/midiimport.h"

#include "document/paths.h"
#include "document/tracknames.h"
#include "platform/prompter.h"
#include "platform/midifile.h"
#include "show/musicformats.h"
#include "show/tracklibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

namespace lumetra {

namespace {

// A long name is cut in the middle, never at its end: the box keeps the
// quote that closes it.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + Prompter::shortenedName(name) + QLatin1Char('"');
}

// The chosen file is the library track itself, however it was reached (a
// link, another letter case on a file system that ignores case): the same
// file on the same device. Names alone decide nothing, as two names that
// differ only in letter case are two files here.
bool sameFile(const QString &source, const QString &destination)
{
    struct stat a, b;
    return ::stat(QFile::encodeName(source).constData(), &a) == 0
        && ::stat(QFile::encodeName(destination).constData(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

// Writes the checked bytes (what was read is what is kept) through a
// temporary file that replaces the destination only once it is complete.
bool saveTrack(const QByteArray &bytes, const QString &destination)
{
    QSaveFile out(destination);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// What the song decoder makes of a file that is no playable MIDI file.
struct SongCheck {
    bool tried = false; // a decoder could be had
    bool ok = false;
    QString kind;       // the extension of what it is ("mp3"), when ok
    QString refusal;    // the decoder's sentence, when not
};

SongCheck checkSong(const SongDecoderMaker &songs, const QString &source, const QString &name)
{
    SongCheck result;
    std::unique_ptr<SongDecoder> decoder = songs ? songs() : nullptr;
    if (!decoder)
        return result;
    result.tried = true;
    // The rate matters not: only the first second is decoded, to be sure
    // that the sound is there and can be read.
    constexpr int AnyRate = 48000;
    if (decoder->open(source, AnyRate) && decoder->check()) {
        result.ok = true;
        result.kind = decoder->info().kind;
    } else {
        result.refusal = SongDecoder::refusalText(decoder->refusal(), quoted(name));
    }
    decoder->close();
    return result;
}

} // namespace

QString importSameFileText(const QString &name)
{
    return QCoreApplication::translate("MidiImport", "Cannot copy %1 onto itself.").arg(quoted(name));
}

QString importOverwriteText(const QString &name)
{
    return QCoreApplication::translate("MidiImport", "File %1 already exists. Overwrite it?").arg(quoted(name));
}

QString importDoneText(const QString &name)
{
    return QCoreApplication::translate("MidiImport", "The selection %1 has been added to the available audio tracks").arg(quoted(name));
}

QString importFailedText(const QString &name)
{
    return QCoreApplication::translate("MidiImport", "Unexpected error. Cannot import %1.").arg(quoted(name));
}

QString importRefusedText(const QString &name, const QString &reason)
{
    return QCoreApplication::translate("MidiImport", "Cannot import %1: %2.").arg(quoted(name), reason);
}

QString importNotMidiText(const QString &name)
{
    return importRefusedText(name, QCoreApplication::translate("MidiFile", "it is not a standard MIDI file"));
}

bool copyFileStream(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    qint64 left = in.size();
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    while (left > 0) {
        const qint64 n = in.read(buffer.data(), std::min<qint64>(left, buffer.size()));
        if (n <= 0 || out.write(buffer.constData(), n) != n)
            return false; // out's temporary file goes with it
        left -= n;
    }
    return out.commit();
}

void importMusicFile(Prompter &prompter, const QString &exeDir, const SongDecoderMaker &songs)
{
    Prompter::FileDialog dialog;
    dialog.title = QCoreApplication::translate("MidiImport", "Import Musical File");
    // Songs are offered when they can be read; the filters name each kind.
    dialog.filter = songs ? musicFileFilter()
                          : QCoreApplication::translate("MidiImport", "MIDI Sequence (*.mid)");
    // Declining to overwrite starts the import over with the file dialog.
    for (;;) {
        const QString source = prompter.openFile(dialog);
        if (source.isEmpty())
            return;
        const QString name = localName(source);
        const QString library = AddSlash(trackLibraryDir(exeDir));
        QString stored = libraryTrackName(name);
        QString destination = library + stored;
        // The library's own track, whatever it would be kept as.
        if (sameFile(source, library + name) || sameFile(source, destination)) {
            prompter.message(Prompter::Kind::Error, importSameFileText(name));
            return;
        }
        const QFileInfo info(source);
        if (!info.exists())
            return;
        if (!info.isFile() || !info.isReadable()) {
            prompter.message(Prompter::Kind::Error, importFailedText(name));
            return;
        }
        // The player's own check: what the library offers, a show can play.
        // A MIDI file is taken by its contents; anything else may be a song,
        // also under a name that says otherwise.
        const MidiFileCheck check = readMidiFile(source);
        SongCheck song;
        if (!check.ok()) {
            song = checkSong(songs, source, name);
            if (!song.ok) {
                // A song's name gets the decoder's reason, and so does a file
                // that is no MIDI file at all under a name that is no MIDI
                // name (a ".wma", say); a MIDI name the MIDI reason, as ever.
                const bool midiNamed = name.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive);
                const bool songReason = song.tried
                    && (isSongName(name) || (!midiNamed && check.status == MidiFileStatus::NotMidi));
                prompter.message(Prompter::Kind::Error, songReason
                                                            ? song.refusal
                                                            : importRefusedText(name, midiRefusalReason(check)));
                return;
            }
            stored = libraryTrackName(name, song.kind);
            destination = library + stored;
            if (sameFile(source, destination)) {
                prompter.message(Prompter::Kind::Error, importSameFileText(name));
                return;
            }
        }
        if (QFileInfo::exists(destination)
            && prompter.message(Prompter::Kind::Confirm, importOverwriteText(stored),
                                Prompter::Buttons::YesNo)
                != Prompter::Answer::Yes)
            continue;
        if (!(song.ok ? copyFileStream(source, destination) : saveTrack(check.bytes, destination))) {
            prompter.message(Prompter::Kind::Error, importFailedText(name));
            return;
        }
        prompter.message(Prompter::Kind::Information, importDoneText(stored));
        return;
    }
}

} // namespace lumetra
