// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ui/viewwindow.h"

#include "platform/exceptionguard.h"
#include "document/paths.h"
#include "document/showdocument.h"
#include "platform/prompter.h"
#include "tools/ui/toolglyphs.h"
#include "tools/ui/zoomedimage.h"
#include "tools/ui/zoomslider.h"
#include "tools/viewertexts.h"
#include "tools/viewerzoom.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumetra {

namespace {

// Draws a vertical sunken line in the tool panel at x. It sits 3 pixels from the top and is 31
// high, so it spans most of the panel's fixed 37-pixel height.
QFrame *separator(QWidget *parent, const char *name, int x)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    f->setGeometry(x, 3, 2, 31);
    return f;
}

} // namespace

// Members are built in the header's order. viewJpeg gets the budget first, and m_ownPrompter is
// declared before m_prompter, so the reference binds to the prompter just made for this window.
TfmView::TfmView(const ShowDocument &doc, Prompter &prompter, QWidget *parent,
                 DecodeBudget budget)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
    , viewJpeg(budget)
    , m_doc(doc)
    , m_ownPrompter(prompter.forWindow(this))
    , m_prompter(*m_ownPrompter)
{
    setObjectName(QStringLiteral("fmView"));
    setWindowTitle(QStringLiteral("fmView"));
    setSizeGripEnabled(true);
    // Modal to the window that opened it: the help window stays usable.
    setWindowModality(Qt::WindowModal);

    // The panel has a fixed height of 37, and its children are placed by fixed geometry rather
    // than by a layout. The x positions 6, 162, 170, 201 and 210 keep them from overlapping.
    pnTools = new QFrame(this);
    pnTools->setObjectName(QStringLiteral("pnTools"));
    pnTools->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnTools->setLineWidth(2);
    pnTools->setFixedHeight(37);

    // The slider takes y 2 to 22, and its label below it takes 21 to 35.
    tbZoom = zoomSlider(pnTools, "tbZoom", QSlider::TicksBelow);
    tbZoom->setGeometry(6, 2, 150, 20);

    // The label starts at 100 to match the value zoomSlider gives the slider. The slider's signal
    // is connected only at the end, so no change fires while the panel is built.
    lbZoom = new QLabel(viewerZoomLine(100), pnTools);
    lbZoom->setObjectName(QStringLiteral("lbZoom"));
    lbZoom->setAlignment(Qt::AlignCenter);
    lbZoom->setGeometry(6, 21, 150, 14);

    Bevel1 = separator(pnTools, "Bevel1", 162);

    btPrint = new QToolButton(pnTools);
    btPrint->setObjectName(QStringLiteral("btPrint"));
    btPrint->setIcon(printerGlyph());
    btPrint->setToolTip(tr("Print"));
    btPrint->setAutoRaise(true);
    btPrint->setGeometry(170, 6, 25, 25);

    Bevel2 = separator(pnTools, "Bevel2", 201);

    lbTitle = new QLabel(tr("File:"), pnTools);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setTextFormat(Qt::PlainText);
    lbTitle->setGeometry(210, 3, 390, 15);
    lbCaption = new QLabel(tr("Caption:"), pnTools);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    lbCaption->setTextFormat(Qt::PlainText);
    lbCaption->setGeometry(210, 19, 390, 15);

    // widgetResizable is false, so scrollCanvas keeps the size sizeAndPlace gives it, and the
    // scroll bars follow the zoomed image.
    ImageScroll = new QScrollArea(this);
    ImageScroll->setObjectName(QStringLiteral("ImageScroll"));
    ImageScroll->setWidgetResizable(false);
    ImageScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollCanvas = new QWidget;
    scrollCanvas->setObjectName(QStringLiteral("scrollCanvas"));
    // imgPix draws from viewJpeg by reference and stays hidden until LoadImage has a picture for
    // it.
    imgPix = new ZoomedImage(viewJpeg, scrollCanvas);
    imgPix->setObjectName(QStringLiteral("imgPix"));
    imgPix->hide();
    ImageScroll->setWidget(scrollCanvas);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnTools);
    layout->addWidget(ImageScroll, 1);

    // The window opens with a client area of 612 x 448.
    resize(612, 448);

    // Connected after setup, so the initial slider value calls no handler.
    connect(tbZoom, &QSlider::valueChanged, this, &TfmView::tbZoomChange);
    connect(btPrint, &QToolButton::clicked, this, &TfmView::btPrintClick);
}

