// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/filecommands.h"

#include "document/paths.h"
#include "document/showdocument.h"
#include "showfile/recentfiles.h"
#include "showfile/spacecheck.h"
#include "showfile/workfolder.h"
#include "showfile/workfolderfiles.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace lumetra {

namespace {

// Closes the progress display on every path out of a long operation.
class ProgressScope {
public:
    ProgressScope(FileCommandsHost &host, const QString &title)
        : m_host(host), m_fn(host.startProgress(title)) {}
    ~ProgressScope() { m_host.finishProgress(); }
    const CjfProgressFn &fn() const { return m_fn; }

private:
    FileCommandsHost &m_host;
    CjfProgressFn m_fn;
};

QString withReason(const QString &firstLine, const QString &reason)
{
    return reason.isEmpty() ? firstLine : firstLine + QLatin1Char('\n') + reason;
}

} // namespace

QString saveFailureText(const QString &showFile, const QString &reason)
{
    // The reason names the file that failed; when that is the show itself,
    // the first line has named it already.
    const QString ownName = showFile + QStringLiteral(": ");
    return withReason(QCoreApplication::translate("FileCommands", "Unable to write file %1").arg(showFile),
                      reason.startsWith(ownName) ? reason.mid(ownName.size()) : reason);
}

QString openFailureText(const QString &showFile, const QString &reason)
{
    return withReason(QCoreApplication::translate("FileCommands", "Unable to read file %1").arg(showFile), reason);
}

ShortFilesWarning shortFilesWarning(const QList<CjfShortEntry> &entries)
{
    ShortFilesWarning w;
    QStringList shown, all;
    for (const CjfShortEntry &e : entries) {
        if (shown.size() < ShortFilesWarning::NamesShown)
            shown.append(Prompter::shortenedName(e.name));
        all.append(QCoreApplication::translate("FileCommands", "%1 (%2 of %3 bytes)").arg(e.name).arg(e.written).arg(e.expected));
    }
    w.text = QCoreApplication::translate("FileCommands", "The show file ends early. These files are incomplete:\n")
             + shown.join(QLatin1Char('\n'));
    if (entries.size() > shown.size())
        w.text += QCoreApplication::translate("FileCommands", "\nand %1 more").arg(entries.size() - shown.size());
    w.details = all.join(QLatin1Char('\n'));
    return w;
}

ShowFileCommands::ShowFileCommands(ShowDocument &doc, FileCommandsHost &host, Prompter &prompter)
    : m_doc(doc), m_host(host), m_prompter(prompter)
{
}

QString saveChangesQuestion(const QString &showFile)
{
    return QCoreApplication::translate("FileCommands", "Save Changes to %1?").arg(showFileName(showFile));
}

QString replaceChangedShowQuestion(const QString &showFile)
{
    return QCoreApplication::translate("FileCommands", "%1 was changed by another program since it was opened. Replace it?\n"
                                       "(No saves the show under another name.)")
        .arg(localName(showFile));
}

QString ShowFileCommands::showFilter()
{
    return QCoreApplication::translate("FileCommands", "combined JPEG file (*.cjf)");
}

void ShowFileCommands::setCaptionsFromShowFile()
{
    m_host.setCaptions(mainCaption(m_doc.appTitle, m_doc.showFile), showWindowCaption(m_doc.showFile));
}

void ShowFileCommands::resetShow()
{
    m_doc.showFile.clear();
    m_knownPath.clear();
    m_captionsAsRead.clear();
    m_host.blankPreview();
    setCaptionsFromShowFile();
    ClearWorkDir(m_doc.workDir);
    m_doc.clearShow();
    m_host.listImages();
    m_host.updateSelAllCaption();
    m_host.updateStatusBar();
    m_host.updateButtons();
    m_host.previewFirstImage();
}

void ShowFileCommands::newShow()
{
    if (m_doc.modified() && QuerySaveChanges() == Prompter::Answer::Cancel)
        return;
    resetShow();
}

