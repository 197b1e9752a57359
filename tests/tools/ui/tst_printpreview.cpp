// SPDX-License-Identifier: GPL-3.0-or-later
// The print preview: the page layout through the dialog on a printer whose
// page the test sets, real prints to PDF checked by rendering them, the
// printer set-up, a missing printer, and F1 help.
#include "platform/exceptionguard.h"
#include "help/ui/contexthelp.h"
#include "testsupport.h"
#include "tools/ui/printpreview.h"
#include "tools/ui/viewedimage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace lumetra;
using test::ScriptedPrompter;

namespace {

const QColor Ink(20, 40, 160);

// A PDF printer with a printable page of 4800 x 6600 printer pixels
// (8 x 11 inches at 600 dots per inch, no margins), or smaller by margins
// of `margins` inches all round.
std::unique_ptr<QPrinter> testPrinter(const QString &pdf, double margins = 0)
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(pdf);
    p->setResolution(600);
    p->setPageSize(QPageSize(QSizeF(8, 11), QPageSize::Inch, QStringLiteral("Test page")));
    p->setPageMargins(QMarginsF(margins, margins, margins, margins), QPageLayout::Inch);
    p->setPageOrientation(QPageLayout::Portrait);
    return p;
}

QRect rect(const PageRect &r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

// The page rendered by pdftoppm at `dpi`; a null image when it failed.
QImage render(const QString &pdf, int dpi)
{
    const QString out = pdf + QStringLiteral(".page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, out});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QImage();
    return QImage(out + QStringLiteral(".png"));
}

// The pixel sizes of the images embedded in a PDF.
QList<QSize> pdfImages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QList<QSize> sizes;
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return sizes;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() > 4 && f.at(2) == "image")
            sizes << QSize(f.at(3).toInt(), f.at(4).toInt());
    }
    return sizes;
}

int pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The bounding box of the ink on a rendered page.
QRect inkBox(const QImage &page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qBlue(page.pixel(x, y)) > 100 && qRed(page.pixel(x, y)) < 100)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestPrintPreview : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void scaleLabel();
    void cancelKeepsScaleAndOrientation();
    void setupFollowsPrinter();
    void realSetupDialogOpensAndCloses();
    void printToPdf_data();
    void printToPdf();
    void printSendsOnlyThePixelsItShows_data();
    void printSendsOnlyThePixelsItShows();
    void noPrinter();
    void printerFails();
    void nothingToPrint();
    void contextHelp();

private:
    bool loadImage(int w, int h);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<ViewedImage> m_image;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<TfmPreview> m_preview;
    QStringList m_errors;
};

void TestPrintPreview::initTestCase()
{
    // The printing tests need poppler's tools; the project's setup installs them.
    QVERIFY2(!QStandardPaths::findExecutable("pdftoppm").isEmpty(), "pdftoppm is missing (poppler-utils)");
    QVERIFY2(!QStandardPaths::findExecutable("pdfinfo").isEmpty(), "pdfinfo is missing (poppler-utils)");
    QVERIFY2(!QStandardPaths::findExecutable("pdfimages").isEmpty(), "pdfimages is missing (poppler-utils)");
}

void TestPrintPreview::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_image = std::make_unique<ViewedImage>();
    m_printer = testPrinter(m_dir->filePath("out.pdf"));
    m_preview = std::make_unique<TfmPreview>(*m_image, *m_printer, *m_prompter);
    m_errors.clear();
    setExceptionHandler([this](const QString &m) { m_errors << m; });
}

void TestPrintPreview::cleanup()
{
    setExceptionHandler({});
    m_preview.reset();
    m_printer.reset();
    m_image.reset();
    m_prompter.reset();
    m_dir.reset();
}

bool TestPrintPreview::loadImage(int w, int h)
{
    const QString path = m_dir->filePath(QStringLiteral("%1x%2.jpg").arg(w).arg(h));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Ink);
    return img.save(path, "JPEG", 95) && m_image->open(path) && m_image->prepare(QSize(w, h));
}

