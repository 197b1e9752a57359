// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "export/ui/videoexporter.h"
#include "platform/threadhandover.h"

#include <QDialog>
#include <QElapsedTimer>

#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lumetra {

// The export under way: "Slide 7 of 40", how much is done and the time
// left, and Cancel. The export runs on a thread of its own; the dialog
// keeps the program's windows painted and answering meanwhile, and closes
// itself when the export has ended however it ended.
class TfmExportProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfmExportProgress(QWidget *parent = nullptr);

    // Shows the dialog (modal) while the exporter runs the job; returns
    // the export's result once its thread has ended.
    VideoExportResult run(const VideoExporter &exporter, const VideoExportJob &job);

    // Cancel: the export stops at its next frame.
    void cancel();
    bool cancelling() const { return m_cancel.load(); }
    // What the time-left line says from Cancel to the export's end.
    static QString cancellingText();

    QLabel *lbSlide = nullptr;
    QProgressBar *pbDone = nullptr;
    QLabel *lbTimeLeft = nullptr;
    QPushButton *btCancel = nullptr;

signals:
    // After each change the dialog shows (for tests and screenshots).
    void progressShown(const lumetra::VideoExportProgress &progress);

public slots:
    void reject() override; // Escape and the close box cancel

private:
    void showProgress(const VideoExportProgress &p);

    std::atomic_bool m_cancel{false};
    bool m_running = false;
    // The export's thread reports through it.
    ThreadHandOver *m_handOver = new ThreadHandOver(this);
    QElapsedTimer m_clock;
};

} // namespace lumetra