Prompter::Answer ShowFileCommands::QuerySaveChanges()
{
    const Prompter::Answer answer = m_prompter.message(
        Prompter::Kind::Confirm, saveChangesQuestion(m_doc.showFile), Prompter::Buttons::YesNoCancel);
    switch (answer) {
    case Prompter::Answer::Yes:
        // A save that was asked for and did not happen stops the command
        // that asked, as Cancel does: going on would throw the show away.
        // Cancelling the file dialog goes on, as the user chose.
        if (SaveShow(false) == SaveResult::NotSaved)
            return Prompter::Answer::Cancel; // the show stays modified
        break;
    case Prompter::Answer::No:
        m_doc.discardChanges();
        break;
    default:
        return Prompter::Answer::Cancel; // the show stays modified
    }
    return answer;
}

// Asks for the file to save to; false when the user cancelled.
bool ShowFileCommands::askSaveTarget(bool askName)
{
    Prompter::FileDialog dlg;
    dlg.title = askName ? QCoreApplication::translate("FileCommands", "Save SlideShow As") : QCoreApplication::translate("FileCommands", "Save SlideShow");
    dlg.filter = showFilter();
    dlg.defaultSuffix = QStringLiteral("cjf");
    if (m_doc.showFile.isEmpty()) {
        dlg.fileName = untitledShowName();
        dlg.folder = m_doc.exeDir;
    } else {
        dlg.fileName = localName(m_doc.showFile);
        dlg.folder = folderPart(m_doc.showFile);
    }
    for (;;) {
        QString chosen = m_prompter.saveFile(dlg);
        if (chosen.isEmpty())
            return false;
        // A name typed without an extension gets the default one.
        if (QFileInfo(chosen).suffix().isEmpty())
            chosen += QStringLiteral(".cjf");
        // A working folder goes when its program ends, and the show with it.
        if (insideWorkFolder(chosen, workFolderBaseOf(m_doc.workDir))) {
            m_prompter.message(Prompter::Kind::Error, workFolderSaveRefusal(chosen));
            continue;
        }
        if (QFileInfo::exists(chosen)
            && m_prompter.message(Prompter::Kind::Confirm,
                                  QCoreApplication::translate("FileCommands", "Overwrite existing file: %1?").arg(localName(chosen)),
                                  Prompter::Buttons::YesNo)
                   != Prompter::Answer::Yes)
            continue;
        m_doc.showFile = chosen;
        return true;
    }
}

bool ShowFileCommands::changedByAnotherProgram() const
{
    if (m_knownPath.isEmpty() || m_knownPath != m_doc.showFile)
        return false; // not a file this copy opened or saved
    const FileStamp now = FileStamp::of(m_doc.showFile);
    // A file that has gone is not replaced: the save writes it anew.
    return now.exists && now != m_known;
}

ShowFileCommands::SaveResult ShowFileCommands::SaveShow(bool askName)
{
    const QString previousFile = m_doc.showFile;
    if (m_doc.showFile.isEmpty() || askName) {
        if (!askSaveTarget(askName)) {
            m_doc.saveFinished(false);
            return SaveResult::NoFileChosen;
        }
    } else if (insideWorkFolder(m_doc.showFile, workFolderBaseOf(m_doc.workDir))) {
        // A show opened from a working folder cannot stay there: that folder
        // goes when its program ends.
        m_prompter.message(Prompter::Kind::Error, workFolderSaveRefusal(m_doc.showFile));
        if (!askSaveTarget(true)) {
            m_doc.saveFinished(false);
            return SaveResult::NoFileChosen;
        }
    } else if (changedByAnotherProgram()) {
        // Another copy (or program) saved over the show: replacing it would
        // silently undo that. The way out is another name.
        switch (m_prompter.message(Prompter::Kind::Confirm, replaceChangedShowQuestion(m_doc.showFile),
                                   Prompter::Buttons::YesNoCancel)) {
        case Prompter::Answer::Yes:
            break;
        case Prompter::Answer::No:
            if (askSaveTarget(true))
                break;
            [[fallthrough]]; // a cancelled dialog saves nothing, as Cancel
        default:
            m_doc.saveFinished(false);
            return SaveResult::NotSaved;
        }
    }

    for (;;) {
        const WriteResult result = writeShow(previousFile);
        if (result == WriteResult::Written)
            return SaveResult::Saved;
        if (result == WriteResult::Failed)
            return SaveResult::NotSaved;
        // Another program replaced the file while this save wrote, and the
        // user chose another name: the show is written again under it.
        if (!askSaveTarget(true)) {
            m_doc.saveFinished(false);
            m_doc.showFile = previousFile;
            setCaptionsFromShowFile();
            return SaveResult::NotSaved;
        }
    }
}