TfmView::~TfmView() = default;

int TfmView::zoom() const
{
    return tbZoom->value();
}

// FormShow runs first, so the window opens with the new lines and image. exec() then blocks until
// the window is closed.
void TfmView::ViewImage(const QString &folder, const QString &fileName)
{
    FormShow(folder, fileName);
    exec();
}

void TfmView::FormShow(const QString &folder, const QString &fileName)
{
    // The caption and file lines are set before loading, so they show the new file even when it
    // cannot be read.
    lbCaption->setText(viewerCaptionLine(m_doc.slideFiles, m_doc.slideCaptions, fileName));
    lbTitle->setText(viewerFileLine(fileName));
    // AddSlash joins the folder and the file name.
    if (!LoadImage(AddSlash(folder) + fileName)) {
        // The window still opens, empty; its caption keeps its last text.
        reportException(
            tr("Cannot load the image %1: %2").arg(fileName, viewJpeg.errorString()));
        return;
    }
    setWindowTitle(viewerWindowCaption(m_doc.appTitle, fileName));
    if (viewJpeg.isIncomplete())
        m_prompter.message(
            Prompter::Kind::Warning,
            tr("The image %1 is incomplete: the image data ends early. Only the part "
                           "the file holds is shown.")
                .arg(fileName));
}

// Hides the picture and empties the canvas before opening, so a failed open leaves neither the old
// picture nor its scroll range.
bool TfmView::LoadImage(const QString &path)
{
    imgPix->hide();
    imgPix->move(0, 0);
    scrollCanvas->resize(0, 0);
    if (!viewJpeg.open(path))
        return false;
    // Sizing comes before prepare, because imgPix->size() must already be the zoomed size the
    // decode aims at.
    sizeAndPlace();
    // Decoded at the size shown when that is smaller than the image.
    if (!viewJpeg.prepare(imgPix->size())) {
        // The decode failed, so the canvas is emptied again and imgPix stays hidden.
        scrollCanvas->resize(0, 0);
        return false;
    }
    imgPix->show();
    imgPix->update();
    return true;
}

// For example, a 1000 x 800 image at 50 % shows as 500 x 400. In a 612 x 448 window, left = (612 -
// 500) / 2 = 56, the room is 448 - 40 = 408, and top = (408 - 400) / 2 = 4. The canvas becomes 556
// x 404.
void TfmView::sizeAndPlace()
{
    const QSize image = viewJpeg.size();
    const ViewerSize shown = zoomImage(image.width(), image.height(), zoom());
    const ViewerPos at = placeImage(width(), height(), shown);
    imgPix->setGeometry(at.left, at.top, shown.width, shown.height);
    scrollCanvas->resize(at.left + shown.width, at.top + shown.height);
}

void TfmView::tbZoomChange(int position)
{
    // The label follows the slider even when there is no image.
    lbZoom->setText(viewerZoomLine(position));
    if (viewJpeg.isNull())
        return;
    sizeAndPlace();
    // A zoom past what was decoded reads the file again, larger; should
    // that fail, the smaller picture is drawn stretched.
    viewJpeg.prepare(imgPix->size());
    imgPix->update();
}

void TfmView::btPrintClick()
{
    if (viewJpeg.isNull()) {
        m_prompter.message(Prompter::Kind::Error,
                           tr("There is no image to print. Open an image that can be read first."));
        return;
    }
    // Only the signal is sent here; the owner reacts to it.
    emit printRequested();
}

} // namespace lumetra
