#pragma once
#include <QDialog>

namespace lumetra {

// The caption editor. Created at start-up and kept for the whole run.
class TfmCaption : public QDialog {
    Q_OBJECT
public:
    explicit TfmCaption(QWidget *parent = nullptr);
};

} // namespace lumetra
