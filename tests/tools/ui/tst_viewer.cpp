// SPDX-License-Identifier: GPL-3.0-or-later
// The image viewer: zoom, placement, captions, reduced decoding, large and
// rotated photos, load failures, and F1 doing nothing.
#include "platform/exceptionguard.h"
#include "document/showdocument.h"
#include "help/ui/contexthelp.h"
#include "imagefiles.h"
#include "platform/ui/jpegloader.h"
#include "testsupport.h"
#include "tools/ui/viewwindow.h"
#include "tools/ui/zoomedimage.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace lumetra;
using test::ScriptedPrompter;

namespace {

bool writeJpeg(const QString &path, int w, int h, QColor left, QColor right)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(left);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = w / 2; x < w; ++x)
            line[x] = right.rgb();
    }
    return img.save(path, "JPEG", 90);
}

bool writeJpeg(const QString &path, int w, int h)
{
    return writeJpeg(path, w, h, QColor(200, 120, 60), QColor(200, 120, 60));
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40
        && qAbs(a.blue() - b.blue()) < 40;
}

} // namespace

class TestViewer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void placement_data();
    void placement();
    void zoomChangeReplaces();
    void smallZooms_data();
    void smallZooms();
    void zoomKeptBetweenImages();
    void zoomKeys();
    void captionsAndTitle_data();
    void captionsAndTitle();
    void loadFailure();
    void loadFailureNamesTheCause_data();
    void loadFailureNamesTheCause();
    void incompleteFileShowsItsTopPart();
    void hugeClaimDecodesWithinTheBudget();
    void printRequest();
    void exifRotatedStandsUpright();
    void largePhotoPastQtsLimit();
    void f1DoesNothing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<ShowDocument> m_doc;
    std::unique_ptr<TfmView> m_view;
    QStringList m_errors;
};

void TestViewer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_doc = std::make_unique<ShowDocument>();
    m_view = std::make_unique<TfmView>(*m_doc, *m_prompter);
    m_errors.clear();
    setExceptionHandler([this](const QString &m) { m_errors << m; });
    QVERIFY(writeJpeg(m_dir->filePath("640x480.jpg"), 640, 480));
    QVERIFY(writeJpeg(m_dir->filePath("100x100.jpg"), 100, 100));
}

void TestViewer::cleanup()
{
    setExceptionHandler({});
    m_view.reset();
    m_doc.reset();
    m_prompter.reset();
    m_dir.reset();
}

void TestViewer::placement_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QRect>("imgPix");
    QTest::addColumn<QSize>("decoded");
    // 640 x 480 in a 612 x 448 client area.
    QTest::newRow("100%: at the corner") << 100 << QRect(0, 0, 640, 480) << QSize(640, 480);
    QTest::newRow("50%: centred, decoded at half size") << 50 << QRect(146, 84, 320, 240) << QSize(320, 240);
    QTest::newRow("150%: at the corner, whole image") << 150 << QRect(0, 0, 960, 720) << QSize(640, 480);
    QTest::newRow("30%: a pixel lost") << 30 << QRect(210, 132, 191, 143) << QSize(191, 143);
}

void TestViewer::placement()
{
    QFETCH(int, zoom);
    m_view->tbZoom->setValue(zoom);
    m_view->resize(612, 448);
    m_view->FormShow(m_dir->path(), "640x480.jpg");
    QCOMPARE(m_view->width(), 612);
    QCOMPARE(m_view->height(), 448);
    QTEST(m_view->imgPix->geometry(), "imgPix");
    QTEST(m_view->viewJpeg.picture().size(), "decoded");
    QVERIFY(m_view->imgPix->isVisibleTo(m_view.get()));
    QVERIFY(m_errors.isEmpty());
}

// From 50 % to 150 %: the image goes to the corner and the scroll box runs
// over the whole image with no blank margin; the file is read again, whole.
void TestViewer::zoomChangeReplaces()
{
    m_view->tbZoom->setValue(50);
    m_view->resize(612, 448);
    m_view->FormShow(m_dir->path(), "640x480.jpg");
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    QCOMPARE(m_view->imgPix->pos(), QPoint(146, 84));
    m_view->tbZoom->setValue(150);
    QCOMPARE(m_view->lbZoom->text(), QString("Zoom: 150%"));
    QCOMPARE(m_view->imgPix->geometry(), QRect(0, 0, 960, 720));
    QCOMPARE(m_view->scrollCanvas->size(), QSize(960, 720));
    QCOMPARE(m_view->viewJpeg.picture().size(), QSize(640, 480));
    const QWidget *port = m_view->ImageScroll->viewport();
    QCOMPARE(m_view->ImageScroll->horizontalScrollBar()->maximum(), 960 - port->width());
    QCOMPARE(m_view->ImageScroll->verticalScrollBar()->maximum(), 720 - port->height());
    // Back to 50 %: centred again, and the larger picture serves.
    m_view->tbZoom->setValue(50);
    QCOMPARE(m_view->imgPix->geometry(), QRect(146, 84, 320, 240));
    QCOMPARE(m_view->viewJpeg.picture().size(), QSize(640, 480));
}

