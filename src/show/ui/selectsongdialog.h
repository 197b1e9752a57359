// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/songdecoder.h"
#include "show/tracklibrary.h"

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QThreadPool>

#include <atomic>
#include <memory>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace lumetra {

class MidiDevice;
class ShowDocument;
class ThreadHandOver;

// "Select Audio Tracks" (fmSelectSong): the track library on the right, the
// show's chosen tracks in a numbered grid on the left. Every choice goes
// straight into the document's trackFiles; there is no cancel. The preview
// plays library tracks on a device of its own. Created at start-up and kept
// for the whole run. The library lists MIDI files and songs together; under a
// song's name stand its title, artist and length, read by decoders from
// `songs` off the user interface's thread (and kept for the run), so a large
// library opens at once and its songs' lines fill in as they are read.
class TfmSelectSong : public QDialog {
    Q_OBJECT
public:
    TfmSelectSong(ShowDocument &doc, const QString &exeDir, MidiDevice &preview,
                  QWidget *parent = nullptr, SongDecoderMaker songs = {});
    ~TfmSelectSong() override;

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

    // What the list shows under the name of its item `row`: a song's title,
    // artist and length once read (empty for a MIDI file, and until then).
    QString songText(int row) const;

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
    // Gives the listed songs their lines: at once from what was read before,
    // the others once read on the pool.
    void describeSongs();
    void songDescribed(int generation, const QString &name, const QString &path, qint64 size,
                       const QDateTime &modified, const QString &text);

    // A song's line, for the file as it was when it was read.
    struct SongLine {
        qint64 size = -1;
        QDateTime modified;
        QString text;
    };

    ShowDocument &m_doc;
    MidiDevice &m_preview;
    TrackSelection m_tracks;
    bool m_selectingByCode = false;
    SongDecoderMaker m_songs;
    QHash<QString, SongLine> m_songLines; // by path
    int m_listing = 0; // counts the listings: a line read for an earlier one is only kept
    QThreadPool m_probes;
    std::shared_ptr<std::atomic_bool> m_stopProbes;
    ThreadHandOver *m_handOver = nullptr;
};

} // namespace lumetra
