// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "export/videoexportjob.h"
#include "export/videoplan.h"
#include "platform/prompter.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lumetra {


// "Export Video": the target file, the format (MP4 or WebM), the frame
// size and the quality, with the video's length and an estimate of its size
// before the export starts. Accepting checks the target: a name of one of
// the two formats, a folder that exists, and an existing file replaced only
// when the user says so.
class TfmExportVideo : public QDialog {
    Q_OBJECT
public:
    // `show` is the show to export (its target and settings are not read);
    // `initial` the choices the dialog starts with.
    // `songs` reads the lengths of the show's songs.
    TfmExportVideo(Prompter &prompter, const VideoExportJob &show, const VideoSettings &initial,
                   const QString &target, QWidget *parent = nullptr, const SongDecoderMaker &songs = {});

    VideoSettings settings() const;
    QString target() const;

    // ---- Controls -------------------------------------------------------------
    QLineEdit *edTarget = nullptr;
    QPushButton *btBrowse = nullptr;
    QRadioButton *rbMp4 = nullptr;
    QRadioButton *rbWebM = nullptr;
    QComboBox *cbSize = nullptr;
    QComboBox *cbQuality = nullptr;
    QCheckBox *chkEndWithMusic = nullptr; // "End with the music"
    QLabel *lbLength = nullptr;
    QLabel *lbMotion = nullptr; // which motion the video will have
    QLabel *lbEstimate = nullptr;
    QPushButton *btExport = nullptr;
    QPushButton *btCancel = nullptr;

public slots:
    void accept() override;

private:
    void buildControls();
    void btBrowseClick();
    void formatChanged();
    void updateEstimate();
    // The plan for the choices, its length in the length line.
    void replan();

    std::unique_ptr<Prompter> m_ownPrompter; // this window's boxes and dialogs
    Prompter &m_prompter;
    VideoExportJob m_show;
    QList<ExportTrack> m_tracks;
    VideoPlan m_plan;
};

} // namespace lumetra