void TestPrintPreview::layout_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<float>("printScale");
    QTest::addColumn<QRect>("printRect");
    QTest::addColumn<QRect>("shape");
    // The miniature, worked out by hand from the rule; empty when nothing
    // is shown.
    QTest::addColumn<QRect>("miniature");
    QTest::newRow("640 x 480 at 100%") << QSize(640, 480) << 100 << false << 3.75f
                                       << QRect(QPoint(1200, 2400), QPoint(3599, 4199))
                                       << QRect(30, 18, 65, 89) << QRect(50, 54, 24, 16);
    QTest::newRow("640 x 480 at 200%: full page width")
        << QSize(640, 480) << 200 << false << 7.5f << QRect(QPoint(0, 1500), QPoint(4799, 5099))
        << QRect(30, 18, 65, 89) << QRect(34, 42, 57, 40);
    QTest::newRow("640 x 480 at 25%: no miniature")
        << QSize(640, 480) << 25 << false << 0.9375f << QRect(QPoint(2100, 3075), QPoint(2699, 3524))
        << QRect(30, 18, 65, 89) << QRect();
    QTest::newRow("500 x 1000 at 100%: the float fit moves a pixel")
        << QSize(500, 1000) << 100 << false << float(float(4800.0L / 500) * 0.5L)
        << QRect(QPoint(1199, 899), QPoint(3598, 5698)) << QRect(30, 18, 65, 89)
        << QRect(50, 34, 24, 56);
    QTest::newRow("500 x 1000 at 200%: past top and bottom")
        << QSize(500, 1000) << 200 << false << float(4800.0L / 500)
        << QRect(QPoint(0, -1500), QPoint(4799, 8099)) << QRect(30, 18, 65, 89)
        << QRect(34, 2, 57, 121);
    QTest::newRow("100 x 80 at 100%: capped at 20") << QSize(100, 80) << 100 << false << 20.0f
                                                    << QRect(QPoint(1400, 2500), QPoint(3399, 4099))
                                                    << QRect(30, 18, 65, 89) << QRect(53, 56, 19, 13);
    QTest::newRow("landscape page") << QSize(640, 480) << 100 << true << 5.0f
                                    << QRect(QPoint(1700, 1200), QPoint(4899, 3599))
                                    << QRect(12, 26, 100, 72) << QRect(42, 48, 40, 28);
}

