// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumetra {

class ShowDocument;
class CaptionRoomValidator;

// The caption editor (fmCaption): one line of text for the slide at
// editIndex. Every way of closing it stores the box's text trimmed; there is
// no cancel. Created at start-up and kept for the whole run.
class TfmCaption : public QDialog {
    Q_OBJECT
public:
    explicit TfmCaption(ShowDocument &doc, QWidget *parent = nullptr);

    // The slide being edited; the main window sets it before each showing.
    int editIndex = 0;

    QLineEdit *edCaption = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *lbCaption = nullptr;
    QPushButton *btOK = nullptr;

    void FormShow();
    void FormClose();
    void btOKClick();

    // Closing by any way (OK, the close box, the system menu, Alt+F4, Escape)
    // stores the caption first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    ShowDocument &m_doc;
    CaptionRoomValidator *m_validator = nullptr;
};

} // namespace lumetra
