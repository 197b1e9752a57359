// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "tools/ui/viewedimage.h"

#include <QDialog>

#include <memory>

class QFrame;
class QLabel;
class QScrollArea;
class QSlider;
class QToolButton;

namespace lumetra {

class Prompter;
class ShowDocument;
class ZoomedImage;

// The image viewer (fmView): one image of the browsed folder at a zoom of 25
// to 200 %, with its file name and its caption when it is a slide of the show.
// Created at start-up and kept for the whole run; it keeps its size and its
// zoom between showings, and the image it showed last (viewJpeg), which the
// print preview prints. It reads the document and never changes it.
class TfmView : public QDialog {
    Q_OBJECT
public:
    // Decodes within `budget`: the program hands its one decode budget.
    TfmView(const ShowDocument &doc, Prompter &prompter, QWidget *parent = nullptr,
            DecodeBudget budget = JpegLoader::currentDecodeBudget());
    ~TfmView() override;

    // Shows the image `fileName` of `folder` modally (FormShow, then the
    // window), modal to its parent window only. A file that cannot be read
    // is reported through the application's error handler, naming the cause,
    // and the window still opens, empty; a file that ends inside its image
    // data shows what it holds, with a warning that it is incomplete.
    void ViewImage(const QString &folder, const QString &fileName);
    // What a showing does before the window appears: the caption and file
    // lines, the image, the window caption.
    void FormShow(const QString &folder, const QString &fileName);
    // Loads a JPEG file and sizes and places imgPix at the current zoom.
    // False when it cannot be read (viewJpeg.errorString() says why); imgPix
    // then stays hidden.
    bool LoadImage(const QString &path);
    // The user moved the zoom track bar.
    void tbZoomChange(int position);
    // The print button: the print preview, or a message when there is no
    // image to print.
    void btPrintClick();

    int zoom() const;

    ViewedImage viewJpeg;

    QFrame *pnTools = nullptr;
    QSlider *tbZoom = nullptr;
    QLabel *lbZoom = nullptr;
    QToolButton *btPrint = nullptr;
    QLabel *lbTitle = nullptr;
    QLabel *lbCaption = nullptr;
    QFrame *Bevel1 = nullptr;
    QFrame *Bevel2 = nullptr;
    QScrollArea *ImageScroll = nullptr;
    QWidget *scrollCanvas = nullptr; // what ImageScroll scrolls over
    ZoomedImage *imgPix = nullptr;

signals:
    // The owner shows the print preview.
    void printRequested();

private:
    void sizeAndPlace();

    const ShowDocument &m_doc;
    std::unique_ptr<Prompter> m_ownPrompter; // this window's boxes and dialogs
    Prompter &m_prompter;
};

} // namespace lumetra
