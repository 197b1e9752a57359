#include "show/midiimport.h"

#include "document/paths.h"
#include "platform/prompter.h"
#include "show/midifile.h"
#include "show/tracklibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lumetra {

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The chosen file is the library track itself: the same path but for letter
// case, or the same file reached by another path (a link).
bool sameFile(const QString &source, const QString &destination)
{
    if (source.toUpper() == destination.toUpper())
        return true;
    const QString a = QFileInfo(source).canonicalFilePath();
    return !a.isEmpty() && a == QFileInfo(destination).canonicalFilePath();
}

} // namespace

QString importSameFileText(const QString &name)
{
    return QStringLiteral("Cannot copy ") + quoted(name) + QStringLiteral(" onto itself.");
}

QString importOverwriteText(const QString &name)
{
    return QStringLiteral("File ") + quoted(name) + QStringLiteral(" already exists. Overwrite it?");
}

QString importDoneText(const QString &name)
{
    return QStringLiteral("The selection ") + quoted(name)
        + QStringLiteral(" has been added to the available audio tracks");
}

QString importFailedText(const QString &name)
{
    return QStringLiteral("Unexpected error. Cannot import ") + quoted(name) + QLatin1Char('.');
}

QString importNotMidiText(const QString &name)
{
    return QStringLiteral("Cannot import ") + quoted(name)
        + QStringLiteral(": it is not a standard MIDI file.");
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
    dialog.title = QStringLiteral("Import Musical File");
    dialog.filter = QStringLiteral("MIDI Sequence (*.mid)");
    // Declining to overwrite starts the import over with the file dialog.
    for (;;) {
        const QString source = prompter.openFile(dialog);
        if (source.isEmpty())
            return;
        const QString name = localName(source);
        const QString destination = AddSlash(trackLibraryDir(exeDir)) + name;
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
        if (readMidiFile(source).status != MidiFileStatus::Ok) {
            prompter.message(Prompter::Kind::Error, importNotMidiText(name));
            return;
        }
        if (QFileInfo::exists(destination)
            && prompter.message(Prompter::Kind::Confirm, importOverwriteText(name),
                                Prompter::Buttons::YesNo)
                != Prompter::Answer::Yes)
            continue;
        if (!copyFileStream(source, destination)) {
            prompter.message(Prompter::Kind::Error, importFailedText(name));
            return;
        }
        prompter.message(Prompter::Kind::Information, importDoneText(name));
        return;
    }
}

} // namespace lumetra
