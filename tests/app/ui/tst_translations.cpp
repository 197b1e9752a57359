// SPDX-License-Identifier: GPL-3.0-or-later
// The program in the user's language: the catalogues main() installs for
// LANG, LC_MESSAGES and LANGUAGE, and the texts the windows show in German
// (read off the widgets); English (LANG=C) stays exactly as it was.
#include "app/translations.h"
#include "app/ui/appwindows.h"
#include "app/ui/mainwindow.h"
#include "browser/statustext.h"
#include "browser/ui/statuspanels.h"
#include "document/paths.h"
#include "export/ui/exportprogress.h"
#include "export/ui/exportvideodialog.h"
#include "export/videoplan.h"
#include "tools/viewertexts.h"
#include "platform/ui/qtprompter.h"
#include "show/ui/showwindow.h"
#include "imagefiles.h"
#include "showrig.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

using namespace lumetra;

namespace {

// The texts of a menu's entries, separators left out.
QStringList entries(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *a : actions) {
        // Separators have no useful text, so skipping them keeps the compared lists from depending
        // on where separators sit in a menu.
        if (!a->isSeparator())
            texts.append(a->text());
    }
    return texts;
}

// Takes a reference to an array of exactly three label pointers, so a status bar with any other
// number of panels would not compile here; the texts come back in panel order.
QStringList panels(QLabel *const (&panel)[3])
{
    return {panel[0]->text(), panel[1]->text(), panel[2]->text()};
}

// Removes every catalogue installed into the application.
void removeTranslations()
{
    // Only translators that are children of qApp are found, as the pseudo catalogue in install()
    // is; each is uninstalled and then deleted, so the next test function starts with no
    // catalogue.
    for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

// The program's --help, run with only the given locale variables set.
QString helpIn(const QStringList &localeVariables)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited locale variables are dropped first, so the child sees only those the row lists
    // and never the language of the machine running the test.
    for (const char *name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QLatin1String(name));
    // Each entry is split at its first '=': "LC_MESSAGES=de_DE.UTF-8" gives the name LC_MESSAGES
    // and the value de_DE.UTF-8; section(…, 1) runs to the end, so a value holding '=' keeps it.
    for (const QString &v : localeVariables)
        env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LUMETRA_PROGRAM), {QStringLiteral("--help")});
    // On a timeout of 60 s or a non-zero exit code the standard error comes back as the text; it
    // contains neither expected line, so the caller's QVERIFY2 fails and prints it.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("(the program failed: %1)").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    // Decoded as UTF-8 whatever locale the child was given.
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The program's description line in English and in German; each row of programFollowsTheLocale
// expects exactly one of the two.
const QString EnglishLine = QStringLiteral("Lumetra makes and plays slide shows of JPEG pictures.");
const QString GermanLine = QStringLiteral("Lumetra erstellt Diashows aus JPEG-Bildern und spielt sie ab.");
// Qt's own line for --help, from Qt's catalogue.
const QString QtEnglishLine = QStringLiteral("Displays help on commandline options.");

} // namespace

// cleanup() runs after every test function and removes all catalogues, so each function chooses
// its own language and none inherits German from the one before.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { removeTranslations(); }
    void programFollowsTheLocale_data();
    void programFollowsTheLocale();
    void englishInstallsNothing_data();
    void englishInstallsNothing();
    void mainWindowInGerman();
    void showWindowInGerman();
    void messageBoxInGerman();
    void videoExportInGerman();
    void untitledShowName_data();
    void untitledShowName();
    void percentTexts_data();
    void percentTexts();

private:
    void german();
    // Installs a catalogue: "" for none (English), "de" for German, "pseudo"
    // for the pseudo-translation.
    void install(const QString &catalogue);
    // Lives as long as the test object: it holds the config folder set in initTestCase, the JPEGs
    // of the show window and the video export's target path.
    QTemporaryDir m_dir;
};

