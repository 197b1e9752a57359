// SPDX-License-Identifier: GPL-3.0-or-later
// The music through the program's own windows: the main window's commands
// reach the track dialog and the import, and the status bar follows.
#include "app/ui/appwindows.h"
#include "app/ui/mainwindow.h"
#include "browser/ui/optionspanel.h"
#include "browser/ui/statuspanels.h"
#include "show/showsettings.h"
#include "show/ui/selectsongdialog.h"
#include "show/ui/showwindow.h"

#include "fakemididevice.h"
#include "imagefiles.h"
#include "midifixtures.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace lumetra;
using test::FakeMidiDevice;
using test::ScriptedPrompter;

namespace {

// Scans the status bar panels for the one starting "Tracks:", skipping null panels. It returns an
// empty string when none matches.
QString statusWithTracks(const TfmMain &w)
{
    for (const QLabel *panel : w.sbMain->sbPanel)
        if (panel && panel->text().startsWith(QLatin1String("Tracks:")))
            return panel->text();
    return QString();
}

// Acts in a modal dialog once it shows: runs the step, which closes it.
class WhenShown : public QObject {
public:
    // Filters the dialog's own events. The step is queued with a zero-length single shot, so it
    // runs from the dialog's modal event loop after showing finishes, not inside the Show event.
    WhenShown(QWidget *dialog, std::function<void()> step) : m_step(std::move(step))
    {
        dialog->installEventFilter(this);
    }
    // Counts Show events, so a test can check the dialog opened exactly once.
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ++shown;
            QTimer::singleShot(0, this, m_step);
        }
        // Always returns false, so the Show event still reaches the dialog and it appears
        // normally.
        return false;
    }

private:
    std::function<void()> m_step;
};

} // namespace

class TestMusicWindows : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void selectAudioOpensTheTrackDialog();
    void importAddsToTheLibraryTheDialogLists();
    void fitSlidesToMusic_data();
    void fitSlidesToMusic();
    void evenLoudnessIsTheUsersSetting();
    void synthesizerOnlyWhenMusicIsWanted_data();
    void synthesizerOnlyWhenMusicIsWanted();

private:
    // Each member is rebuilt in init and released in cleanup, so every test function starts from
    // fresh folders, devices and windows.
    std::unique_ptr<test::WindowFolders> m_dirs;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<FakeMidiDevice> m_show, m_preview;
    std::unique_ptr<AppWindows> m_app;
};

void TestMusicWindows::init()
{
    m_dirs = std::make_unique<test::WindowFolders>();
    // Gives the track dialog one library tune, Waltz.mid, to list before any import.
    QVERIFY(test::writeTinyMidi(m_dirs->program() + QStringLiteral("/AudioTracks/Waltz.mid"), 0.2));
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_show = std::make_unique<FakeMidiDevice>();
    m_preview = std::make_unique<FakeMidiDevice>();
    // Separate fake devices for the show and for the preview let the tests tell which one was
    // played.
    m_app = std::make_unique<AppWindows>(*m_prompter, m_dirs->startup(),
                                         AppWindows::Music{m_show.get(), m_preview.get()});
}

void TestMusicWindows::cleanup()
{
    // AppWindows was given references to the prompter and raw pointers to both devices, so it is
    // destroyed first to leave nothing pointing at freed objects.
    m_app.reset();
    m_preview.reset();
    m_show.reset();
    m_prompter.reset();
    m_dirs.reset();
}

void TestMusicWindows::selectAudioOpensTheTrackDialog()
{
    TfmMain &w = m_app->fmMain();
    TfmSelectSong &d = m_app->fmSelectSong();
    w.show();
    QCOMPARE(statusWithTracks(w), QStringLiteral("Tracks: 0"));
    WhenShown user(&d, [&d] {
        d.lbxMusicFilesDblClick(); // the first item is selected on showing
        d.btPreview->click();
        d.btDone->click();
    });
    // The click blocks in the dialog's modal loop until the queued step presses Done, so the
    // checks below run only after the dialog has closed.
    w.pnOptions->btSelectAudio->click();
    QCOMPARE(user.shown, 1);
    QVERIFY(!d.isVisible());
    // A chosen track is stored as a full path in the program's AudioTracks folder.
    QCOMPARE(w.doc->trackFiles.items(),
             QStringList{m_dirs->program() + QStringLiteral("/AudioTracks/Waltz.mid")});
    QVERIFY(w.doc->modified());
    QCOMPARE(statusWithTracks(w), QStringLiteral("Tracks: 1"));
    // The preview played on the dialog's own device, not the show's.
    QCOMPARE(m_preview->takeCalls(), QStringLiteral("open Waltz.mid; play; close"));
    QCOMPARE(m_show->takeCalls(), QString());
}