void TestViewer::smallZooms_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QSize>("shown");
    QTest::newRow("30% of 100 x 100") << 30 << QSize(29, 29);
    QTest::newRow("25% of 100 x 100") << 25 << QSize(25, 25);
}

void TestViewer::smallZooms()
{
    QFETCH(int, zoom);
    m_view->tbZoom->setValue(zoom);
    m_view->FormShow(m_dir->path(), "100x100.jpg");
    QTEST(m_view->imgPix->size(), "shown");
    QTEST(m_view->viewJpeg.picture().size(), "shown");
}

void TestViewer::zoomKeptBetweenImages()
{
    m_view->tbZoom->setValue(75);
    m_view->FormShow(m_dir->path(), "640x480.jpg");
    QCOMPARE(m_view->imgPix->size(), QSize(480, 360));
    m_view->FormShow(m_dir->path(), "100x100.jpg");
    QCOMPARE(m_view->tbZoom->value(), 75);
    QCOMPARE(m_view->imgPix->size(), QSize(75, 75));
    QCOMPARE(m_view->lbZoom->text(), QString("Zoom: 75%"));
}

// Arrow keys step 5, page keys 25, within 25 to 200.
void TestViewer::zoomKeys()
{
    m_view->FormShow(m_dir->path(), "640x480.jpg");
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->tbZoom->setFocus();
    QTest::keyClick(m_view->tbZoom, Qt::Key_Right);
    QCOMPARE(m_view->lbZoom->text(), QString("Zoom: 105%"));
    QTest::keyClick(m_view->tbZoom, Qt::Key_PageUp);
    QCOMPARE(m_view->tbZoom->value(), 130);
    QCOMPARE(m_view->imgPix->size(), QSize(832, 624));
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(m_view->tbZoom, Qt::Key_PageDown);
    QCOMPARE(m_view->lbZoom->text(), QString("Zoom: 25%"));
    QCOMPARE(m_view->imgPix->size(), QSize(160, 120));
}

void TestViewer::captionsAndTitle_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("line");
    QTest::newRow("a caption") << "  Sunset" << "Caption:   Sunset";
    QTest::newRow("a blank caption") << " " << "Caption: none";
    QTest::newRow("an empty caption") << "" << "Caption: none";
}

void TestViewer::captionsAndTitle()
{
    QFETCH(QString, caption);
    m_doc->slideFiles.setItems({m_dir->filePath("640x480.jpg")});
    m_doc->slideCaptions.setItems({caption});
    m_view->FormShow(m_dir->path(), "640x480.jpg");
    QTEST(m_view->lbCaption->text(), "line");
    QCOMPARE(m_view->lbTitle->text(), QString("File: 640x480.jpg"));
    QCOMPARE(m_view->windowTitle(), QString("Lumetra - 640x480.jpg"));
    // An image that is no slide.
    m_view->FormShow(m_dir->path(), "100x100.jpg");
    QCOMPARE(m_view->lbCaption->text(), QString("Caption: none"));
    QCOMPARE(m_view->windowTitle(), QString("Lumetra - 100x100.jpg"));
}

// The failure goes to the application's error handler; the window keeps its
// caption, shows the new lines, and stays empty through zoom changes.
void TestViewer::loadFailure()
{
    m_view->FormShow(m_dir->path(), "640x480.jpg");
    QVERIFY(QFile::copy(test::fixturesDir() + "/text.jpg", m_dir->filePath("text.jpg")));
    m_doc->slideFiles.setItems({m_dir->filePath("text.jpg")});
    m_doc->slideCaptions.setItems({"Words"});
    m_view->FormShow(m_dir->path(), "text.jpg");
    QCOMPARE(m_errors.size(), 1);
    QVERIFY2(m_errors.first().startsWith("Cannot load the image text.jpg"), qPrintable(m_errors.first()));
    QCOMPARE(m_view->lbTitle->text(), QString("File: text.jpg"));
    QCOMPARE(m_view->lbCaption->text(), QString("Caption: Words"));
    QCOMPARE(m_view->windowTitle(), QString("Lumetra - 640x480.jpg"));
    QVERIFY(m_view->viewJpeg.isNull());
    QVERIFY(!m_view->imgPix->isVisibleTo(m_view.get()));
    m_view->tbZoom->setValue(150);
    QVERIFY(!m_view->imgPix->isVisibleTo(m_view.get()));
    QCOMPARE(m_view->scrollCanvas->size(), QSize(0, 0));
    // A missing file fails the same way.
    m_view->FormShow(m_dir->path(), "gone.jpg");
    QCOMPARE(m_errors.size(), 2);
}

