// SPDX-License-Identifier: GPL-3.0-or-later
// The credits box: the splash and the about box, made anew for each showing.
#include "tools/ui/creditsbox.h"
#include "tools/ui/toolglyphs.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

using namespace lumetra;

namespace {

// What a test saw of the box while it was shown.
struct Seen {
    bool shown = false;
    bool frameless = false;
    bool titleButtons = false;
    bool versionVisible = false;
    bool timerActive = false;
    QSize size;
    QString title;
    QString version;
    bool versionFits = false; // the whole line shows in its label
    QString ok;
    QSize picture;
};

Seen look(TfmCreditsR *box)
{
    Seen s;
    s.shown = box->isVisible();
    const Qt::WindowFlags f = box->windowFlags();
    s.frameless = f.testFlag(Qt::FramelessWindowHint);
    s.titleButtons = f.testFlag(Qt::WindowCloseButtonHint) || f.testFlag(Qt::WindowMinimizeButtonHint)
        || f.testFlag(Qt::WindowMaximizeButtonHint) || f.testFlag(Qt::WindowContextHelpButtonHint);
    s.versionVisible = box->pnVersion->isVisible() && box->btOK->isVisible();
    s.timerActive = box->tmCredits->isActive();
    s.size = box->size();
    s.title = box->windowTitle();
    s.version = box->Label1->text();
    s.versionFits = box->Label1->sizeHint().width() <= box->Label1->width()
                    && box->Label1->geometry().right() < box->btOK->geometry().left();
    s.ok = box->btOK->text();
    s.picture = box->imgCredits->pixmap().size();
    return s;
}

TfmCreditsR *openBox()
{
    return qobject_cast<TfmCreditsR *>(QApplication::activeModalWidget());
}

// Closes a box still open after 20 s, one that would never have closed by
// itself, so that a failing test ends; fired() tells whether it had to.
class Safety : public QObject {
public:
    Safety()
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (TfmCreditsR *box = openBox()) {
                m_fired = true;
                box->close();
            }
        });
        m_timer.start(20000);
    }
    bool fired() const { return m_fired; }

private:
    QTimer m_timer;
    bool m_fired = false;
};

} // namespace

class TestCredits : public QObject {
    Q_OBJECT
private slots:
    void splashClosesByItself();
    void closedByClickOnPicture_data();
    void closedByClickOnPicture();
    void aboutBox();
    void otherModesShowNothing();
    void picture();
    void textsFitThePicture_data();
    void textsFitThePicture();
};

// Borderless, the picture only, closed by its timer.
void TestCredits::splashClosesByItself()
{
    Seen seen;
    QTimer::singleShot(0, this, [&] {
        if (TfmCreditsR *box = openBox())
            seen = look(box);
    });
    Safety safety;
    TfmCreditsR::ShowCredits(nullptr, TfmCreditsR::Splash, 50);
    QVERIFY(!safety.fired());
    QVERIFY(seen.shown);
    QVERIFY(seen.frameless);
    QVERIFY(!seen.versionVisible);
    QVERIFY(seen.timerActive);
    QCOMPARE(seen.size, QSize(273, 213));
    QCOMPARE(seen.picture, QSize(273, 213));
    // Freed when it closed.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<TfmCreditsR *>(w));
}

void TestCredits::closedByClickOnPicture_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("splash") << int(TfmCreditsR::Splash);
    QTest::newRow("about") << int(TfmCreditsR::About);
}

// A click on the picture closes the box in either mode, long before the
// splash timer would.
void TestCredits::closedByClickOnPicture()
{
    QFETCH(int, mode);
    bool clicked = false;
    QPointer<TfmCreditsR> seenBox;
    QTimer::singleShot(0, this, [&] {
        if (TfmCreditsR *box = openBox()) {
            seenBox = box;
            QTest::mouseClick(box->imgCredits, Qt::LeftButton);
            clicked = true;
        }
    });
    Safety safety;
    TfmCreditsR::ShowCredits(nullptr, quint8(mode), 600000);
    QVERIFY(!safety.fired()); // the click closed it
    QVERIFY(clicked);
    QVERIFY(seenBox.isNull()); // freed
}