// Every layout case on the dialog itself: the scale set on its track bar,
// the orientation chosen with its radio group, the printer's page read by it.
void TestPrintPreview::layout()
{
    QFETCH(QSize, image);
    QFETCH(int, scale);
    QFETCH(bool, landscape);
    QFETCH(QRect, miniature);
    QVERIFY(loadImage(image.width(), image.height()));
    m_preview->tbPrZoom->setValue(scale);
    m_preview->FormShow();
    if (landscape)
        m_preview->rbLandscape->click();
    QCOMPARE(m_printer->pageLayout().orientation(),
             landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QCOMPARE(m_preview->pageWidth, landscape ? 6600 : 4800);
    QCOMPARE(m_preview->pageHeight, landscape ? 4800 : 6600);
    QCOMPARE(m_preview->imageWidth, image.width());
    QCOMPARE(m_preview->imageHeight, image.height());
    QTEST(m_preview->layout.printScale, "printScale");
    QTEST(rect(m_preview->layout.printRect), "printRect");
    QTEST(m_preview->shpPage->geometry(), "shape");
    QCOMPARE(m_preview->imgPreview->isVisibleTo(m_preview.get()), !miniature.isEmpty());
    if (!miniature.isEmpty())
        QCOMPARE(m_preview->imgPreview->geometry(), miniature);
    QCOMPARE(m_preview->rbLandscape->isChecked(), landscape);
}

void TestPrintPreview::scaleLabel()
{
    QVERIFY(loadImage(640, 480));
    m_preview->FormShow();
    QCOMPARE(m_preview->lbZoom->text(), QString("Scale: 100%"));
    m_preview->tbPrZoom->setValue(150);
    QCOMPARE(m_preview->lbZoom->text(), QString("Scale: 150%"));
    QCOMPARE(rect(m_preview->layout.printRect).width(), 3600);
}

// Landscape then Cancel: the printer stays in landscape, the scale stays,
// and the next showing starts from them.
void TestPrintPreview::cancelKeepsScaleAndOrientation()
{
    QVERIFY(loadImage(640, 480));
    m_preview->FormShow();
    m_preview->show();
    m_preview->rbLandscape->click();
    m_preview->tbPrZoom->setValue(150);
    QTest::mouseClick(m_preview->btCancel, Qt::LeftButton);
    QVERIFY(!m_preview->isVisible());
    QCOMPARE(m_preview->result(), int(QDialog::Rejected));
    QCOMPARE(m_printer->pageLayout().orientation(), QPageLayout::Landscape);
    m_preview->FormShow();
    QVERIFY(m_preview->rbLandscape->isChecked());
    QCOMPARE(m_preview->tbPrZoom->value(), 150);
    QCOMPARE(m_preview->pageWidth, 6600);
    QVERIFY(!QFile::exists(m_dir->filePath("out.pdf")));
}

// Whatever the set-up dialog did, the layout and the radio group follow the
// printer afterwards.
void TestPrintPreview::setupFollowsPrinter()
{
    QVERIFY(loadImage(640, 480));
    m_preview->FormShow();
    int runs = 0;
    m_preview->PrinterSetup = [&runs](QPrinter &p, QWidget *) {
        ++runs;
        p.setPageOrientation(QPageLayout::Landscape);
    };
    QTest::mouseClick(m_preview->btSetup, Qt::LeftButton);
    QCOMPARE(runs, 1);
    QVERIFY(m_preview->rbLandscape->isChecked());
    QCOMPARE(rect(m_preview->layout.printRect), QRect(QPoint(1700, 1200), QPoint(4899, 3599)));
    QCOMPARE(m_preview->shpPage->geometry(), QRect(12, 26, 100, 72));
    // A set-up that changes nothing (cancelled) leaves the layout as it was.
    m_preview->PrinterSetup = [&runs](QPrinter &, QWidget *) { ++runs; };
    QTest::mouseClick(m_preview->btSetup, Qt::LeftButton);
    QCOMPARE(runs, 2);
    QCOMPARE(m_preview->shpPage->geometry(), QRect(12, 26, 100, 72));
}

// The platform's dialog itself, on a printer without a print queue: it
// opens as a set-up dialog (no "Print" button) and closes without harm.
void TestPrintPreview::realSetupDialogOpensAndCloses()
{
    QVERIFY(loadImage(640, 480));
    m_preview->FormShow();
    QString title, className;
    QStringList buttons;
    QTimer::singleShot(0, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        title = box->windowTitle();
        className = box->metaObject()->className();
        for (QDialogButtonBox *b : box->findChildren<QDialogButtonBox *>())
            for (QAbstractButton *button : b->buttons())
                buttons << button->text();
        static_cast<QDialog *>(box)->reject();
    });
    QTest::mouseClick(m_preview->btSetup, Qt::LeftButton);
    QCOMPARE(title, QString("Print Setup"));
    QCOMPARE(className, QString("QPrintDialog"));
    QVERIFY2(buttons.contains("OK") && !buttons.contains("&Print") && !buttons.contains("Print"),
             qPrintable(buttons.join(',')));
    QVERIFY(m_preview->layout.valid);
    QVERIFY(m_errors.isEmpty());
}

void TestPrintPreview::printToPdf_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QRect>("printRect");
    QTest::addColumn<double>("margins"); // inches all round
    QTest::newRow("640 x 480 at 100%") << QSize(640, 480) << 100 << false
                                       << QRect(QPoint(1200, 2400), QPoint(3599, 4199)) << 0.0;
    QTest::newRow("landscape") << QSize(640, 480) << 100 << true
                               << QRect(QPoint(1700, 1200), QPoint(4899, 3599)) << 0.0;
    QTest::newRow("past the page: the middle part") << QSize(500, 1000) << 200 << false
                                                    << QRect(QPoint(0, -1500), QPoint(4799, 8099)) << 0.0;
    // A printable area of 6 x 9 inches: 3600 x 5400 printer pixels. The
    // image runs past its top and bottom; the margins stay blank.
    QTest::newRow("past the printable area: not into the margins")
        << QSize(300, 800) << 200 << false << QRect(QPoint(0, -2100), QPoint(3599, 7499)) << 1.0;
}

