// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace lumetra {

class TfmSelectSong;

// The "Advisory" that Begin Show shows when music is on and no track is
// chosen: choose tracks now, or go on without music. Neither changes the
// music option. Created at start-up.
class TfmQueryMusicSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfmQueryMusicSelect(TfmSelectSong &selectSong, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *btSelect = nullptr;
    QPushButton *btContinue = nullptr;

    // "Select &Music Tracks": the track dialog in place of this one.
    void btSelectClick();
    // "&Continue without Music", and the close box.
    void btContinueClick();

private:
    TfmSelectSong &m_selectSong;
};

} // namespace lumetra
