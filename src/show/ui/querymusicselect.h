#pragma once
#include <QDialog>

namespace lumetra {

// The advisory shown before the track selection. Created at start-up.
class TfmQueryMusicSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfmQueryMusicSelect(QWidget *parent = nullptr);
};

} // namespace lumetra