void TestMusicWindows::importAddsToTheLibraryTheDialogLists()
{
    TfmMain &w = m_app->fmMain();
    const QString source = m_dirs->pics() + QStringLiteral("/Anthem.mid");
    QVERIFY(test::writeTinyMidi(source, 0.3));
    // The scripted prompter answers the import's file question with the source path.
    m_prompter->choose(source);
    w.ImportMusicFilemid1->trigger();
    QCOMPARE(m_prompter->texts(),
             QStringList{QStringLiteral("The selection \"Anthem.mid\" has been added to the available audio tracks")});
    QVERIFY(!w.doc->modified()); // the show's tracks do not change
    QVERIFY(w.doc->trackFiles.isEmpty());

    TfmSelectSong &d = m_app->fmSelectSong();
    QStringList listed;
    WhenShown user(&d, [&d, &listed] {
        for (int i = 0; i < d.lbxMusicFiles->count(); ++i)
            listed << d.lbxMusicFiles->item(i)->text();
        d.btDone->click();
    });
    w.SelectAudio1->trigger();
    // The import put Anthem.mid into the library, and the dialog lists it sorted before the
    // existing Waltz.mid.
    QCOMPARE(listed, (QStringList{QStringLiteral("Anthem.mid"), QStringLiteral("Waltz.mid")}));
}

// Each tune lasts its last note plus 0.3 s. The new delay is the total music length divided by the
// slide count, rounded to the nearest second, and it must lie between 5 and 45 s. Example: two
// tunes of 29.7 + 0.3 = 30 s make 60 s, and 60 / 3 slides gives 20. Also 50.6 / 4 = 12.65 gives
// 13. When the delay falls outside the limits, it stays at 10 and a message is shown: 130 s (2:10)
// for 40 slides is below 40 × 5 = 200 s (3:20).
void TestMusicWindows::fitSlidesToMusic_data()
{
    QTest::addColumn<int>("slides");
    QTest::addColumn<QList<double>>("tunes"); // each tune's last note ends here; 0.3 s of ring-out follow
    QTest::addColumn<int>("delay");           // the show's delay afterwards
    QTest::addColumn<QString>("text");        // what is said; empty: nothing
    QTest::newRow("3 slides, 1:00 of music") << 3 << QList<double>{29.7, 29.7} << 20 << QString();
    QTest::newRow("to the nearest second") << 4 << QList<double>{50.3} << 13 << QString();
    QTest::newRow("the delay it has already") << 2 << QList<double>{19.7} << 10 << QString();
    QTest::newRow("too little music")
        << 40 << QList<double>{129.7} << 10
        << "The music lasts 2:10; 40 slides need at least 3:20 at 5 seconds each.";
    QTest::newRow("too much music")
        << 3 << QList<double>{249.7} << 10 << "The music lasts 4:10; 3 slides last at most 2:15 at 45 seconds each.";
}

void TestMusicWindows::fitSlidesToMusic()
{
    QFETCH(int, slides);
    QFETCH(QList<double>, tunes);
    QFETCH(int, delay);
    QFETCH(QString, text);
    TfmMain &w = m_app->fmMain();
    QCOMPARE(w.FitSlidesToMusic1->text(), QStringLiteral("Fit Slides to &Music"));
    QVERIFY(w.Options1->actions().contains(w.FitSlidesToMusic1));
    // After the menu's original items: Fit Slides to Music, then Even Loudness.
    const QList<QAction *> options = w.Options1->actions();
    QCOMPARE(options.mid(options.size() - 2), (QList<QAction *>{w.FitSlidesToMusic1, w.EvenLoudness1}));
    // Each slide gets a caption entry alongside its file, so both lists grow together.
    for (int i = 0; i < slides; ++i) {
        w.doc->slideFiles.append(m_dirs->pics() + QStringLiteral("/%1.jpg").arg(i));
        w.doc->slideCaptions.append(QStringLiteral(" "));
    }
    for (int i = 0; i < tunes.size(); ++i) {
        const QString path = m_dirs->pics() + QStringLiteral("/tune%1.mid").arg(i);
        QVERIFY(test::writeTinyMidi(path, tunes[i]));
        w.doc->trackFiles.append(path);
    }
    // Precondition for the data rows: a fresh document has a delay of 10 and is unmodified.
    QCOMPARE(w.doc->delay(), 10);
    QVERIFY(!w.doc->modified());
    w.FitSlidesToMusic1->trigger();
    QCOMPARE(w.doc->delay(), delay);
    QCOMPARE(w.pnOptions->Delay->value(), delay); // the track bar follows
    // The document counts as modified only when the delay actually changes; the row whose result
    // equals 10 leaves it untouched.
    QCOMPARE(w.doc->modified(), delay != 10);
    QCOMPARE(m_prompter->texts(), text.isEmpty() ? QStringList() : QStringList{text});
    // The message about too much or too little music is an information box.
    if (!text.isEmpty())
        QCOMPARE(m_prompter->boxes.at(0).kind, Prompter::Kind::Information);
}

