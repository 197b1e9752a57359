// SPDX-License-Identifier: GPL-3.0-or-later
// Every text a person sees goes through the catalogue: under the
// pseudo-translation (every catalogue text as "⟦text⟧", made at build time
// from the catalogue's source texts) the program's windows, dialogs and menus
// are opened and every visible text is read off the widgets. A text without
// the brackets escaped translation (or is missing from the catalogue: run the
// target lumetra_lupdate), and the test names it, unless it is not language
// at all: numbers, signs, file names and paths, the program's name.
#include "app/ui/appwindows.h"
#include "app/ui/mainwindow.h"
#include "browser/ui/statuspanels.h"
#include "document/showdocument.h"
#include "export/ui/exportprogress.h"
#include "export/ui/exportvideodialog.h"
#include "export/ui/videoexportcommand.h"
#include "help/ui/guidehelp.h"
#include "help/ui/helpwindow.h"
#include "imagefiles.h"
#include "show/ui/querymusicselect.h"
#include "show/ui/selectsongdialog.h"
#include "show/ui/showwindow.h"
#include "standinencoder.h"
#include "testsupport.h"
#include "tools/ui/arrangedialog.h"
#include "tools/ui/captiondialog.h"
#include "tools/ui/creditsbox.h"
#include "tools/ui/printpreview.h"
#include "tools/ui/viewwindow.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

using namespace lumetra;

namespace {

const QChar Open(0x27E6);
const QChar Close(0x27E7);

// Texts that are no language: nothing, numbers and signs, the program's
// name, a file name or a path.
bool notLanguage(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    static const QRegularExpression fileName(QStringLiteral("^[^\\s/]+\\.[A-Za-z0-9]{1,4}$"));
    return !t.contains(letter) || t == QLatin1String("Lumetra") || fileName.match(t).hasMatch()
        || t.startsWith(QLatin1Char('/'));
}

bool wrapped(const QString &text)
{
    const QString t = text.trimmed();
    return t.startsWith(Open) && t.endsWith(Close);
}

// A standard button of a button box (OK, Cancel...): Qt's own catalogue,
// loaded with the program's, names it.
bool qtStandardButton(QAbstractButton *b)
{
    auto *box = qobject_cast<QDialogButtonBox *>(b->parentWidget());
    return box && box->standardButton(b) != QDialogButtonBox::NoButton;
}

class TextWalk {
public:
    QStringList escaped; // "where: text"
    int looked = 0;

    void text(const QString &where, const QString &text)
    {
        ++looked;
        if (!wrapped(text) && !notLanguage(text))
            escaped.append(where + QStringLiteral(": \"") + text + QLatin1Char('"'));
    }

    // A message box's text: made of translated sentences, with only the
    // names given (files, folders) filled in between them.
    void message(const QString &where, const QString &text, const QStringList &names)
    {
        ++looked;
        QString outside;
        int depth = 0;
        for (const QChar c : text) {
            if (c == Open)
                ++depth;
            else if (c == Close)
                depth = std::max(0, depth - 1);
            else if (depth == 0)
                outside += c;
        }
        for (const QString &name : names)
            outside.remove(name);
        if (text.isEmpty() || !notLanguage(outside))
            escaped.append(where + QStringLiteral(": \"") + text + QLatin1Char('"'));
    }

    void menu(const QString &where, const QList<QAction *> &actions)
    {
        for (QAction *a : actions) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString name = where + QLatin1Char('/') + a->objectName();
            text(name, a->text());
            text(name + QStringLiteral(" (tool tip)"), a->toolTip());
            if (a->menu())
                menu(name, a->menu()->actions());
        }
    }