// One print makes one job of one page, and the image lands where printRect
// says: checked on the page rendered at 30 dots per inch (1/20 of the
// printer's), within a pixel of the rendering.
void TestPrintPreview::printToPdf()
{
    QFETCH(QSize, image);
    QFETCH(int, scale);
    QFETCH(bool, landscape);
    QFETCH(QRect, printRect);
    QFETCH(double, margins);
    if (margins > 0) {
        m_preview.reset();
        m_printer = testPrinter(m_dir->filePath("out.pdf"), margins);
        m_preview = std::make_unique<TfmPreview>(*m_image, *m_printer, *m_prompter);
    }
    QVERIFY(loadImage(image.width(), image.height()));
    m_preview->tbPrZoom->setValue(scale);
    m_preview->FormShow();
    m_preview->show();
    if (landscape)
        m_preview->rbLandscape->click();
    QCOMPARE(rect(m_preview->layout.printRect), printRect);
    QTest::mouseClick(m_preview->btPrint, Qt::LeftButton);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
    QCOMPARE(m_preview->result(), int(QDialog::Accepted));
    QVERIFY(!m_preview->isVisible());

    const QString pdf = m_dir->filePath("out.pdf");
    QCOMPARE(pdfPages(pdf), 1);
    const QImage page = render(pdf, 30);
    QVERIFY(!page.isNull());
    const double k = 30.0 / 600.0;
    const double m = margins * 30;
    QCOMPARE(page.size(), landscape ? QSize(330, 240) : QSize(240, 330));
    const QRectF expected(m + printRect.left() * k, m + printRect.top() * k, printRect.width() * k,
                          printRect.height() * k);
    // Only the printable area takes ink.
    const QRectF printable(m, m, m_preview->pageWidth * k, m_preview->pageHeight * k);
    const QRectF onPage = expected.intersected(printable);
    const QRect ink = inkBox(page);
    QVERIFY(!ink.isEmpty());
    const QRectF found(ink.left(), ink.top(), ink.width(), ink.height());
    QVERIFY2(qAbs(found.left() - onPage.left()) <= 1 && qAbs(found.top() - onPage.top()) <= 1
                 && qAbs(found.right() - onPage.right()) <= 1
                 && qAbs(found.bottom() - onPage.bottom()) <= 1,
             qPrintable(QStringLiteral("ink at %1,%2 %3x%4, expected %5,%6 %7x%8")
                            .arg(found.left()).arg(found.top()).arg(found.width()).arg(found.height())
                            .arg(onPage.left()).arg(onPage.top()).arg(onPage.width())
                            .arg(onPage.height())));
}

void TestPrintPreview::printSendsOnlyThePixelsItShows_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QSize>("sent"); // empty: the printed size
    // 3000 x 2250 at 25 %: printed about 600 x 450 printer pixels.
    QTest::newRow("a large photo printed small: its printed size") << QSize(3000, 2250) << 25 << QSize();
    QTest::newRow("a small image enlarged: its own pixels") << QSize(640, 480) << 100 << QSize(640, 480);
    // Printed 4800 x 9600 from y = -1500 on a page 6600 high: rows 156.25
    // to 843.75 of the image's 1000 land on it, so 156 to 843 are sent.
    QTest::newRow("cut by the page: only what lands on it") << QSize(500, 1000) << 200 << QSize(500, 688);
}

// The printer gets no more pixels than the print shows at its resolution.
void TestPrintPreview::printSendsOnlyThePixelsItShows()
{
    QFETCH(QSize, image);
    QFETCH(int, scale);
    QFETCH(QSize, sent);
    QVERIFY(loadImage(image.width(), image.height()));
    QCOMPARE(m_image->picture().size(), image);
    m_preview->tbPrZoom->setValue(scale);
    m_preview->FormShow();
    m_preview->show();
    QTest::mouseClick(m_preview->btPrint, Qt::LeftButton);
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
    const PageRect &r = m_preview->layout.printRect;
    if (sent.isEmpty()) {
        sent = QSize(r.width(), r.height());
        QVERIFY(qAbs(sent.width() - 600) <= 1 && qAbs(sent.height() - 450) <= 1);
    }
    QCOMPARE(pdfImages(m_dir->filePath("out.pdf")), QList<QSize>{sent});
}

