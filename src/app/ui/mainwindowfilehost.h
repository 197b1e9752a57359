// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "showfile/filecommands.h"

class QProgressDialog;

namespace lumetra {

class TfmMain;

// What the commands on show files (New, Open, Save) ask of the main window,
// answered by its panels: captions, the browser, the preview, the status bar
// and commands, the hourglass, and the progress of long reads and writes.
class MainWindowFileHost : public FileCommandsHost {
public:
    explicit MainWindowFileHost(TfmMain &window);
    ~MainWindowFileHost() override;

    // A show is being read or written.
    bool busy() const { return m_busyDepth > 0; }

    void setCaptions(const QString &mainCaption, const QString &showCaption) override;
    void browseTo(const QString &folder) override;
    void listImages() override;
    void updateSelAllCaption() override;
    void updateStatusBar() override;
    void updateButtons() override;
    void blankPreview() override;
    void previewFirstImage() override;
    void applyDelayControls() override;
    void recentFilesChanged() override;
    void setBusy(bool busy) override;
    CjfProgressFn startProgress(const QString &title) override;
    void finishProgress() override;

private:
    TfmMain &m_window;
    QProgressDialog *m_progress = nullptr;
    int m_busyDepth = 0;
};

} // namespace lumetra
