#pragma once
#include <QDialog>

namespace lumetra {

// The arrange dialog. Created at start-up and kept for the whole run.
class TfmArrange : public QDialog {
    Q_OBJECT
public:
    explicit TfmArrange(QWidget *parent = nullptr);
};

} // namespace lumetra