    // The window and every widget in it that would be visible with it.
    void window(QWidget *w)
    {
        const QString name = w->objectName();
        text(name + QStringLiteral(" (title)"), w->windowTitle());
        walkWidget(name, w);
        for (QWidget *c : w->findChildren<QWidget *>()) {
            if (c->isWindow() || !c->isVisibleTo(w))
                continue;
            walkWidget(name + QLatin1Char('/') + c->objectName(), c);
        }
    }

private:
    void walkWidget(const QString &name, QWidget *c)
    {
        if (!c->toolTip().isEmpty())
            text(name + QStringLiteral(" (tool tip)"), c->toolTip());
        if (auto *l = qobject_cast<QLabel *>(c))
            text(name, l->text());
        if (auto *b = qobject_cast<QAbstractButton *>(c); b && !qtStandardButton(b))
            text(name, b->text());
        if (auto *g = qobject_cast<QGroupBox *>(c))
            text(name, g->title());
        if (auto *box = qobject_cast<QComboBox *>(c)) {
            for (int i = 0; i < box->count(); ++i)
                text(name + QStringLiteral(" (item)"), box->itemText(i));
        }
        if (auto *tree = qobject_cast<QTreeWidget *>(c); tree && !tree->isHeaderHidden()) {
            for (int i = 0; i < tree->columnCount(); ++i)
                text(name + QStringLiteral(" (header)"), tree->headerItem()->text(i));
        }
        if (auto *table = qobject_cast<QTableWidget *>(c)) {
            for (int i = 0; i < table->columnCount(); ++i) {
                if (table->horizontalHeaderItem(i))
                    text(name + QStringLiteral(" (header)"), table->horizontalHeaderItem(i)->text());
            }
        }
        if (auto *bar = qobject_cast<QMenuBar *>(c))
            menu(name, bar->actions());
        // Context menus and the actions a widget answers to.
        menu(name + QStringLiteral(" (actions)"), c->actions());
    }
};

} // namespace

class TestPseudoTranslation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyVisibleTextIsTranslated();
    void videoExportIsTranslated();
    void showFileMessagesAreTranslated();

private:
    QTranslator m_pseudo;
    QTemporaryDir m_dir;
};

void TestPseudoTranslation::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QVERIFY2(m_pseudo.load(QStringLiteral(LUMETRA_PSEUDO_QM)), LUMETRA_PSEUDO_QM);
    QVERIFY(QCoreApplication::installTranslator(&m_pseudo));
    // The walk tells wrapped texts from the others.
    QVERIFY(wrapped(QCoreApplication::translate("lumetra::TfmMain", "&File")));
    QVERIFY(!wrapped(QStringLiteral("File")) && !notLanguage(QStringLiteral("File")));
    QVERIFY(notLanguage(QStringLiteral("a.jpg")) && notLanguage(QStringLiteral("12 %")));
}

void TestPseudoTranslation::everyVisibleTextIsTranslated()
{
    test::WindowFolders dirs;
    QVERIFY(test::jpeg(dirs.pics() + "/a.jpg"));
    QVERIFY(test::jpeg(dirs.pics() + "/b.jpg"));
    test::ScriptedPrompter prompter;
    AppWindows app(prompter, dirs.startup());
    TextWalk walk;

    // The main window with two slides ticked, its menus and status bar.
    TfmMain &w = app.fmMain();
    w.show();
    QVERIFY(test::userToggle(w, "a.jpg"));
    QVERIFY(test::userToggle(w, "b.jpg"));
    QTRY_VERIFY(w.sbMain->sbPanel[0]->text().contains(QLatin1Char('2')));
    walk.window(&w);
    walk.menu(QStringLiteral("fmMain (commands)"), {w.SelectAudio1});

    // The show in its window: status bar and pop-up menu (without music,
    // whose advisory would wait for an answer; it is walked below).
    w.doc->setMusicEnabled(false);
    TfmShow &show = app.fmShow();
    QVERIFY(show.btBeginClick());
    QTRY_VERIFY_WITH_TIMEOUT(!show.isLoading(), 20000);
    walk.window(&show);
    walk.menu(QStringLiteral("fmShow/popSlideMenu"), show.popSlideMenu->actions());
    show.close();

    // The viewer, the dialogs, the about box and the help window.
    // The viewer is modal: walked while it is up, then closed.
    bool viewed = false;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(app.fmView().isVisible());
        walk.window(&app.fmView());
        viewed = true;
        app.fmView().close();
    });
    app.ViewImage1Click();
    QVERIFY(viewed);
    for (QWidget *dialog : std::initializer_list<QWidget *>{&app.fmSelectSong(), &app.fmArrange(), &app.fmPreview(),
                                                            &app.fmCaption(), &app.fmQueryMusicSelect()})
        walk.window(dialog);
    TfmCreditsR about(&w);
    walk.window(&about);
    GuideHelp help(QStringLiteral(LUMETRA_DATA_DIR "/LUMETRA USERS GUIDE.html"), prompter);
    QVERIFY(help.showContents());
    QVERIFY(help.window());
    walk.window(help.window());

    QVERIFY2(prompter.boxes.isEmpty(), qPrintable(prompter.texts().join('\n')));
    QVERIFY(walk.looked > 100);
    QVERIFY2(walk.escaped.isEmpty(),
             qPrintable(QStringLiteral("texts that escape translation:\n") + walk.escaped.join('\n')));
}