ShowFileCommands::WriteResult ShowFileCommands::writeShow(const QString &previousFile)
{
    BusyScope busy(m_host);
    setCaptionsFromShowFile();
    m_doc.buildPackList();

    // Files that vanished since they were chosen are left out, and a slide's
    // caption goes with it, so every written slide keeps its own caption.
    QStringList paths;
    QStringList captions;
    paths.reserve(m_doc.packFiles.count());
    for (int i = 0; i < m_doc.packFiles.count(); ++i) {
        const QString &p = m_doc.packFiles.at(i);
        if (!QFileInfo(p).isFile())
            continue;
        paths.append(p);
        captions.append(i < m_doc.slideCaptions.count() ? m_doc.slideCaptions.at(i)
                                                        : QStringLiteral(" "));
    }
    while (paths.size() > MaxWriteEntries) {
        paths.removeLast();
        captions.removeLast();
    }
    m_doc.packFiles.setItems(paths);

    if (!CheckSaveSpace(m_prompter, paths, m_doc.showFile)) {
        m_doc.saveFinished(false);
        return WriteResult::Failed;
    }

    const TCjfHeader header =
        TCjfHeader::make(int(paths.size()), m_doc.delay(), m_doc.musicEnabled(), m_doc.autoSize(),
                         m_doc.advance(), m_doc.loop());
    TextList packedCaptions;
    packedCaptions.setItems(captions);

    // The file on disk as the user last agreed to replace it: the one this
    // copy opened or saved, the one the overwrite question named, or the one
    // the user chose to replace although another program had changed it.
    // Checked again at the last moment, right before the new file takes its
    // name: a show that another program saved meanwhile is not lost unasked.
    FileStamp agreed = FileStamp::of(m_doc.showFile);
    bool otherName = false;
    CjfWriteOptions options;
    options.captionsAsRead = &m_captionsAsRead;
    options.beforeReplace = [&] {
        for (;;) {
            const FileStamp now = FileStamp::of(m_doc.showFile);
            // A file that has gone is not replaced: the save writes it anew.
            if (now == agreed || !now.exists)
                return true;
            switch (m_prompter.message(Prompter::Kind::Confirm, replaceChangedShowQuestion(m_doc.showFile),
                                       Prompter::Buttons::YesNoCancel)) {
            case Prompter::Answer::Yes:
                agreed = now; // and looked at again: it may change during the question too
                continue;
            case Prompter::Answer::No:
                otherName = true;
                return false;
            default:
                return false;
            }
        }
    };

    CjfWriteReport report;
    bool written;
    {
        ProgressScope progress(m_host, QCoreApplication::translate("FileCommands", "Saving %1").arg(localName(m_doc.showFile)));
        written = CombineFiles(paths, m_doc.showFile, header, packedCaptions, progress.fn(), &report, options);
    }
    if (!written) {
        if (report.declined && otherName)
            return WriteResult::OtherNameWanted;
        // The previous file on disk is untouched; the show keeps its changes
        // and the name it had, so that nothing points at a file never written.
        const QString attempted = m_doc.showFile;
        m_doc.saveFinished(false);
        m_doc.showFile = previousFile;
        setCaptionsFromShowFile();
        if (!report.cancelled && !report.declined)
            m_prompter.message(Prompter::Kind::Error, saveFailureText(attempted, report.error));
        return WriteResult::Failed;
    }

    m_doc.saveFinished(true);
    m_knownPath = m_doc.showFile;
    m_known = FileStamp::of(m_doc.showFile);
    UpdateRecentFiles(m_doc.recentFiles, m_doc.exeDir, m_doc.showFile, false);
    m_host.recentFilesChanged();
    return WriteResult::Written;
}

