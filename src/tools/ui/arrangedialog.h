// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumetra {

class PreviewPanel;
class ShowDocument;

// The arrange dialog (fmArrange): shows one slide at a time with a small
// preview, its position and the slide count. "<<" and ">>" step through the
// slides; typing another position for the displayed slide exchanges it with
// the slide there when the focus leaves the box. Exchanges go straight into
// the document. Created at start-up and kept for the whole run.
class TfmArrange : public QDialog {
    Q_OBJECT
public:
    explicit TfmArrange(ShowDocument &doc, QWidget *parent = nullptr);

    // The index of the displayed slide.
    int arrangeIndex = 0;

    // The preview (PreviewImage and lbPreviewFile inside): the same pane as
    // the main window's, with the same fit and the same "Cannot read: " text.
    PreviewPanel *pnPreview = nullptr;
    QLineEdit *edPos = nullptr;
    QLabel *lbPos2 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *btBack = nullptr;
    QPushButton *btForward = nullptr;
    QPushButton *btClose = nullptr;

    void FormShow();
    void edPosExit();
    void btBackClick();
    void btForwardClick();
    void btCloseClick();
    // Shows the slide's preview; false (and "Cannot read: " with its name)
    // when it cannot be read.
    bool LoadPreview(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int delta);

    ShowDocument &m_doc;
};

} // namespace lumetra