void TestViewer::loadFailureNamesTheCause_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // written when not empty; else the fixture
    QTest::addColumn<QString>("message");
    QFile f(test::fixturesDir() + "/baseline-160x120.jpg");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    const qsizetype scan = whole.indexOf(QByteArray("\xff\xda", 2));
    QVERIFY(scan > 0);
    QTest::newRow("empty") << "empty.jpg" << QByteArray() << "Cannot load the image empty.jpg: the file is empty";
    QTest::newRow("text") << "text.jpg" << QByteArray() << "Cannot load the image text.jpg: not a JPEG image";
    QTest::newRow("a PNG named .jpg") << "png-named.jpg" << QByteArray()
                                      << "Cannot load the image png-named.jpg: not a JPEG image";
    QTest::newRow("random bytes") << "noise.jpg" << QByteArray("\x13\x97\xfe\x01\x88\x42\x00\xc3", 8)
                                  << "Cannot load the image noise.jpg: not a JPEG image";
    QTest::newRow("cut inside the header") << "header.jpg" << whole.left(scan / 2)
                                           << "Cannot load the image header.jpg: the image data ends early";
    QTest::newRow("gone") << "gone.jpg" << QByteArray()
                          << "Cannot load the image gone.jpg: the file does not exist";
}

// The error names the cause, in the message the viewer has always shown.
void TestViewer::loadFailureNamesTheCause()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = m_dir->filePath(file);
    if (!bytes.isEmpty())
        QVERIFY(test::writeFile(path, bytes));
    else if (file != "gone.jpg")
        QVERIFY(QFile::copy(test::fixturesDir() + "/" + file, path));
    m_view->FormShow(m_dir->path(), file);
    QCOMPARE(m_errors, QStringList{message});
    QVERIFY(m_view->viewJpeg.isNull());
    QVERIFY(m_prompter->boxes.isEmpty());
}

// A file cut off inside its image data: its top part shows, and a warning
// says the image is incomplete.
void TestViewer::incompleteFileShowsItsTopPart()
{
    QVERIFY(QFile::copy(test::fixturesDir() + "/truncated.jpg", m_dir->filePath("cut.jpg")));
    QVERIFY(QFile::copy(test::fixturesDir() + "/baseline-160x120.jpg", m_dir->filePath("whole.jpg")));
    m_view->FormShow(m_dir->path(), "whole.jpg");
    const QImage whole = m_view->viewJpeg.picture();
    QVERIFY(m_prompter->boxes.isEmpty());
    m_view->FormShow(m_dir->path(), "cut.jpg");
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_prompter->texts(),
             QStringList{"The image cut.jpg is incomplete: the image data ends early. Only the "
                         "part the file holds is shown."});
    QCOMPARE(m_prompter->boxes.first().kind, Prompter::Kind::Warning);
    QCOMPARE(m_view->windowTitle(), QString("Lumetra - cut.jpg"));
    QVERIFY(m_view->imgPix->isVisibleTo(m_view.get()));
    const QImage cut = m_view->viewJpeg.picture();
    QCOMPARE(cut.size(), QSize(160, 120));
    // The top rows are the picture's own.
    for (int x = 0; x < 160; x += 20)
        QVERIFY(test::near(cut.pixelColor(x, 2), whole.pixelColor(x, 2)));
}

// A file whose header claims 30000 x 20000 pixels (2.4 GB decoded whole):
// the viewer plans its decode within the same budget the loader checks, so
// it shows (at half size) instead of failing as "too large to decode".
void TestViewer::hugeClaimDecodesWithinTheBudget()
{
    const QString path = m_dir->filePath("claims.jpg");
    QVERIFY(test::writeJpeg(path, 64, 48));
    QVERIFY(test::claimJpegSize(path, 30000, 20000));
    // The limit the program sets at start-up on a machine of 4 GB or more.
    QImageReader::setAllocationLimit(2048);
    m_view = std::make_unique<TfmView>(*m_doc, *m_prompter);
    m_view->tbZoom->setValue(100);
    m_view->FormShow(m_dir->path(), "claims.jpg");
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join('\n')));
    QCOMPARE(m_view->viewJpeg.size(), QSize(30000, 20000));
    QCOMPARE(m_view->viewJpeg.picture().size(), QSize(15000, 10000));
    QCOMPARE(m_view->imgPix->size(), QSize(30000, 20000));
    m_view.reset();
}