bool ShowFileCommands::LoadShow(const QString &path)
{
    if (m_doc.modified() && QuerySaveChanges() == Prompter::Answer::Cancel)
        return false;

    QString file = path;
    if (file.isEmpty()) {
        Prompter::FileDialog dlg;
        dlg.title = QCoreApplication::translate("FileCommands", "Open Slideshow");
        dlg.filter = showFilter();
        dlg.folder = m_doc.showFile.isEmpty() ? m_doc.exeDir : folderPart(m_doc.showFile);
        file = m_prompter.openFile(dlg);
        if (file.isEmpty())
            return false;
    }

    // Kept absolute: the browser changes the current folder below.
    file = QFileInfo(file).absoluteFilePath();
    // A folder is not a show file either.
    if (!QFileInfo(file).isFile()) {
        m_prompter.message(Prompter::Kind::Error, QCoreApplication::translate("FileCommands", "Unable to locate file %1").arg(file));
        return false;
    }

    ClearWorkDir(m_doc.workDir);
    // A working folder that cannot be written (a read-only cache, no home
    // folder) is named as the cause, not the show; nothing has changed yet.
    if (const QString problem = workFolderProblem(m_doc.workDir); !problem.isEmpty()) {
        m_prompter.message(Prompter::Kind::Error, workFolderOpenError(problem));
        return false;
    }
    if (!CheckWorkSpace(m_prompter, file, folderPart(m_doc.workDir))) {
        resetShow();
        return false;
    }

    // Taken before reading: a change made while the show is read counts too.
    const FileStamp opened = FileStamp::of(file);
    TCjfHeader header;
    CjfReadReport report;
    bool ok;
    {
        BusyScope busy(m_host);
        ProgressScope progress(m_host, QCoreApplication::translate("FileCommands", "Opening %1").arg(localName(file)));
        // Each file is entered in the working folder's list of what this
        // program unpacked before it is made: a clean-up after a crash
        // removes those and nothing else.
        ok = ExtractFiles(file, m_doc.workDir, header, m_doc, &report, progress.fn(),
                          [this](const QString &name) { recordUnpacked(m_doc.workDir, name); });
    }
    if (!ok) {
        if (!report.message.isEmpty())
            m_prompter.message(Prompter::Kind::Error, report.message);
        else if (!report.cancelled)
            m_prompter.message(Prompter::Kind::Error, openFailureText(file, report.error));
        resetShow();
        return false;
    }

    // Each option box that changes runs its handler, as if clicked.
    m_doc.setDelay(header.delaySeconds);
    m_doc.setMusicEnabled(header.musicEnabled != 0);
    m_doc.setAutoSize(header.fitToWindow != 0);
    m_doc.setAdvance(header.autoAdvance != 0);
    m_doc.setLoop(header.loopShow != 0);
    m_host.applyDelayControls();

    m_host.browseTo(m_doc.workDir);
    m_doc.showOpened(file);
    m_knownPath = file;
    m_known = opened;
    m_captionsAsRead = report.captionsAsRead;
    setCaptionsFromShowFile();
    m_host.listImages();
    m_host.updateStatusBar();
    m_host.updateButtons();
    m_host.updateSelAllCaption();
    UpdateRecentFiles(m_doc.recentFiles, m_doc.exeDir, m_doc.showFile, false);
    m_host.recentFilesChanged();
    m_host.previewFirstImage();

    if (!report.shortEntries.isEmpty()) {
        const ShortFilesWarning w = shortFilesWarning(report.shortEntries);
        m_prompter.detailedMessage(Prompter::Kind::Warning, w.text, w.details);
    }
    return true;
}

} // namespace lumetra