void TestTranslations::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Settings kept under the XDG config location go to the temporary folder instead of the user's
    // own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    // With no session bus address, the program reaches no desktop services during the test.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void TestTranslations::german()
{
    const InstalledTranslations t =
        installTranslations(QStringLiteral(LUMETRA_DATA_DIR), QLocale(QLocale::German, QLocale::Germany));
    // The program's catalogue must be the German one under the data folder's translations
    // directory; on failure the message shows the path actually chosen.
    QVERIFY2(t.program.endsWith(QLatin1String("/translations/lumetra_de.qm")), qPrintable(t.program));
    QVERIFY2(t.qt.endsWith(QLatin1String("qtbase_de.qm")),
             "Qt's German catalogue is missing (Debian package qt6-translations-l10n)");
}

void TestTranslations::install(const QString &catalogue)
{
    // A QVERIFY inside this helper returns only from the helper; the test function is still
    // recorded as failed.
    if (catalogue == QLatin1String("de")) {
        german();
    } else if (catalogue == QLatin1String("pseudo")) {
        // Parented to qApp so that removeTranslations() finds and deletes it after the test.
        auto *pseudo = new QTranslator(qApp);
        QVERIFY2(pseudo->load(QStringLiteral(LUMETRA_PSEUDO_QM)), LUMETRA_PSEUDO_QM);
        QVERIFY(QCoreApplication::installTranslator(pseudo));
    } else {
        // Any name other than "", "de" and "pseudo" fails the test.
        QVERIFY(catalogue.isEmpty());
    }
}

// main() installs the catalogue of the user's language, and Qt's with it,
// from the locale variables: the first language the program speaks wins,
// English (the program's own) and the C locale mean no catalogue.
void TestTranslations::programFollowsTheLocale_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("german");
    QTest::newRow("LANG=C") << QStringList{"LANG=C"} << false;
    QTest::newRow("nothing set") << QStringList{} << false;
    QTest::newRow("LANG=en_US") << QStringList{"LANG=en_US.UTF-8"} << false;
    QTest::newRow("LANG=de_DE") << QStringList{"LANG=de_DE.UTF-8"} << true;
    QTest::newRow("LANG=de_AT") << QStringList{"LANG=de_AT.UTF-8"} << true;
    // LC_MESSAGES outranks LANG for message texts, so German wins although LANG is C.
    QTest::newRow("LC_MESSAGES over LANG") << QStringList{"LANG=C", "LC_MESSAGES=de_DE.UTF-8"} << true;
    // LC_ALL outranks both, so C wins and no catalogue is installed although LANG is German.
    QTest::newRow("LC_ALL over LANG") << QStringList{"LANG=de_DE.UTF-8", "LC_ALL=C"} << false;
    // French comes first in LANGUAGE but has no catalogue, so the next entry, German, is used.
    QTest::newRow("LANGUAGE: French, then German")
        << QStringList{"LANG=fr_FR.UTF-8", "LANGUAGE=fr:de"} << true;
    // English is the program's own language, so en_GB stops the search before German: nothing is
    // installed, even with LANG German.
    QTest::newRow("LANGUAGE: English before German")
        << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=en_GB:de"} << false;
    QTest::newRow("LANG=fr_FR: no catalogue") << QStringList{"LANG=fr_FR.UTF-8"} << false;
}

void TestTranslations::programFollowsTheLocale()
{
    QFETCH(QStringList, variables);
    QFETCH(bool, german);
    const QString help = helpIn(variables);
    // The whole help output is printed if the expected line is missing.
    QVERIFY2(help.contains(german ? GermanLine : EnglishLine), qPrintable(help));
    QVERIFY(!help.contains(german ? EnglishLine : GermanLine));
    // Qt's own texts follow in the same language.
    QCOMPARE(help.contains(QtEnglishLine), !german);
}

void TestTranslations::englishInstallsNothing_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom);
}

