// What the commands on show files (New, Open, Save) ask of the main window:
// captions, the browser, the preview, the hourglass and the progress of long
// reads and writes.
#include "app/ui/mainwindow.h"

#include "app/ui/appwindows.h"
#include "app/ui/lumetraapplication.h"
#include "browser/checklistmodel.h"
#include "browser/ui/folderlist.h"
#include "document/paths.h"
#include "show/ui/showwindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressDialog>
#include <QSlider>
#include <QTimer>

namespace lumetra {

void TfmMain::setCaptions(const QString &main, const QString &show)
{
    setWindowTitle(main);
    if (fmShow)
        fmShow->setWindowTitle(show);
}

void TfmMain::browseTo(const QString &folder)
{
    dlb1->setDirectory(folder);
}

void TfmMain::clearPreview()
{
    PreviewImage->setPixmap(QPixmap());
    lbPreviewFile->clear();
}

void TfmMain::previewFirstImage()
{
    try {
        if (clb1Items->count() > 0 && doc->previewOn)
            ShowPreview(itemPath(0));
        else
            ClearPreview();
    } catch (...) {
        // A preview that fails here leaves the pane empty; the show is open.
        PreviewImage->setPixmap(QPixmap());
    }
}

void TfmMain::applyDelayControls()
{
    ShowTimer->setInterval(doc->showTimerInterval());
    LbDelay->setText(doc->delayLabel());
    const bool on = doc->advance();
    LbDelay->setVisible(on);
    Delay->setVisible(on);
    lbDelay2->setVisible(on);
}

void TfmMain::recentFilesChanged()
{
    miRecent->clear();
    for (const QString &path : doc->recentFiles.items()) {
        // The caption is the full path; '&' would otherwise mark a shortcut.
        QString caption = path;
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = miRecent->addAction(caption);
        // Queued: opening a show rebuilds this menu, item included.
        connect(
            item, &QAction::triggered, this,
            [this, path] { guarded([&] { RecentFileClick(path); }); }, Qt::QueuedConnection);
    }
    miRecent->menuAction()->setEnabled(!doc->recentFiles.isEmpty());
}

void TfmMain::setBusy(bool busy)
{
    m_busyDepth += busy ? 1 : -1;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

namespace {

QString megabytes(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

// A modal progress dialog that appears when the work takes a moment; every
// report repaints it and lets the window paint itself too.
CjfProgressFn TfmMain::startProgress(const QString &title)
{
    delete m_progress;
    m_progress = new QProgressDialog(this);
    m_progress->setWindowTitle(doc->appTitle);
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->setMinimumDuration(400);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_progress->setLabelText(title);
    return [this, title](const CjfProgress &p) {
        if (!m_progress)
            return true;
        const int permille =
            p.bytesTotal > 0 ? int(qMin<qint64>(1000, p.bytesDone * 1000 / p.bytesTotal)) : 0;
        // Joined, not filled into a pattern: names may hold '%'.
        m_progress->setLabelText(title + QStringLiteral("\nFile ") + QString::number(p.fileIndex + 1)
                                 + QStringLiteral(" of ") + QString::number(p.fileCount)
                                 + QStringLiteral(": ") + p.fileName + QLatin1Char('\n')
                                 + megabytes(p.bytesDone) + QStringLiteral(" of ")
                                 + megabytes(p.bytesTotal));
        m_progress->setValue(permille); // processes events while the dialog is up
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !m_progress->wasCanceled();
    };
}

void TfmMain::finishProgress()
{
    // Deleted at once: a deferred delete would leave the dialog's own
    // show-after-a-moment timer running, and it would pop up after the work.
    delete m_progress;
    m_progress = nullptr;
}

} // namespace lumetra
