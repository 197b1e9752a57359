#pragma once
#include <QDialog>

namespace lumetra {

// The image viewer. Created at start-up and kept for the whole run.
class TfmView : public QDialog {
    Q_OBJECT
public:
    explicit TfmView(QWidget *parent = nullptr);
};

} // namespace lumetra
