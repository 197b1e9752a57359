// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/midiimport.h"

#include "document/paths.h"
#include "platform/prompter.h"
#include "platform/midifile.h"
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

void importMusicFile(Prompter &prompter, const QString &exeDir)
{
    Prompter::FileDialog dialog;
    dialog.title = QCoreApplication::translate("MidiImport", "Import Musical File");
    dialog.filter = QCoreApplication::translate("MidiImport", "MIDI Sequence (*.mid)");
    // Declining to overwrite starts the import over with the file dialog.
    for (;;) {
        const QString source = prompter.openFile(dialog);
        if (source.isEmpty())
            return;
        const QString name = localName(source);
        const QString stored = libraryTrackName(name);
        const QString destination = AddSlash(trackLibraryDir(exeDir)) + stored;
        if (sameFile(source, destination)) {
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
        const MidiFileCheck check = readMidiFile(source);
        if (!check.ok()) {
            prompter.message(Prompter::Kind::Error, importRefusedText(name, midiRefusalReason(check)));
            return;
        }
        if (QFileInfo::exists(destination)
            && prompter.message(Prompter::Kind::Confirm, importOverwriteText(stored),
                                Prompter::Buttons::YesNo)
                != Prompter::Answer::Yes)
            continue;
        if (!saveTrack(check.bytes, destination)) {
            prompter.message(Prompter::Kind::Error, importFailedText(name));
            return;
        }
        prompter.message(Prompter::Kind::Information, importDoneText(stored));
        return;
    }
}

} // namespace lumetra