void TestTranslations::englishInstallsNothing()
{
    QFETCH(QLocale, locale);
    // For C and English locales no catalogue is chosen, neither the program's nor Qt's.
    const InstalledTranslations t = installTranslations(QStringLiteral(LUMETRA_DATA_DIR), locale);
    QVERIFY(t.program.isEmpty() && t.qt.isEmpty());
    // And no translator object was left under the application.
    QVERIFY(qApp->findChildren<QTranslator *>().isEmpty());
    // The windows speak as they always did.
    test::WindowFolders dirs;
    test::ScriptedPrompter prompter;
    AppWindows app(prompter, dirs.startup());
    TfmMain &w = app.fmMain();
    QCOMPARE(entries(w.menuBar()->actions()), (QStringList{"&File", "&Options", "&Help"}));
    QCOMPARE(w.windowTitle(), QStringLiteral("Lumetra - Untitled"));
    QCOMPARE(entries(w.File1->actions()).first(), QStringLiteral("&Begin Slide Show"));
    QCOMPARE(panels(w.sbMain->sbPanel), (QStringList{"Slides:", "Tracks:", "Duration:"}));
    // The first and third arguments multiply: 9 × 10 = 90 s, shown as 1 minute 30 seconds, and the
    // last true adds "[Loop]".
    QCOMPARE(statusTexts(9, 0, 10, true, true).duration, QStringLiteral("Duration: 1 minute 30 seconds [Loop]"));
}

void TestTranslations::mainWindowInGerman()
{
    german();
    test::WindowFolders dirs;
    QVERIFY(test::jpeg(dirs.pics() + "/a.jpg"));
    QVERIFY(test::jpeg(dirs.pics() + "/b.jpg"));
    test::ScriptedPrompter prompter;
    AppWindows app(prompter, dirs.startup());
    TfmMain &w = app.fmMain();
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Lumetra - Unbenannt"));
    QCOMPARE(entries(w.menuBar()->actions()), (QStringList{"&Datei", "&Optionen", "&Hilfe"}));
    QCOMPARE(entries(w.File1->actions()),
             (QStringList{"Diashow s&tarten", "&Neue Diashow", "Diashow ö&ffnen…", "Diashow &speichern",
                          "Speichern &unter…", "&Video exportieren…", "&Beenden", "&Zuletzt geöffnet"}));
    QCOMPARE(entries(w.Options1->actions()),
             (QStringList{"Dias an&ordnen…", "Dia&beschriftung bearbeiten…", "Musikdatei &importieren…",
                          "Bild &ansehen", "&Vorschaufenster anzeigen", "Beschriftungen an&zeigen",
                          "Dias an M&usik anpassen", "Gleiche &Lautstärke"}));
    QCOMPARE(entries(w.Help1->actions()), (QStringList{"Benutzer&handbuch (englisch)", "Ü&ber Lumetra…"}));
    QCOMPARE(w.btBegin->text(), QStringLiteral("Diashow &starten"));
    QCOMPARE(w.btView->toolTip(), QStringLiteral("Bild ansehen"));
    QCOMPARE(w.lbSlideNo->text(), QStringLiteral("Vorschau"));
    // The status bar: whole sentences, numbers in their places.
    QVERIFY(test::userToggle(w, "a.jpg"));
    QVERIFY(test::userToggle(w, "b.jpg"));
    // QTRY_COMPARE retries for a while, so the panels may change after the toggles return; 2
    // slides at 10 s give 20 Sekunden.
    QTRY_COMPARE(panels(w.sbMain->sbPanel),
                 (QStringList{"Dias: 2", "Titel: 0", "Dauer: 20 Sekunden [Wiederholung]"}));
    QCOMPARE(statusTexts(9, 0, 10, true, true).duration, QStringLiteral("Dauer: 1 Minute 30 Sekunden [Wiederholung]"));
    // 2 × 60 = 120 s is whole minutes: "2 Minuten" with no seconds, and with the last argument
    // false there is no loop mark.
    QCOMPARE(statusTexts(2, 0, 60, true, false).duration, QStringLiteral("Dauer: 2 Minuten "));
    // 1 × 61 = 61 s takes the singular for both units: "1 Minute 1 Sekunde".
    QCOMPARE(statusTexts(1, 0, 61, true, false).duration, QStringLiteral("Dauer: 1 Minute 1 Sekunde"));
    // With the fourth argument false the time is left out and only the manual-advance mark is
    // shown.
    QCOMPARE(statusTexts(3, 0, 10, false, true).duration, QStringLiteral("Dauer: [manuell weiter]"));
    // The scripted prompter recorded no message box during the whole test.
    QVERIFY(prompter.boxes.isEmpty());
}