// Without a print queue Qt would print to PDF and needs a file: a clear
// message through the error handler, the dialog stays open, nothing crashes.
void TestPrintPreview::noPrinter()
{
    QVERIFY(loadImage(640, 480));
    m_printer->setOutputFileName(QString());
    m_preview->FormShow();
    m_preview->show();
    QTest::mouseClick(m_preview->btPrint, Qt::LeftButton);
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().startsWith("No printer is installed."), qPrintable(m_errors.first()));
    QVERIFY(m_preview->isVisible());
}

// A job the printer cannot start is reported, and the dialog stays open.
void TestPrintPreview::printerFails()
{
    QVERIFY(loadImage(640, 480));
    m_printer->setOutputFileName(m_dir->filePath("no/such/folder/out.pdf"));
    m_preview->FormShow();
    m_preview->show();
    QTest::mouseClick(m_preview->btPrint, Qt::LeftButton);
    QCOMPARE(m_errors, QStringList{"The printer could not start the print job."});
    QVERIFY(m_preview->isVisible());
}

// A viewer whose last load failed holds no image: printing is refused with a
// message and the dialog does not open.
void TestPrintPreview::nothingToPrint()
{
    QVERIFY(!m_image->open(m_dir->filePath("missing.jpg")));
    m_preview->Execute();
    QCOMPARE(m_prompter->boxes.size(), 1);
    QVERIFY(m_prompter->boxes.first().text.startsWith("There is no image to print."));
    QVERIFY(!m_preview->isVisible());
    QVERIFY(m_errors.isEmpty());
}

// F1 and the help button: the topic of the control, or of the panel that
// holds it, as a pop-up at the control's corner; nothing where none has one.
void TestPrintPreview::contextHelp()
{
    QVERIFY(loadImage(640, 480));
    test::RecordingHelp help;
    new ContextHelp(m_preview.get(), help, ContextHelp::Style::Popup);
    QVERIFY(m_preview->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    m_preview->FormShow();
    m_preview->show();
    m_preview->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_preview.get());

    struct Case {
        QWidget *control;
        int topic;
    };
    const Case f1Cases[] = {{m_preview->btSetup, 845}, {m_preview->tbPrZoom, 840},
                            {m_preview->btPrint, 0}, {m_preview->rbPortrait, 0}};
    for (const Case &c : f1Cases) {
        help.requests.clear();
        c.control->setFocus();
        QTest::keyClick(c.control, Qt::Key_F1);
        QCOMPARE(help.requests.size(), c.topic ? 1 : 0);
        if (c.topic) {
            QCOMPARE(help.requests.first().kind, test::RecordingHelp::Kind::Popup);
            QCOMPARE(help.requests.first().context, c.topic);
            QCOMPARE(help.requests.first().at, c.control->mapToGlobal(QPoint(0, 0)));
        }
    }

    // The help button, then a click on a label: the label has no number of
    // its own; the panel that holds it has.
    const Case clickCases[] = {{m_preview->Label1, 930}, {m_preview->lb25, 840},
                               {m_preview->shpPage, 930}, {m_preview->btCancel, 0}};
    for (const Case &c : clickCases) {
        help.requests.clear();
        const QPoint inside(c.control->width() / 2, c.control->height() / 2);
        QHelpEvent query(QEvent::QueryWhatsThis, inside, c.control->mapToGlobal(inside));
        QApplication::sendEvent(c.control, &query);
        QCOMPARE(query.isAccepted(), c.topic != 0);
        QHelpEvent click(QEvent::WhatsThis, inside, c.control->mapToGlobal(inside));
        QApplication::sendEvent(c.control, &click);
        QCOMPARE(help.requests.size(), c.topic ? 1 : 0);
        if (c.topic) {
            QCOMPARE(help.requests.first().context, c.topic);
            QCOMPARE(help.requests.first().at, c.control->mapToGlobal(QPoint(0, 0)));
        }
    }
}

QTEST_MAIN(TestPrintPreview)
#include "tst_printpreview.moc"
