#pragma once
#include <QDialog>

namespace lumetra {

// The print preview. Created at start-up and kept for the whole run.
class TfmPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfmPreview(QWidget *parent = nullptr);
};

} // namespace lumetra