void TestMusicWindows::evenLoudnessIsTheUsersSetting()
{
    QTemporaryDir config;
    // Points user-scope native settings at a temporary folder, so the test never reads or writes
    // the real configuration. The path is restored at the end.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QList<bool> told;
    // Rebuilds the windows with a callback that records each loudness value it is told. The old
    // windows are reset first, so the new ones read the settings only after the old ones are gone.
    const auto start = [&] {
        m_app.reset();
        m_app = std::make_unique<AppWindows>(
            *m_prompter, m_dirs->startup(),
            AppWindows::Music{m_show.get(), m_preview.get(), [&told](bool on) { told.append(on); }});
    };
    start();
    QAction *item = m_app->fmMain().EvenLoudness1;
    QVERIFY(item->isCheckable());
    QVERIFY(item->isChecked()); // on unless the user turned it off
    item->trigger();
    QCOMPARE(told, QList<bool>{false});
    QCOMPARE(ShowSettings::load(*userSettings()).evenLoudness, false);
    // The show window keeps the show's settings as a whole: a later change
    // there (shuffle, transition, motion) keeps this one too.
    m_app->fmShow().saveSettings();
    QCOMPARE(ShowSettings::load(*userSettings()).evenLoudness, false);
    // The next start shows it as the user left it.
    start();
    QVERIFY(!m_app->fmMain().EvenLoudness1->isChecked());
    // Starting with the setting already off does not call the callback.
    QCOMPARE(told, QList<bool>{false}); // nothing changed by starting
    m_app->fmMain().EvenLoudness1->trigger();
    QCOMPARE(told, (QList<bool>{false, true}));
    QCOMPARE(ShowSettings::load(*userSettings()).evenLoudness, true);
    m_app.reset();
    // Restores the settings path to XDG_CONFIG_HOME, or to ~/.config when that variable is unset.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       qEnvironmentVariable("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config")));
}

void TestMusicWindows::synthesizerOnlyWhenMusicIsWanted_data()
{
    QTest::addColumn<bool>("showWithTrack"); // opened at start-up, music on
    QTest::newRow("nothing opened") << false;
    QTest::newRow("a show with a track") << true;
}

// Runs the real program as a child process, so its standard error shows what the audio side
// actually did.
void TestMusicWindows::synthesizerOnlyWhenMusicIsWanted()
{
    // The program itself, started, shown and closed: without music it makes
    // no synthesizer and opens no audio output (and so prints nothing of the
    // audio system's); a show with music loads the synthesizer meanwhile.
    QFETCH(bool, showWithTrack);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkpath("program"));
    // The program is pointed at an empty program folder inside the temporary home.
    QStringList args{QStringLiteral("--program-folder"), home.filePath("program")};
    if (showWithTrack) {
        const QString jpg = home.filePath("pics/a.jpg");
        const QString mid = home.filePath("pics/song.mid");
        QVERIFY(test::writeJpeg(jpg, 64, 48));
        QVERIFY(test::writeTinyMidi(mid, 0.5));
        const QString show = home.filePath("pics/trip.cjf");
        QProcess tool;
        // The show-file tool builds a show from one image and one MIDI file. Passing that file as
        // an argument makes the program open it at start-up.
        tool.start(QStringLiteral(LUMETRA_CJF_TOOL), {"create", show, jpg, mid});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        args << show;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen display, and HOME plus the XDG folders inside the temporary home, keep the
    // program's cache, configuration and data out of the user's own folders.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    // The music's own log, in full: every synthesizer made, every output opened.
    env.insert("QT_LOGGING_RULES", "lumetra.midi.debug=true");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LUMETRA_PROGRAM), args);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const QString work = home.filePath("cache/Lumetra/~LumetraSlides1");
    // The work folder under the cache appearing is taken as the sign that the program is up; it is
    // the same path pattern used in the track library tests.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(work).isDir(), 30000);
    QByteArray err;
    if (showWithTrack) {
        // Each read drains the pipe, so output is appended to err on every retry until
        // "synthesizer made" shows up within 30 s.
        QTRY_VERIFY2_WITH_TIMEOUT((err += program.readAllStandardError()).contains("synthesizer made"),
                                  err.constData(), 30000);
    } else {
        QTest::qWait(1500); // shown, at rest
    }
    // The test requires the program to end with a normal exit after SIGTERM, not a crash.
    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // Joins what was read while waiting with what is left, so the whole log is checked.
    const QString log = QString::fromLocal8Bit(err + program.readAllStandardError());
    if (!showWithTrack) {
        // Without a show, none of these words may appear anywhere in the log; the failure message
        // prints the log.
        for (const char *sign : {"synthesizer", "audio output", "ALSA", "FluidSynth", "sound output"})
            QVERIFY2(!log.contains(QLatin1String(sign)), qPrintable(log));
    }
}

QTEST_MAIN(TestMusicWindows)
#include "tst_musicwindows.moc"
