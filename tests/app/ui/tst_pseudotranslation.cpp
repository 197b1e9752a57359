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
#include "help/ui/guidehelp.h"
#include "help/ui/helpwindow.h"
#include "show/ui/querymusicselect.h"
#include "show/ui/selectsongdialog.h"
#include "show/ui/showwindow.h"
#include "testsupport.h"
#include "tools/ui/arrangedialog.h"
#include "tools/ui/captiondialog.h"
#include "tools/ui/creditsbox.h"
#include "tools/ui/printpreview.h"
#include "tools/ui/viewwindow.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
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
        if (auto *b = qobject_cast<QAbstractButton *>(c))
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

QTEST_MAIN(TestPseudoTranslation)
#include "tst_pseudotranslation.moc"
