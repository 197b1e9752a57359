// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/mainwindowfilehost.h"

#include "app/ui/mainwindow.h"
#include "browser/ui/imagebrowser.h"
#include "browser/ui/optionspanel.h"
#include "common/ui/previewpanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>

namespace lumetra {

namespace {

QString megabytes(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

MainWindowFileHost::MainWindowFileHost(TfmMain &window)
    : m_window(window)
{
}

MainWindowFileHost::~MainWindowFileHost()
{
    delete m_progress;
}

void MainWindowFileHost::setCaptions(const QString &main, const QString &show)
{
    m_window.setWindowTitle(main);
    emit m_window.showCaptionChanged(show);
}

void MainWindowFileHost::browseTo(const QString &folder)
{
    m_window.Splitter3->browseTo(folder);
}

void MainWindowFileHost::listImages()
{
    m_window.Splitter3->ListImages();
}

void MainWindowFileHost::updateSelAllCaption()
{
    m_window.Splitter3->UpdateSelAllCaption();
}

void MainWindowFileHost::updateStatusBar()
{
    m_window.UpdateStatusBar();
}

void MainWindowFileHost::updateButtons()
{
    m_window.updateActions();
}

void MainWindowFileHost::blankPreview()
{
    m_window.pnPreview->blankPreview();
}

void MainWindowFileHost::previewFirstImage()
{
    m_window.Splitter3->previewFirstImage();
}

void MainWindowFileHost::applyDelayControls()
{
    m_window.ShowTimer->setInterval(m_window.doc->showTimerInterval());
    m_window.pnOptions->applyDelayControls();
}

void MainWindowFileHost::recentFilesChanged()
{
    m_window.recentFilesChanged();
}

void MainWindowFileHost::setBusy(bool busy)
{
    m_busyDepth += busy ? 1 : -1;
    // The working folder fills while a show is opened: the listing is read
    // when the work is done, not halfway.
    m_window.Splitter3->holdRefresh(m_busyDepth > 0);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// A modal progress dialog that appears when the work takes a moment; every
// report repaints it and lets the window paint itself too.
CjfProgressFn MainWindowFileHost::startProgress(const QString &title)
{
    delete m_progress;
    m_progress = new QProgressDialog(&m_window);
    m_progress->setWindowTitle(m_window.doc->appTitle);
    // Modal to the main window only: the help window stays usable.
    m_progress->setWindowModality(Qt::WindowModal);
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
        // Filled in one pass (QString::arg of several strings): names may hold '%'.
        m_progress->setLabelText(
            QCoreApplication::translate("FileProgress", "%1\nFile %2 of %3: %4\n%5 of %6")
                .arg(title, QString::number(p.fileIndex + 1), QString::number(p.fileCount), p.fileName,
                     megabytes(p.bytesDone), megabytes(p.bytesTotal)));
        m_progress->setValue(permille); // processes events while the dialog is up
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return !m_progress->wasCanceled();
    };
}

void MainWindowFileHost::finishProgress()
{
    // Deleted at once: a deferred delete would leave the dialog's own
    // show-after-a-moment timer running, and it would pop up after the work.
    delete m_progress;
    m_progress = nullptr;
}

} // namespace lumetra