void TestTranslations::showWindowInGerman()
{
    german();
    QVERIFY(test::writeJpeg(m_dir.filePath("a.jpg"), 64, 48, Qt::red));
    QVERIFY(test::writeJpeg(m_dir.filePath("b.jpg"), 64, 48, Qt::green));
    test::ShowRig r;
    // The show's file name without its extension, "Urlaub", gives the title below.
    r.doc.showFile = m_dir.filePath("Urlaub.cjf");
    r.add(m_dir.filePath("a.jpg"));
    r.add(m_dir.filePath("b.jpg"));
    QVERIFY(r.show.btBeginClick());
    QVERIFY(r.settled());
    QCOMPARE(r.show.windowTitle(), QStringLiteral("Diashow - Urlaub"));
    QCOMPARE(panels(r.show.sbPanel), (QStringList{"Läuft", "Dia: 1 von 2", "a.jpg"}));
    QCOMPARE(entries(r.show.popSlideMenu->actions()),
             (QStringList{"&Pause", "F&ortsetzen", "Zu&rück", "&Weiter", "Beschriftung &ausblenden",
                          "&Musik aus", "Diashow &beenden", "&Zufällige Reihenfolge", "Über&gang",
                          "B&ewegung", "Auf Bild&schirm anzeigen"}));
    // The items that change their text keep working in German.
    r.show.HideCaption1->trigger();
    QCOMPARE(r.show.HideCaption1->text(), QStringLiteral("Beschriftung &einblenden"));
    r.show.HideCaption1->trigger();
    QCOMPARE(r.show.HideCaption1->text(), QStringLiteral("Beschriftung &ausblenden"));
    // Moving to the next slide must update the German slide counter to the second of two.
    r.show.Next1->trigger();
    QVERIFY(r.settled());
    QCOMPARE(r.show.sbPanel[1]->text(), QStringLiteral("Dia: 2 von 2"));
}

// A message box of the program: its title and text from the program's
// catalogue, its buttons from Qt's.
void TestTranslations::messageBoxInGerman()
{
    german();
    test::WindowFolders dirs;
    // A real prompter, so a real QMessageBox appears and its texts can be read off it.
    QtPrompter prompter;
    TfmMain w(prompter, dirs.startup());
    w.show();
    QString title, text;
    QStringList buttons;
    // Queued with no delay, this runs inside the modal loop that FormCloseQuery() enters; it waits
    // for the box, reads its title, text and buttons, then answers No.
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton *b : box->buttons())
            buttons.append(b->text());
        box->button(QMessageBox::No)->click();
    });
    // Answering No declines to close, so FormCloseQuery() returns false.
    QVERIFY(!w.FormCloseQuery());
    QCOMPARE(title, QStringLiteral("Bestätigen"));
    QCOMPARE(text, QStringLiteral("Lumetra beenden?"));
    // Sorted so the check does not depend on the order the buttons are laid out in.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"&Ja", "&Nein"}));
}