void TestViewer::printRequest()
{
    QSignalSpy spy(m_view.get(), &TfmView::printRequested);
    m_view->FormShow(m_dir->path(), "640x480.jpg");
    QTest::mouseClick(m_view->btPrint, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QVERIFY(m_prompter->boxes.isEmpty());
    // After a failed load there is nothing to print.
    m_view->FormShow(m_dir->path(), "gone.jpg");
    QTest::mouseClick(m_view->btPrint, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_prompter->boxes.size(), 1);
    QCOMPARE(m_prompter->boxes.first().kind, Prompter::Kind::Error);
    QVERIFY(m_prompter->boxes.first().text.startsWith("There is no image to print."));
}

// Stored 160 x 120 with EXIF orientation 6: shown 120 x 160, also when
// decoded at a reduced size.
void TestViewer::exifRotatedStandsUpright()
{
    QVERIFY(QFile::copy(test::fixturesDir() + "/exif-orientation6-160x120.jpg",
                        m_dir->filePath("turned.jpg")));
    m_view->FormShow(m_dir->path(), "turned.jpg");
    QCOMPARE(m_view->imgPix->size(), QSize(120, 160));
    QCOMPARE(m_view->viewJpeg.picture().size(), QSize(120, 160));
    m_view->tbZoom->setValue(50);
    m_view->FormShow(m_dir->path(), "turned.jpg");
    QCOMPARE(m_view->imgPix->size(), QSize(60, 80));
    QCOMPARE(m_view->viewJpeg.picture().size(), QSize(60, 80));
}

// A photo whose whole decode Qt refuses by default (over 128 MB): shown at
// 25 % from a reduced decode, then at 200 % from the whole image, painted
// correctly where the view is.
void TestViewer::largePhotoPastQtsLimit()
{
    const QString path = m_dir->filePath("large.jpg");
    const QColor red(220, 30, 30), blue(30, 30, 220);
    QVERIFY(writeJpeg(path, 6400, 6000, red, blue));
    // What Qt's default limit does to such a photo.
    QImageReader::setAllocationLimit(128);
    {
        QImageReader plain(path, "jpeg");
        QVERIFY(plain.read().isNull());
    }
    // The program decides its budget once and hands it to the viewer;
    // the viewer leaves Qt's limit, the whole program's, alone.
    const DecodeBudget budget = DecodeBudget::forThisMachine();
    JpegLoader::useDecodeBudget(budget);
    m_view = std::make_unique<TfmView>(*m_doc, *m_prompter, nullptr, budget);
    QCOMPARE(QImageReader::allocationLimit(), budget.megabytes());
    m_view->tbZoom->setValue(25);
    m_view->FormShow(m_dir->path(), "large.jpg");
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_view->viewJpeg.picture().size(), QSize(1600, 1500));
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->tbZoom->setValue(200);
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_view->imgPix->size(), QSize(12800, 12000));
    QCOMPARE(m_view->viewJpeg.picture().size(), QSize(6400, 6000));
    // The left end shows the red half, the right end the blue one.
    QWidget *port = m_view->ImageScroll->viewport();
    const QPoint middle(port->width() / 2, port->height() / 2);
    QVERIFY(near(port->grab().toImage().pixelColor(middle), red));
    m_view->ImageScroll->horizontalScrollBar()->setValue(
        m_view->ImageScroll->horizontalScrollBar()->maximum());
    QVERIFY(near(port->grab().toImage().pixelColor(middle), blue));
}

// The viewer has no help context: F1 there asks for nothing, while F1 in a
// window with a number does.
void TestViewer::f1DoesNothing()
{
    test::RecordingHelp help;
    QWidget owner;
    setHelpContext(&owner, 200);
    new ContextHelp(&owner, help, ContextHelp::Style::Window);
    owner.show();
    QVERIFY(QTest::qWaitForWindowActive(&owner));
    QTest::keyClick(&owner, Qt::Key_F1);
    QCOMPARE(help.requests.size(), 1);
    QCOMPARE(help.requests.first().context, 200);

    TfmView view(*m_doc, *m_prompter, &owner);
    view.FormShow(m_dir->path(), "640x480.jpg");
    view.show();
    view.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &view);
    view.tbZoom->setFocus();
    QTest::keyClick(view.tbZoom, Qt::Key_F1);

    QTest::keyClick(&view, Qt::Key_F1);
    QCOMPARE(help.requests.size(), 1);
}

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
