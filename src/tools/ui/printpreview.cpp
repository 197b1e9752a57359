// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ui/printpreview.h"

#include "platform/exceptionguard.h"
#include "platform/prompter.h"
#include "help/ui/contexthelp.h"
#include "help/helpcontext.h"
#include "tools/ui/viewedimage.h"
#include "tools/ui/zoomslider.h"
#include "tools/viewertexts.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

namespace lumetra {

namespace {

// Creates a named, raised panel at the given geometry, used here for the dialog's three outer
// panels.
QFrame *panel(QWidget *parent, const char *name, QRect geometry)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setGeometry(geometry);
    return f;
}

// A small picture for the miniature: a 50-megapixel photo is not smoothed
// whole for a drawing of 50 pixels.
QImage miniature(const QImage &picture, QSize size)
{
    // A null picture or an empty size gives a null image, which leaves the miniature with an empty
    // pixmap.
    if (picture.isNull() || size.isEmpty())
        return QImage();
    QImage coarse = picture;
    // Scales in two steps only when either side is more than four times the target. For example,
    // 8000 by 6000 into 120 by 90 goes fast to 480 by 360, then smooth to 120 by 90. The aspect
    // ratio is ignored because the caller passes a size already fitted to the picture.
    if (coarse.width() > 4 * size.width() || coarse.height() > 4 * size.height())
        coarse = picture.scaled(size * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return coarse.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

// The prompter made for this window is owned by m_ownPrompter, and m_prompter binds to it. That is
// only valid because m_ownPrompter is declared, and so initialised, first. PrinterSetup starts as
// the real print dialog.
TfmPreview::TfmPreview(ViewedImage &image, QPrinter &printer, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
    , PrinterSetup(&TfmPreview::runPrinterSetup)
    , m_image(image)
    , m_printer(printer)
    , m_ownPrompter(prompter.forWindow(this))
    , m_prompter(*m_ownPrompter)
{
    setObjectName(QStringLiteral("fmPreview"));
    setWindowTitle(tr("Print Preview"));
    setFixedSize(246, 216);
    // Modal to the window that opened it: the help window stays usable.
    setWindowModality(Qt::WindowModal);

    Panel2 = panel(this, "Panel2", QRect(4, 4, 125, 24));
    setHelpContext(Panel2, HelpContext::PageLayout);
    Label1 = new QLabel(tr("Page Layout"), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(2, 2, 121, 20);

    pnPrv = new QFrame(this);
    pnPrv->setObjectName(QStringLiteral("pnPrv"));
    pnPrv->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A square panel; LayoutPage places the page shape and the miniature inside it in the panel's
    // own coordinates.
    pnPrv->setGeometry(4, 30, PreviewPanelSize, PreviewPanelSize);
    setHelpContext(pnPrv, HelpContext::PageLayout);
    shpPage = new QFrame(pnPrv);
    shpPage->setObjectName(QStringLiteral("shpPage"));
    shpPage->setFrameStyle(QFrame::Box | QFrame::Plain);
    shpPage->setAutoFillBackground(true);
    QPalette paper = shpPage->palette();
    paper.setColor(QPalette::Window, Qt::white);
    paper.setColor(QPalette::WindowText, Qt::black);
    shpPage->setPalette(paper);
    imgPreview = new QLabel(pnPrv);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    // The pixmap is stretched to whatever geometry LayoutPage gives the label, so the picture only
    // needs the right shape, not the exact size.
    imgPreview->setScaledContents(true);

    Panel1 = panel(this, "Panel1", QRect(4, 156, 125, 57));
    setHelpContext(Panel1, HelpContext::PrintScale);
    tbPrZoom = zoomSlider(Panel1, "tbPrZoom", QSlider::TicksAbove);
    tbPrZoom->setGeometry(16, 6, 93, 26);
    setHelpContext(tbPrZoom, HelpContext::PrintScale);
    // A blank in a bold struck-out font: a short dash, the minus sign.
    lb25 = new QLabel(QStringLiteral(" "), Panel1);
    lb25->setObjectName(QStringLiteral("lb25"));
    QFont dash = lb25->font();
    dash.setBold(true);
    dash.setStrikeOut(true);
    dash.setPixelSize(13);
    lb25->setFont(dash);
    lb25->setGeometry(5, 14, 10, 14);
    Label2 = new QLabel(QStringLiteral("+"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(111, 12, 10, 16);
    lbZoom = new QLabel(printScaleLine(100), Panel1);
    lbZoom->setObjectName(QStringLiteral("lbZoom"));
    lbZoom->setAlignment(Qt::AlignCenter);
    lbZoom->setGeometry(2, 35, 121, 16);

    Panel3 = panel(this, "Panel3", QRect(135, 4, 107, 207));
    btPrint = new QPushButton(tr("&Print"), Panel3);
    btPrint->setObjectName(QStringLiteral("btPrint"));
    btPrint->setGeometry(16, 8, 75, 63);
    btSetup = new QPushButton(tr("&Setup..."), Panel3);
    btSetup->setObjectName(QStringLiteral("btSetup"));
    btSetup->setGeometry(16, 77, 75, 25);
    setHelpContext(btSetup, HelpContext::PrintSetup);
    btCancel = new QPushButton(tr("&Cancel"), Panel3);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(16, 106, 75, 25);
    Bevel1 = new QFrame(Panel3);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Bevel1->setGeometry(6, 137, 95, 2);
    rbOrient = new QGroupBox(tr("Orientation"), Panel3);
    rbOrient->setObjectName(QStringLiteral("rbOrient"));
    rbOrient->setGeometry(3, 142, 101, 60);
    rbPortrait = new QRadioButton(tr("Portrait"), rbOrient);
    rbPortrait->setObjectName(QStringLiteral("rbPortrait"));
    rbLandscape = new QRadioButton(tr("Landscape"), rbOrient);
    rbLandscape->setObjectName(QStringLiteral("rbLandscape"));
    auto *radios = new QVBoxLayout(rbOrient);
    radios->setContentsMargins(3, 2, 2, 2);
    radios->setSpacing(0);
    radios->addWidget(rbPortrait);
    radios->addWidget(rbLandscape);
    m_orientGroup = new QButtonGroup(this);
    // Ids 0 and 1 are what rbOrientClick turns into portrait and landscape.
    m_orientGroup->addButton(rbPortrait, 0);
    m_orientGroup->addButton(rbLandscape, 1);
    rbPortrait->setChecked(true);

    connect(tbPrZoom, &QSlider::valueChanged, this, &TfmPreview::tbPrZoomChange);
    // Clicks only: LayoutPage sets the buttons from the printer without
    // running the handler.
    connect(m_orientGroup, &QButtonGroup::idClicked, this, &TfmPreview::rbOrientClick);
    connect(btPrint, &QPushButton::clicked, this, &TfmPreview::btPrintClick);
    connect(btSetup, &QPushButton::clicked, this, &TfmPreview::btSetupClick);
    connect(btCancel, &QPushButton::clicked, this, &TfmPreview::btCancelClick);
}

TfmPreview::~TfmPreview() = default;

void TfmPreview::Execute()
{
    // Checked before any layout work. The message goes through this window's prompter, and the
    // dialog is not shown.
    if (m_image.isNull()) {
        m_prompter.message(Prompter::Kind::Error,
                           tr("There is no image to print. Open an image that can be read first."));
        return;
    }
    FormShow();
    exec();
}

void TfmPreview::FormShow()
{
    // The layout comes first; showMiniature depends only on the image, so the two steps could run
    // in either order.
    LayoutPage();
    showMiniature();
    btPrint->setFocus();
}

void TfmPreview::LayoutPage()
{
    // The radio buttons follow the printer. setChecked does not emit idClicked, so rbOrientClick
    // does not run again from here.
    const bool portrait = m_printer.pageLayout().orientation() == QPageLayout::Portrait;
    (portrait ? rbPortrait : rbLandscape)->setChecked(true);
    imageWidth = m_image.size().width();
    imageHeight = m_image.size().height();
    // The printable area is taken in device pixels at the printer's resolution; pageWidth and
    // pageHeight are that area, not the whole sheet.
    const QRect page = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    pageWidth = page.width();
    pageHeight = page.height();
    // The qualified name calls the free layout function rather than this method. When the result
    // is invalid, the page shape and the miniature keep their previous geometry.
    layout = lumetra::LayoutPage(pageWidth, pageHeight, imageWidth, imageHeight, tbPrZoom->value());
    if (!layout.valid)
        return;
    const PageRect &s = layout.shape;
    shpPage->setGeometry(s.left, s.top, s.width(), s.height());
    const PageRect &m = layout.preview;
    // A miniature of no size (small scales) shows nothing.
    imgPreview->setVisible(m.width() > 0 && m.height() > 0);
    // isVisibleTo is used instead of isVisible so the check still holds before the dialog itself
    // is on screen.
    if (imgPreview->isVisibleTo(pnPrv))
        imgPreview->setGeometry(m.left, m.top, m.width(), m.height());
}

void TfmPreview::showMiniature()
{
    // Drawn stretched: a picture of the panel's size is detail enough.
    const QSize most(PreviewPanelSize, PreviewPanelSize);
    // Fits the image inside the square panel keeping its shape. A landscape image 4000 by 3000
    // takes the full panel width and three quarters of its height.
    const QSize picture = m_image.size().scaled(most, Qt::KeepAspectRatio);
    imgPreview->setPixmap(QPixmap::fromImage(miniature(m_image.picture(), picture)));
}

bool TfmPreview::PrintImage()
{
    // Each failure below goes to reportException and returns false, so btPrintClick leaves the
    // dialog open.
    if (!layout.valid) {
        reportException(
            m_image.isNull() ? tr("There is no image to print.")
                             : tr("The printer reports no printable area on its page."));
        return false;
    }
    // Without an installed printer Qt prints to PDF, and needs a file for it.
    if (m_printer.outputFormat() == QPrinter::PdfFormat && m_printer.outputFileName().isEmpty()) {
        reportException(tr("No printer is installed. Choose \"Setup...\" to pick a printer or to print to a PDF file."));
        return false;
    }
    // No more pixels than the print shows: a 100-megapixel photo printed
    // small is sent at its printed size, and only what lands on the page.
    const PageRect &r = layout.printRect;
    // The picture is asked for at the printed size of printRect, not at the image's full size.
    const QImage picture = m_image.pictureFor(QSize(r.width(), r.height()));
    if (picture.isNull()) {
        reportException(
            tr("Cannot read the image to print: %1").arg(m_image.errorString()));
        return false;
    }
    // printPart chooses the part of the picture that falls on the page and where it is drawn. An
    // empty source draws nothing, but the job still begins and ends.
    const PrintPart part = printPart(r, pageWidth, pageHeight, picture.size());
    QPainter painter;
    if (!painter.begin(&m_printer)) {
        reportException(tr("The printer could not start the print job."));
        return false;
    }
    // What falls outside the printable area is not printed.
    painter.setClipRect(QRect(0, 0, pageWidth, pageHeight));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!part.source.isEmpty())
        painter.drawImage(part.target, picture.copy(part.source));
    if (!painter.end()) {
        reportException(tr("The print job failed."));
        return false;
    }
    return true;
}

void TfmPreview::btPrintClick()
{
    // A failed print leaves the dialog open.
    if (PrintImage())
        accept();
}

void TfmPreview::btSetupClick()
{
    if (PrinterSetup)
        PrinterSetup(m_printer, this);
    // The layout and the miniature are rebuilt after the set-up whether or not the user accepted
    // it, since the printer may have changed.
    LayoutPage();
    showMiniature();
}

void TfmPreview::btCancelClick()
{
    reject();
}

void TfmPreview::rbOrientClick(int index)
{
    // The index is the button-group id: 0 for portrait and anything else for landscape. The
    // miniature's picture is left as it is; only its placement changes.
    m_printer.setPageOrientation(index == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    LayoutPage();
}

void TfmPreview::tbPrZoomChange(int position)
{
    // Each slider move relabels the scale and lays the page out again. The miniature's picture is
    // kept, because it is only stretched to the new geometry.
    lbZoom->setText(printScaleLine(position));
    LayoutPage();
}

void TfmPreview::runPrinterSetup(QPrinter &printer, QWidget *parent)
{
    // Edits the program's printer in place. Turning on PrintToFile lets the user pick a PDF file,
    // which PrintImage requires when no printer is installed.
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(tr("Print Setup"));
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    // The dialog only sets the printer up: its button must not say "Print".
    for (QDialogButtonBox *box : dialog.findChildren<QDialogButtonBox *>())
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
            ok->setText(tr("OK"));
    dialog.exec();
}

} // namespace lumetra