void TestTranslations::videoExportInGerman()
{
    german();
    // Progress texts are whole sentences; numbers follow the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The slide index counts from zero: 6 is shown as slide 7 of 40.
    QCOMPARE(exportSlideText(6, 40), QStringLiteral("Dia 7 von 40"));
    QCOMPARE(exportTimeLeftText(10, 0.5), QStringLiteral("Noch etwa 10 Sekunden"));
    // 600 seconds is shown as 10 minutes rather than as seconds.
    QCOMPARE(exportTimeLeftText(600, 0.5), QStringLiteral("Noch etwa 10 Minuten"));
    // 2 500 000 000 bytes is shown as 2.5 GB, written with a German comma.
    QCOMPARE(videoSizeEstimateText(2'500'000'000), QStringLiteral("etwa 2,5 GB"));
    // Back to C so that the dialog below and later test functions do not take German number
    // formats.
    QLocale::setDefault(QLocale::c());

    VideoExportJob job;
    job.slides = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")};
    // Two slides at 7 seconds each with music off give the length 0:14 checked below.
    job.delaySeconds = 7;
    job.musicOn = false;
    test::ScriptedPrompter prompter;
    TfmExportVideo dialog(prompter, job, VideoSettings(), m_dir.filePath(QStringLiteral("show.mp4")));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Video exportieren"));
    QCOMPARE(dialog.lbLength->text(), QStringLiteral("Länge: 0:14"));
    QCOMPARE(dialog.lbEstimate->text(), QStringLiteral("Geschätzte Größe: weniger als 1 MB"));
    QCOMPARE(dialog.btExport->text(), QStringLiteral("&Exportieren"));
    QCOMPARE(dialog.btCancel->text(), QStringLiteral("Abbrechen")); // Qt's own catalogue
    // The second entry of the quality list.
    QCOMPARE(dialog.cbQuality->itemText(1), QStringLiteral("Mittel"));
    QCOMPARE(dialog.cbSize->itemText(3), QStringLiteral("1080 × 1920 (hochkant, für Smartphones)"));
}

// A show not yet saved has one name in each language: the captions give it,
// the Save dialog proposes it as the file's name, the question before a
// show is closed names its file, and the export proposes it for the video.
void TestTranslations::untitledShowName_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("name");
    QTest::newRow("English") << QString() << QStringLiteral("Untitled");
    QTest::newRow("German") << QStringLiteral("de") << QStringLiteral("Unbenannt");
    QTest::newRow("pseudo") << QStringLiteral("pseudo") << QStringLiteral("⟦Untitled⟧");
}

void TestTranslations::untitledShowName()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, name);
    install(catalogue);
    test::WindowFolders dirs;
    QVERIFY(test::jpeg(dirs.pics() + "/a.jpg"));
    test::ScriptedPrompter prompter;
    AppWindows app(prompter, dirs.startup());
    TfmMain &w = app.fmMain();
    w.show();
    // The untitled name follows the window title's " - " separator, whichever catalogue is
    // installed.
    QVERIFY2(w.windowTitle().contains(QStringLiteral(" - ") + name), qPrintable(w.windowTitle()));
    QVERIFY(test::userToggle(w, "a.jpg"));
    prompter.choose(QString()); // the Save dialog, cancelled
    // The show has a slide but no file yet, so saving opens the Save dialog, which the scripted
    // empty answer cancels.
    w.SaveSildeShow1->trigger();
    // Exactly one dialog was asked for; it is a save dialog, and the file name it proposes is the
    // untitled name.
    QCOMPARE(prompter.dialogs.size(), 1);
    QVERIFY(prompter.dialogs.first().save);
    QCOMPARE(prompter.dialogs.first().dialog.fileName, name);
    // An empty show path gives the untitled name with the show extension .cjf.
    QCOMPARE(showFileName(QString()), name + QStringLiteral(".cjf"));
    QVERIFY(showWindowCaption(QString()).contains(name));
    // With no show file, the video is proposed in the videos folder under the untitled name with
    // the .mp4 extension.
    QCOMPARE(defaultVideoTarget(QString(), QStringLiteral("/home/ann/Videos"), QStringLiteral("/home/ann"),
                                VideoFormat::Mp4),
             QStringLiteral("/home/ann/Videos/") + name + QStringLiteral(".mp4"));
}

// A number with a percent sign is written alike wherever it shows: "12 %"
// in German, "12%" in English.
void TestTranslations::percentTexts_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("text");
    QTest::newRow("English zoom") << QString() << "zoom" << "Zoom: 12%";
    QTest::newRow("English scale") << QString() << "scale" << "Scale: 100%";
    QTest::newRow("English export progress") << QString() << "progress" << "12%";
    QTest::newRow("German zoom") << "de" << "zoom" << "Zoom: 12 %";
    QTest::newRow("German scale") << "de" << "scale" << "Maßstab: 100 %";
    QTest::newRow("German export progress") << "de" << "progress" << "12 %";
}

void TestTranslations::percentTexts()
{
    QFETCH(QString, catalogue);
    QFETCH(QString, where);
    install(catalogue);
    QString shown;
    // The row's "where" column chooses which text is made: the zoom line, the print scale line or
    // the export progress bar.
    if (where == "zoom") {
        shown = viewerZoomLine(12);
    } else if (where == "scale") {
        shown = printScaleLine(100);
    } else {
        // The progress bar formats its own text from the value, so 12 is shown as "12%" in English
        // and "12 %" in German.
        TfmExportProgress progress;
        progress.pbDone->setValue(12);
        shown = progress.pbDone->text();
    }
    // Compares the text shown with the row's "text" column.
    QTEST(shown, "text");
}

// Creates the QApplication and runs every private slot of TestTranslations as a test function.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
