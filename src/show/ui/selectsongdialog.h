#pragma once
#include <QDialog>

namespace lumetra {

// The track selection dialog. Created at start-up and kept for the whole run.
class TfmSelectSong : public QDialog {
    Q_OBJECT
public:
    explicit TfmSelectSong(QWidget *parent = nullptr);
};

} // namespace lumetra
