// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "tools/pagelayout.h"

#include <QDialog>
#include <functional>
#include <memory>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSlider;

namespace lumetra {

class Prompter;
class ViewedImage;

// The print preview (fmPreview): the viewer's image on one page of the
// printer, centred, at a scale of 25 to 200 % of the size that fits the page,
// with a miniature of the page, the orientation and the printer set-up.
// Created when first wanted and kept for the rest of the run; the scale
// survives between showings and the orientation lives in the printer.
class TfmPreview : public QDialog {
    Q_OBJECT
public:
    // `printer` is the program's printer, kept for the whole run.
    TfmPreview(ViewedImage &image, QPrinter &printer, Prompter &prompter,
               QWidget *parent = nullptr);
    ~TfmPreview() override;

    // Shows the dialog modally for the image in the viewer. An empty viewer
    // (its last load failed) has nothing to print: a message, no dialog.
    void Execute();
    // What each showing does: the layout from the printer and the image, the
    // miniature's picture, the focus on "&Print".
    void FormShow();
    // Recomputes the layout and the miniature from the printer and the image.
    void LayoutPage();
    // Prints the image into printRect as one job. False when it failed; the
    // failure has gone to the application's error handler.
    bool PrintImage();

    void btPrintClick();
    void btSetupClick();
    void btCancelClick();
    void rbOrientClick(int index);
    void tbPrZoomChange(int position);

    // The printer set-up dialog; tests put a scripted one here.
    std::function<void(QPrinter &printer, QWidget *parent)> PrinterSetup;
    // The real one: the platform's print dialog, used to choose the printer,
    // paper and orientation (or a PDF file) without printing.
    static void runPrinterSetup(QPrinter &printer, QWidget *parent);

    // What LayoutPage computed last (imageWidth/Height, pageWidth/Height,
    // printScale, printRect, the miniature).
    int imageWidth = 0;
    int imageHeight = 0;
    int pageWidth = 0;
    int pageHeight = 0;
    PageLayout layout;

    QFrame *Panel2 = nullptr;
    QLabel *Label1 = nullptr;
    QFrame *pnPrv = nullptr;
    QFrame *shpPage = nullptr;
    QLabel *imgPreview = nullptr;
    QFrame *Panel1 = nullptr;
    QSlider *tbPrZoom = nullptr;
    QLabel *lb25 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lbZoom = nullptr;
    QFrame *Panel3 = nullptr;
    QPushButton *btPrint = nullptr;
    QPushButton *btSetup = nullptr;
    QPushButton *btCancel = nullptr;
    QFrame *Bevel1 = nullptr;
    QGroupBox *rbOrient = nullptr;
    QRadioButton *rbPortrait = nullptr;
    QRadioButton *rbLandscape = nullptr;

private:
    void showMiniature();

    ViewedImage &m_image;
    QPrinter &m_printer;
    std::unique_ptr<Prompter> m_ownPrompter; // this window's boxes and dialogs
    Prompter &m_prompter;
    QButtonGroup *m_orientGroup = nullptr;
};

} // namespace lumetra