void TestPseudoTranslation::videoExportIsTranslated()
{
    // The export dialog, its progress window and the final box (with its
    // warning and details: a slide that cannot be read), with a stand-in
    // video writer.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ShowDocument doc;
    const QStringList slides{dir.filePath(QStringLiteral("a.jpg")), dir.filePath(QStringLiteral("b.jpg")),
                             dir.filePath(QStringLiteral("gone.jpg"))};
    QVERIFY(test::writeJpeg(slides.at(0), 64, 48));
    QVERIFY(test::writeJpeg(slides.at(1), 64, 48));
    for (const QString &s : slides) {
        doc.slideFiles.append(s);
        doc.slideCaptions.append(QStringLiteral(" "));
    }
    doc.setMusicEnabled(false);
    const QString target = dir.filePath(QStringLiteral("show.mp4"));
    test::ScriptedPrompter prompter;
    QAction captions;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QWidget owner;
    test::StandInEncoder::Log log;
    VideoExporter::Services services{
        [&log] { return std::make_unique<test::StandInEncoder>(log, QString(), 60); }, {}, {}};
    VideoExportCommand command(doc, prompter, captions, services, settings, {}, &owner);
    TextWalk walk;
    bool sawDialog = false, sawTimeLeft = false;
    command.onDialog = [&](QWidget *w) {
        if (auto *d = qobject_cast<TfmExportVideo *>(w)) {
            walk.window(d);
            sawDialog = true;
            d->edTarget->setText(target);
            d->btExport->click();
        } else if (auto *p = qobject_cast<TfmExportProgress *>(w)) {
            walk.window(p);
            connect(p, &TfmExportProgress::progressShown, p, [&, p] {
                if (!sawTimeLeft && !p->lbTimeLeft->text().isEmpty()) {
                    walk.window(p);
                    sawTimeLeft = true;
                }
            });
        }
    };
    command.exportVideo();
    QVERIFY(sawDialog);
    QVERIFY(sawTimeLeft);
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.at(0).kind, Prompter::Kind::Warning);
    walk.message(QStringLiteral("export (warning)"), prompter.boxes.at(0).text, {target});
    walk.message(QStringLiteral("export (details)"), prompter.boxes.at(0).details, {slides.at(2)});
    QVERIFY2(walk.escaped.isEmpty(),
             qPrintable(QStringLiteral("texts that escape translation:\n") + walk.escaped.join('\n')));
    // The box's sentence and, inside it, the warning's own.
    QVERIFY2(prompter.boxes.at(0).text.count(Open) >= 2, qPrintable(prompter.boxes.at(0).text));
}

void TestPseudoTranslation::showFileMessagesAreTranslated()
{
    // A file that is not a show: the reader's own message.
    test::WindowFolders dirs;
    const QString notAShow = dirs.pics() + QStringLiteral("/letter.cjf");
    QVERIFY(test::writeFile(notAShow, QByteArray(100, 'x')));
    test::ScriptedPrompter prompter;
    AppWindows app(prompter, dirs.startup());
    TfmMain &w = app.fmMain();
    w.LoadShow(notAShow);
    QCOMPARE(prompter.boxes.size(), 1);
    TextWalk walk;
    walk.message(QStringLiteral("open (not a show)"), prompter.boxes.at(0).text, {notAShow});
    QVERIFY2(walk.escaped.isEmpty(),
             qPrintable(QStringLiteral("texts that escape translation:\n") + walk.escaped.join('\n')));
}

QTEST_MAIN(TestPseudoTranslation)
#include "tst_pseudotranslation.moc"