void TestCredits::aboutBox()
{
    QWidget owner;
    owner.show();
    Seen seen;
    bool okClicked = false;
    QTimer::singleShot(0, this, [&] {
        if (TfmCreditsR *box = openBox()) {
            seen = look(box);
            QTest::mouseClick(box->btOK, Qt::LeftButton);
            okClicked = true;
        }
    });
    Safety safety;
    // A short splash time must not matter: the about box has no timer.
    TfmCreditsR::ShowCredits(&owner, TfmCreditsR::About, 1);
    QVERIFY(!safety.fired());
    QVERIFY(okClicked);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QString("About Lumetra"));
    // The program's own version, the one `lumetra --version` prints.
    QProcess program;
    program.start(QStringLiteral(LUMETRA_PROGRAM), {QStringLiteral("--version")});
    QVERIFY(program.waitForFinished(60000));
    const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput()).trimmed();
    QVERIFY2(printed.startsWith("Lumetra "), qPrintable(printed));
    QCOMPARE(seen.version, "Version " + printed.mid(8));
    QVERIFY(seen.versionFits);
    QCOMPARE(seen.ok, QString("OK"));
    QVERIFY(seen.versionVisible);
    QVERIFY(!seen.frameless);
    QVERIFY(!seen.titleButtons);
    QVERIFY(!seen.timerActive);
    QCOMPARE(seen.size, QSize(274, 244));
    QVERIFY(owner.findChildren<TfmCreditsR *>().isEmpty());
}

void TestCredits::otherModesShowNothing()
{
    int opened = 0;
    QTimer::singleShot(0, this, [&] {
        if (TfmCreditsR *box = openBox()) {
            ++opened;
            box->close();
        }
    });
    TfmCreditsR::ShowCredits(nullptr, 2);
    TfmCreditsR::ShowCredits(nullptr, 255);
    QCoreApplication::processEvents();
    QCOMPARE(opened, 0);
}

// The picture is drawn, not empty: sky at the top, hills at the bottom,
// the white frame at the edge.
void TestCredits::picture()
{
    const QImage img = creditsPicture().toImage();
    QCOMPARE(img.size(), QSize(273, 213));
    const QColor sky = img.pixelColor(30, 30);
    QVERIFY(sky.blue() > sky.red() + 60);
    const QColor hill = img.pixelColor(30, 190);
    QVERIFY(hill.green() > hill.red() + 40 && hill.green() > hill.blue() + 40);
    const QColor frame = img.pixelColor(8, 100);
    QVERIFY(frame.lightness() > 230);
}

// Every catalogue the program ships (and the pseudo-translation, whose texts
// are longer than English): each text of the picture lies within the sky
// inside the frame, in a readable size, and no text runs into another.
void TestCredits::textsFitThePicture_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("English") << QString();
    const QDir folder(QStringLiteral(LUMETRA_DATA_DIR "/translations"));
    const QStringList shipped = folder.entryList({QStringLiteral("lumetra_*.qm")}, QDir::Files);
    QVERIFY2(!shipped.isEmpty(), qPrintable(folder.path()));
    for (const QString &qm : shipped)
        QTest::newRow(qPrintable(qm)) << folder.filePath(qm);
    QTest::newRow("pseudo-translation") << QStringLiteral(LUMETRA_PSEUDO_QM);
}

void TestCredits::textsFitThePicture()
{
    QFETCH(QString, catalogue);
    QTranslator translator;
    if (!catalogue.isEmpty()) {
        QVERIFY2(translator.load(catalogue), qPrintable(catalogue));
        QVERIFY(QCoreApplication::installTranslator(&translator));
    }
    const QList<CreditsText> texts = creditsTexts();
    if (!catalogue.isEmpty())
        QCoreApplication::removeTranslator(&translator);
    QCOMPARE(texts.size(), 3);
    const QRectF sky = creditsSky();
    QVERIFY(QRectF(0, 0, CreditsPictureWidth, CreditsPictureHeight).contains(sky));
    for (const CreditsText &t : texts) {
        const QString what = QStringLiteral("\"%1\" covers (%2, %3)-(%4, %5)")
                                 .arg(t.text)
                                 .arg(t.drawn.left())
                                 .arg(t.drawn.top())
                                 .arg(t.drawn.right())
                                 .arg(t.drawn.bottom());
        QVERIFY2(!t.drawn.isEmpty(), qPrintable(what));
        QVERIFY2(sky.contains(t.drawn), qPrintable(what));
        QVERIFY2(t.font.pixelSize() >= 9, qPrintable(what));
    }
    // The name, the line under it and the credits, top to bottom, apart.
    QVERIFY(texts.at(0).drawn.bottom() <= texts.at(1).drawn.top());
    QVERIFY(texts.at(1).drawn.bottom() <= texts.at(2).drawn.top());
}

QTEST_MAIN(TestCredits)
#include "tst_credits.moc"
