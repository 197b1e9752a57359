// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "show/tracklibrary.h"

#include <QDialog>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace lumetra {

class MidiDevice;
class ShowDocument;

// "Select Audio Tracks" (fmSelectSong): the track library on the right, the
// show's chosen tracks in a numbered grid on the left. Every choice goes
// straight into the document's trackFiles; there is no cancel. The preview
// plays library tracks on a device of its own. Created at start-up and kept
// for the whole run.
class TfmSelectSong : public QDialog {
    Q_OBJECT
public:
    TfmSelectSong(ShowDocument &doc, const QString &exeDir, MidiDevice &preview,
                  QWidget *parent = nullptr);

    // ---- Fields --------------------------------------------------------------
    const QString audioDir;
    QString previewPath;
    QString dragName;
    int trackCount() const { return m_tracks.trackCount(); }

    // ---- Controls ------------------------------------------------------------
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Bevel1 = nullptr;
    QListWidget *lbxMusicFiles = nullptr;
    // The grid; its header is the fixed top row, which holds track 1.
    QTableWidget *stgTracks = nullptr;
    QPushButton *btReset = nullptr;
    QPushButton *btPreview = nullptr;
    QPushButton *btClxPreview = nullptr;
    QPushButton *btDone = nullptr;

    // A grid cell as the user sees it; row 0 is the fixed top row.
    QString cell(int row, int column) const;
    int gridRowCount() const;

    // ---- Handlers ------------------------------------------------------------
    void FormShow();
    void FormClose();
    void FillTrackGrid(const TextList &list);
    void AddTrack(const QString &name);
    void lbxMusicFilesClick();
    void lbxMusicFilesDblClick();
    void lbxMusicFilesKeyPress(QChar key);
    void lbxMusicFilesMouseDown(const QPoint &pos);
    // The grid takes a drag only from the library list.
    bool stgTracksDragOver(const QObject *source) const;
    void stgTracksDragDrop(const QObject *source);
    void btResetClick();
    void btPreviewClick();
    void btClxPreviewClick();
    void btDoneClick();

    // Every close, by Ok or the close box, runs FormClose.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void writeGrid();
    void showPreviewButton(bool preview);
    QString selectedName() const;

    ShowDocument &m_doc;
    MidiDevice &m_preview;
    TrackSelection m_tracks;
    bool m_selectingByCode = false;
};

} // namespace lumetra
