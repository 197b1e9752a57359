// SPDX-License-Identifier: GPL-3.0-or-later
// File, "Export &Video...": the dialog's choices and checks, the progress
// dialog with its cancel, and what the user is told at the end. The video
// writer is a stand-in here (tests/platform/ffmpeg checks the real one).
#include "document/showdocument.h"
#include "export/ui/exportprogress.h"
#include "export/ui/exportvideodialog.h"
#include "export/ui/videoexportcommand.h"
#include "platform/termination.h"

#include "imagefiles.h"
#include "standinencoder.h"
#include "midifixtures.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace lumetra;
using test::ScriptedPrompter;
using test::StandInEncoder;


// Test fixture for the video export dialog, command and progress window. QtTest calls init before
// each test function and each data row. The encoder factory returned by standIn logs into m_log,
// so every check reads what that row's export did.
class TestExportVideo : public QObject {
    Q_OBJECT
private slots:
    // Each case and row starts with a fresh temporary folder and an empty encoder log. Replacing
    // the unique_ptr destroys the previous QTemporaryDir, which removes the files written before.
    void init();
    void dialogOffersTheChoices();
    void endWithTheMusicSetsTheLength_data();
    void endWithTheMusicSetsTheLength();
    void acceptChecksTheTarget_data();
    void acceptChecksTheTarget();
    void proposesAFolderThatExists_data();
    void proposesAFolderThatExists();
    void exportsWithProgressAndSaysSo();
    void cancelStopsAndLeavesNoVideo();
    void cancellingSaysSo();
    void terminationSignalCancels_data();
    void terminationSignalCancels();
    void failuresAndWarningsAreSaid();
    void motionAndTransitionReachTheVideo_data();
    void motionAndTransitionReachTheVideo();

private:
    // Writes one 64x48 JPEG per slide under pics/ and gives each a one-space caption. It sets a 7
    // s delay with music off. Length checks rest on this: 3 slides give 3 × 7 = 21 s, shown as
    // "0:21".
    VideoExportJob show(int slides) const;
    // Puts the slide files that show() writes on disk into the document. When withUnreadable is
    // set, it also adds pics/gone.jpg, which is never written.
    void fillDocument(ShowDocument &doc, int slides, bool withUnreadable = false) const;
    // Services whose first member makes a StandInEncoder logging into m_log. The failure text and
    // frameMs are passed on, and the other two members stay empty. Tests pass 40 or 50 for frameMs
    // where the export must last long enough to be watched or cancelled.
    VideoExporter::Services standIn(QString failure = {}, int frameMs = 0);

    // Held by pointer so that init can replace the folder for every case.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by reference with every encoder the factories make, so it must outlive each exporter.
    // Checks read pictures, finished and ticks from it.
    StandInEncoder::Log m_log;
};

void TestExportVideo::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_log = {};
}

VideoExportJob TestExportVideo::show(int slides) const
{
    VideoExportJob job;
    for (int i = 0; i < slides; ++i) {
        const QString path = m_dir->filePath(QStringLiteral("pics/%1.jpg").arg(i));
        test::writeJpeg(path, 64, 48);
        job.slides.append(path);
        job.captions.append(QStringLiteral(" "));
    }
    job.delaySeconds = 7;
    job.musicOn = false;
    return job;
}

void TestExportVideo::fillDocument(ShowDocument &doc, int slides, bool withUnreadable) const
{
    // Calling show() here writes the JPEGs as well, so every listed slide except gone.jpg exists.
    const VideoExportJob job = show(slides);
    for (const QString &s : job.slides) {
        doc.slideFiles.append(s);
        doc.slideCaptions.append(QStringLiteral(" "));
    }
    if (withUnreadable) {
        // Only the path is added: no file is written there, so the export finds this slide
        // unreadable.
        doc.slideFiles.append(m_dir->filePath(QStringLiteral("pics/gone.jpg")));
        doc.slideCaptions.append(QStringLiteral(" "));
    }
    doc.setMusicEnabled(false);
}

VideoExporter::Services TestExportVideo::standIn(QString failure, int frameMs)
{
    // The factory is called anew for each export. Each encoder it makes writes into the same
    // m_log, while failure and frameMs are copied into the lambda.
    return {[this, failure, frameMs] { return std::make_unique<StandInEncoder>(m_log, failure, frameMs); },
            {}, {}};
}

void TestExportVideo::dialogOffersTheChoices()
{
    ScriptedPrompter prompter;
    // Default settings with an .mp4 target: MP4 is checked, the size is 1920x1080 and quality is
    // at index 1.
    TfmExportVideo d(prompter, show(3), VideoSettings(), QStringLiteral("/x/Trip.mp4"));
    QCOMPARE(d.target(), QStringLiteral("/x/Trip.mp4"));
    QVERIFY(d.rbMp4->isChecked());
    QCOMPARE(d.cbSize->count(), 4);
    QCOMPARE(d.cbSize->currentData().toSize(), QSize(1920, 1080));
    // Index 3 is the upright size. The list has four entries, and index 2 is 3840x2160.
    QCOMPARE(d.cbSize->itemText(3), QStringLiteral("1080 × 1920 (upright, for phones)"));
    QCOMPARE(d.cbQuality->currentIndex(), 1);
    QCOMPARE(d.lbLength->text(), QStringLiteral("Length: 0:21")); // 3 slides of 7 s
    const QString medium = d.lbEstimate->text();
    QVERIFY(medium.startsWith(QLatin1String("Estimated size: ")));
    // Every label with an underlined letter leads to its field (a label
    // without one would show the "&" itself).
    int underlined = 0;
    // Counts the labels whose text holds "&". Each of them must have a buddy, and only three may
    // exist.
    for (QLabel *label : d.findChildren<QLabel *>()) {
        if (label->text().contains(QLatin1Char('&'))) {
            ++underlined;
            QVERIFY2(label->buddy(), qPrintable(label->text()));
        }
    }
    QCOMPARE(underlined, 3); // file, frame size, quality

    // Choosing WebM rewrites the target's extension, so Trip.mp4 becomes Trip.webm.
    d.rbWebM->setChecked(true);
    QCOMPARE(d.target(), QStringLiteral("/x/Trip.webm"));
    QCOMPARE(d.settings().format, VideoFormat::WebM);
    d.cbSize->setCurrentIndex(2);
    d.cbQuality->setCurrentIndex(2);
    QCOMPARE(d.settings().size, QSize(3840, 2160));
    QCOMPARE(d.settings().quality, VideoQuality::High);
    // The estimate follows the choices (in a show long enough for the
    // figure to tell them apart).
    TfmExportVideo longer(prompter, show(30), VideoSettings(), QStringLiteral("/x/Trip.mp4"));
    const QString longerMedium = longer.lbEstimate->text();
    longer.cbSize->setCurrentIndex(2);
    longer.cbQuality->setCurrentIndex(2);
    QVERIFY2(longer.lbEstimate->text() != longerMedium, qPrintable(longerMedium));

    // Remembered choices come back as they were left.
    VideoSettings earlier;
    earlier.format = VideoFormat::WebM;
    earlier.size = QSize(1080, 1920);
    earlier.quality = VideoQuality::Low;
    // The target is passed as .mp4 but comes back as .webm, because the remembered format wins
    // over the given extension.
    TfmExportVideo again(prompter, show(1), earlier, QStringLiteral("/x/Trip.mp4"));
    QCOMPARE(again.settings(), earlier);
    QCOMPARE(again.target(), QStringLiteral("/x/Trip.webm"));
    // None of these choices may raise a box.
    QVERIFY(prompter.boxes.isEmpty());
}

void TestExportVideo::endWithTheMusicSetsTheLength_data()
{
    QTest::addColumn<bool>("musicOn");
    QTest::addColumn<double>("tune");   // the track's length in seconds (and its ring-out); 0: none
    QTest::addColumn<QString>("ended"); // the length with the box ticked
    // A 29.7 s tune is expected to show as 0:30 when the box is ticked.
    QTest::newRow("a tune of 30 s") << true << 29.7 << "Length: 0:30";
    // Per the row's name, a tune shorter than one second a slide gives 3 slides × 1 s = 0:03, not
    // 1.7 s.
    QTest::newRow("a short tune: a second a slide") << true << 1.7 << "Length: 0:03";
    QTest::newRow("music off: the delay") << false << 29.7 << "Length: 0:21";
    // Music is on but no track is added (tune 0), so the length stays at the delay total.
    QTest::newRow("no tracks: the delay") << true << 0.0 << "Length: 0:21";
}

void TestExportVideo::endWithTheMusicSetsTheLength()
{
    QFETCH(bool, musicOn);
    QFETCH(double, tune);
    QFETCH(QString, ended);
    VideoExportJob job = show(3); // 3 slides of 7 s
    job.musicOn = musicOn;
    // A tune of 0 means no track file is written or listed.
    if (tune > 0) {
        const QString path = m_dir->filePath(QStringLiteral("music/tune.mid"));
        QVERIFY(test::writeTinyMidi(path, tune));
        job.tracks.append(path);
    }
    ScriptedPrompter prompter;
    TfmExportVideo d(prompter, job, VideoSettings(), QStringLiteral("/x/Trip.mp4"));
    QCOMPARE(d.chkEndWithMusic->text(), QStringLiteral("End with the music"));
    // Even with a track present, default settings leave the box unticked and the length at 3 × 7
    // s.
    QVERIFY(!d.chkEndWithMusic->isChecked());
    QCOMPARE(d.lbLength->text(), QStringLiteral("Length: 0:21"));
    d.chkEndWithMusic->setChecked(true);
    QCOMPARE(d.lbLength->text(), ended);
    QVERIFY(d.settings().endWithMusic);
    d.chkEndWithMusic->setChecked(false);
    QCOMPARE(d.lbLength->text(), QStringLiteral("Length: 0:21"));
    QVERIFY(!d.settings().endWithMusic);

    // The user's last choice comes back ticked.
    VideoSettings earlier;
    earlier.endWithMusic = true;
    // Settings with endWithMusic make the new dialog start ticked and show the music's length at
    // once.
    TfmExportVideo again(prompter, job, earlier, QStringLiteral("/x/Trip.mp4"));
    QVERIFY(again.chkEndWithMusic->isChecked());
    QCOMPARE(again.lbLength->text(), ended);
}

void TestExportVideo::acceptChecksTheTarget_data()
{
    QTest::addColumn<QString>("name");       // in the test's folder
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");         // to a question, when one comes
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("box");        // the start of the box's text
    // A new file in an existing folder is accepted with no question.
    QTest::newRow("new file") << "new.mp4" << false << -1 << true << "";
    // The replace question is answered Yes, so the dialog accepts. %1 is filled with the dialog's
    // target.
    QTest::newRow("existing, replace") << "old.mp4" << true << int(Prompter::Answer::Yes) << true
                                       << "%1 already exists.\nDo you want to replace it?";
    QTest::newRow("existing, keep") << "old.mp4" << true << int(Prompter::Answer::No) << false
                                    << "%1 already exists.\nDo you want to replace it?";
    // The folder is missing, so the dialog refuses with one box whose %1 is the absolute folder
    // path.
    QTest::newRow("missing folder") << "nowhere/new.mp4" << false << -1 << false
                                    << "The folder %1 does not exist.";
    // A name with no extension is accepted, and the target then ends with .mp4.
    QTest::newRow("no extension") << "plain" << false << -1 << true << "";
}

void TestExportVideo::acceptChecksTheTarget()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, box);
    const QString path = m_dir->filePath(name);
    if (exists)
        QVERIFY(test::writeFile(path, "old"));
    ScriptedPrompter prompter;
    // An answer is queued only in rows that expect a question. -1 means none.
    if (answer >= 0)
        prompter.answer(Prompter::Answer(answer));
    TfmExportVideo d(prompter, show(1), VideoSettings(), path);
    // accept() runs the dialog's checks without exec. result() then tells whether it accepted or
    // stayed open.
    d.accept();
    QCOMPARE(d.result() == QDialog::Accepted, accepted);
    QCOMPARE(prompter.boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(prompter.boxes.at(0).text,
                 box.arg(box.startsWith(QLatin1String("The folder")) ? QFileInfo(path).absolutePath()
                                                                     : d.target()));
    if (accepted)
        QVERIFY(d.target().endsWith(QLatin1String(".mp4")));
}

void TestExportVideo::proposesAFolderThatExists_data()
{
    // Paths under the test's home folder.
    QTest::addColumn<QString>("showFile");     // empty: a show not saved yet
    QTest::addColumn<QStringList>("folders");  // made in the home folder
    QTest::addColumn<QString>("userDirs");     // the desktop's XDG_VIDEOS_DIR, when it names one
    QTest::addColumn<QString>("proposed");
    // No ~/Videos and an unsaved show: the proposal falls back to the home folder.
    QTest::newRow("new show, no ~/Videos: home") << "" << QStringList{} << "" << "Untitled.mp4";
    QTest::newRow("new show, ~/Videos") << "" << QStringList{"Videos"} << "" << "Videos/Untitled.mp4";
    // The value is written with a literal $HOME, which the user-dirs file format expands to the
    // home folder.
    QTest::newRow("the desktop's own videos folder") << "" << QStringList{"Filme"} << "$HOME/Filme"
                                                     << "Filme/Untitled.mp4";
    // XDG_VIDEOS_DIR names Filme, which was not made. The proposal goes to home, not to the
    // existing Videos.
    QTest::newRow("the desktop's videos folder is gone: home") << "" << QStringList{"Videos"} << "$HOME/Filme"
                                                               << "Untitled.mp4";
    QTest::newRow("saved show: beside it") << "trips/Trip.cjf" << QStringList{"trips", "Videos"} << ""
                                           << "trips/Trip.mp4";
    // The show's folder is missing, so the proposal moves to ~/Videos and keeps the show's name.
    QTest::newRow("saved show whose folder is gone") << "gone/Trip.cjf" << QStringList{"Videos"} << ""
                                                     << "Videos/Trip.mp4";
}

void TestExportVideo::proposesAFolderThatExists()
{
    QFETCH(QString, showFile);
    QFETCH(QStringList, folders);
    QFETCH(QString, userDirs);
    QFETCH(QString, proposed);
    // A home folder and desktop settings of the test's own.
    const QString home = m_dir->filePath(QStringLiteral("home"));
    const QString config = m_dir->filePath(QStringLiteral("config"));
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(config));
    for (const QString &f : folders)
        QVERIFY(QDir(home).mkpath(f));
    if (!userDirs.isEmpty())
        QVERIFY(test::writeFile(config + QStringLiteral("/user-dirs.dirs"),
                                "XDG_VIDEOS_DIR=\"" + userDirs.toUtf8() + "\"\n"));
    // HOME and XDG_CONFIG_HOME are saved and put back by the scope guard. This also happens when a
    // QVERIFY returns early, so later cases see the real values.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(home));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    });

    ShowDocument doc;
    fillDocument(doc, 1);
    if (!showFile.isEmpty())
        doc.showFile = home + QLatin1Char('/') + showFile;
    ScriptedPrompter prompter;
    QAction captions;
    // An INI file in the temporary folder holds the remembered settings for this command.
    QSettings settings(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // The empty argument gives no show-settings provider, and there is no owner widget.
    VideoExportCommand command(doc, prompter, captions, standIn(), settings, {}, nullptr);
    QString offered;
    // The command hands each window it opens to onDialog, and the test drives the window there.
    command.onDialog = [&](QWidget *w) {
        if (auto *d = qobject_cast<TfmExportVideo *>(w)) {
            offered = d->target();
            // If Export refused the target, the dialog is still shown. Rejecting it ends
            // exportVideo, and the refusal text then appears in the comparison below.
            d->btExport->click(); // what was proposed, as it stands
            if (d->isVisible())
                d->reject(); // refused: the box says why
        }
    };
    command.exportVideo();
    // For example, "new show, ~/Videos" expects home + "/Videos/Untitled.mp4".
    QCOMPARE(offered, home + QLatin1Char('/') + proposed);
    // Export takes the proposal: no "The folder ... does not exist.".
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("The video was written to %1.").arg(offered)});
    // The written file holds the bytes "video", which StandInEncoder produced.
    QCOMPARE(test::readFile(offered), QByteArray("video"));
}

void TestExportVideo::exportsWithProgressAndSaysSo()
{
    ShowDocument doc;
    fillDocument(doc, 3);
    ScriptedPrompter prompter;
    QAction captions;
    // Checkable, so the command can read its state as it would in the program.
    captions.setCheckable(true);
    QSettings settings(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    QWidget owner;
    // Frames of 40 ms keep the export running long enough for several progress reports and timer
    // ticks.
    VideoExportCommand command(doc, prompter, captions, standIn({}, 40), settings, {}, &owner);
    const QString target = m_dir->filePath(QStringLiteral("out.webm"));
    QStringList slides;
    int ticksWhileExporting = 0;
    // A 10 ms timer counts event-loop turns during the export. An export that blocked this thread
    // would leave the count near zero.
    QTimer clock;
    clock.setInterval(10);
    connect(&clock, &QTimer::timeout, [&] { ++ticksWhileExporting; });
    command.onDialog = [&](QWidget *w) {
        if (auto *d = qobject_cast<TfmExportVideo *>(w)) {
            d->rbWebM->setChecked(true);
            d->edTarget->setText(target);
            d->btExport->click();
        } else if (auto *p = qobject_cast<TfmExportProgress *>(w)) {
            // Counting starts only once the progress window opens, so the dialog's time is not
            // counted.
            clock.start();
            // Progress reports repeat for the same slide. Only a change of label is recorded, so
            // the list holds each slide once, in order.
            connect(p, &TfmExportProgress::progressShown, p, [&slides, p] {
                if (slides.isEmpty() || slides.last() != p->lbSlide->text())
                    slides.append(p->lbSlide->text());
            });
        }
    };
    command.exportVideo();
    clock.stop();
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("The video was written to %1.").arg(target)});
    QCOMPARE(prompter.boxes.at(0).kind, Prompter::Kind::Information);
    QCOMPARE(test::readFile(target), QByteArray("video"));
    QCOMPARE(slides, (QStringList{"Slide 1 of 3", "Slide 2 of 3", "Slide 3 of 3"}));
    // With no motion and no transition, each slide is drawn once.
    QCOMPARE(m_log.pictures, 3);
    QVERIFY(m_log.finished);
    // The program went on answering while the export ran.
    QVERIFY2(ticksWhileExporting > 5, qPrintable(QString::number(ticksWhileExporting)));
    // A successful export saves the chosen format, so the next dialog starts with WebM.
    QCOMPARE(VideoSettings::load(settings).format, VideoFormat::WebM);
}

void TestExportVideo::cancelStopsAndLeavesNoVideo()
{
    ShowDocument doc;
    fillDocument(doc, 3);
    ScriptedPrompter prompter;
    QAction captions;
    QSettings settings(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    VideoExportCommand command(doc, prompter, captions, standIn({}, 40), settings, {}, nullptr);
    const QString target = m_dir->filePath(QStringLiteral("out.mp4"));
    command.onDialog = [&](QWidget *w) {
        if (auto *d = qobject_cast<TfmExportVideo *>(w)) {
            d->edTarget->setText(target);
            d->btExport->click();
        } else if (auto *p = qobject_cast<TfmExportProgress *>(w)) {
            // Cancel is pressed at the first progress report.
            connect(p, &TfmExportProgress::progressShown, p, [p] { p->btCancel->click(); });
        }
    };
    command.exportVideo();
    // A cancelled export says nothing and leaves no partial file behind.
    QVERIFY(prompter.boxes.isEmpty());
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(!m_log.finished);
    QVERIFY(m_log.ticks.size() < 21); // stopped well before the end
}

void TestExportVideo::cancellingSaysSo()
{
    // The frame under way when Cancel is pressed still ends and reports;
    // the window must go on saying that it is cancelling. The stand-in
    // waits in its second frame (past the exporter's look at the cancel
    // flag) until Cancel has been pressed, so that report comes after it,
    // every time.
    class HeldEncoder : public StandInEncoder {
    public:
        // Semaphores hand control back and forth between the export's writing and the test's
        // progress handler.
        HeldEncoder(Log &log, QSemaphore &entered, QSemaphore &cancelled)
            : StandInEncoder(log, {}, 0), m_entered(entered), m_cancelled(cancelled) {}
        bool writeFrame(qint64 tick, qint64 ticks, bool key) override
        {
            // This runs once, on the first frame whose tick is past 0. It signals that the frame
            // is under way, then waits for the test to press Cancel.
            if (tick > 0 && !m_held) {
                m_held = true;
                m_entered.release();
                // The 20 s limit lets the frame go on if Cancel never comes, rather than waiting
                // forever.
                m_cancelled.tryAcquire(1, 20000);
            }
            return StandInEncoder::writeFrame(tick, ticks, key);
        }

    private:
        QSemaphore &m_entered;
        QSemaphore &m_cancelled;
        bool m_held = false;
    };
    QSemaphore entered, cancelled;
    // The exporter is built directly with HeldEncoder's factory. The music and third service are
    // left empty.
    const VideoExporter exporter(
        {[this, &entered, &cancelled] { return std::make_unique<HeldEncoder>(m_log, entered, cancelled); }, {}, {}});
    VideoExportJob job = show(3);
    job.target = m_dir->filePath(QStringLiteral("out.mp4"));
    TfmExportProgress progress;
    QStringList shownAfterCancel;
    // Before Cancel, the handler waits until the encoder is held, presses Cancel, checks the label
    // at once and then releases the frame. The held frame's later report lands in the cancelling
    // branch.
    connect(&progress, &TfmExportProgress::progressShown, &progress, [&] {
        if (progress.cancelling()) {
            shownAfterCancel.append(progress.lbTimeLeft->text());
        } else {
            QVERIFY(entered.tryAcquire(1, 20000));
            progress.btCancel->click();
            QCOMPARE(progress.lbTimeLeft->text(), TfmExportProgress::cancellingText());
            cancelled.release();
        }
    });
    // The progress window runs the export itself here, not through VideoExportCommand.
    const VideoExportResult r = progress.run(exporter, job);
    QCOMPARE(r.outcome, VideoExportResult::Outcome::Cancelled);
    // Exactly one report came after Cancel, and it still shows the cancelling text, not a time
    // left.
    QCOMPARE(shownAfterCancel, QStringList{QStringLiteral("Cancelling...")});
    QCOMPARE(progress.lbTimeLeft->text(), QStringLiteral("Cancelling..."));
    // Cancel is disabled once pressed, so it cannot be pressed twice.
    QVERIFY(!progress.btCancel->isEnabled());
    QVERIFY(!QFileInfo::exists(job.target));
}

void TestExportVideo::terminationSignalCancels_data()
{
    QTest::addColumn<int>("sig");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestExportVideo::terminationSignalCancels()
{
    QFETCH(int, sig);
    // The signal ends every event loop for good, as in the program: each
    // case runs in a test process of its own.
    if (qEnvironmentVariableIsEmpty("LUMETRA_TEST_SIGNAL_CHILD")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUMETRA_TEST_SIGNAL_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        // Both output channels are merged, so a failure message shows the child's whole log.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("terminationSignalCancels:") + QString::fromLatin1(QTest::currentDataTag())});
        QVERIFY(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        // Exit code 0 alone would also fit a child that ran no row, so the PASS line for this tag
        // is required too.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : TestExportVideo::terminationSignalCancels(%1)")
                                     .arg(QString::fromLatin1(QTest::currentDataTag()))),
                 qPrintable(output));
        // The parent only checks the child and never exports.
        return;
    }
    // From here on, only the child runs: the signal must end the export as a Cancel would.
    QVERIFY(quitOnTerminationSignals(*QCoreApplication::instance()));
    // 40 slides of 7 s, a frame every 50 ms: about 14 s to write whole.
    ShowDocument doc;
    fillDocument(doc, 40);
    ScriptedPrompter prompter;
    QAction captions;
    QSettings settings(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    VideoExportCommand command(doc, prompter, captions, standIn({}, 50), settings, {}, nullptr);
    const QString target = m_dir->filePath(QStringLiteral("out.mp4"));
    bool sent = false;
    command.onDialog = [&](QWidget *w) {
        if (auto *d = qobject_cast<TfmExportVideo *>(w)) {
            d->edTarget->setText(target);
            d->btExport->click();
        } else if (auto *p = qobject_cast<TfmExportProgress *>(w)) {
            // The signal is sent to this process once, at the first progress report.
            connect(p, &TfmExportProgress::progressShown, p, [&sent, sig] {
                if (!sent) {
                    sent = true;
                    ::kill(::getpid(), sig);
                }
            });
        }
    };
    QElapsedTimer clock;
    clock.start();
    command.exportVideo();
    const qint64 ms = clock.elapsed();
    QVERIFY(sent);
    // Cancelled as by the Cancel button: nothing said, no video, and the
    // writer stopped within a frame or two of the signal, not at the end.
    QVERIFY2(prompter.boxes.isEmpty(), qPrintable(prompter.texts().join('\n')));
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(!m_log.finished);
    // Fewer than 40 ticks and under 5 s, against about 14 s for the whole show, show that writing
    // stopped early.
    QVERIFY2(m_log.ticks.size() < 40, qPrintable(QString::number(m_log.ticks.size())));
    QVERIFY2(ms < 5000, qPrintable(QString::number(ms)));
}

void TestExportVideo::failuresAndWarningsAreSaid()
{
    ShowDocument doc;
    // One readable slide plus gone.jpg.
    fillDocument(doc, 1, true);
    ScriptedPrompter prompter;
    QAction captions;
    QSettings settings(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    const QString target = m_dir->filePath(QStringLiteral("out.mp4"));
    const auto fillIn = [&](QWidget *w) {
        if (auto *d = qobject_cast<TfmExportVideo *>(w)) {
            d->edTarget->setText(target);
            d->btExport->click();
        }
    };
    {
        // The failure text makes StandInEncoder's write fail with that message, which the error
        // box must carry.
        VideoExportCommand failing(doc, prompter, captions, standIn(QStringLiteral("No space left on device")),
                                   settings, {}, nullptr);
        failing.onDialog = fillIn;
        failing.exportVideo();
    }
    // Only the error is shown: the unreadable slide's warning does not appear when the export
    // fails.
    QCOMPARE(prompter.boxes.size(), 1);
    QCOMPARE(prompter.boxes.at(0).kind, Prompter::Kind::Error);
    QVERIFY2(prompter.boxes.at(0).text.contains(QLatin1String("No space left on device")),
             qPrintable(prompter.boxes.at(0).text));
    QVERIFY(!QFileInfo::exists(target));

    // The same document, with no failure, is written but warns. Boxes accumulate in the same
    // prompter, so the warning is the second box.
    VideoExportCommand command(doc, prompter, captions, standIn(), settings, {}, nullptr);
    command.onDialog = fillIn;
    command.exportVideo();
    QCOMPARE(prompter.boxes.size(), 2);
    const ScriptedPrompter::Box warning = prompter.boxes.at(1);
    QCOMPARE(warning.kind, Prompter::Kind::Warning);
    QVERIFY(warning.text.contains(QLatin1String("1 slide cannot be read")));
    // The slide by its file name in the show, not the folder it lies in.
    QVERIFY(warning.details.contains(QLatin1String("gone.jpg")));
    // The details name the file only, never the temporary folder it lies in.
    QVERIFY2(!warning.details.contains(m_dir->path()), qPrintable(warning.details));
    QCOMPARE(test::readFile(target), QByteArray("video"));
}

void TestExportVideo::motionAndTransitionReachTheVideo_data()
{
    QTest::addColumn<QString>("motion");
    QTest::addColumn<bool>("crossfade");
    QTest::addColumn<QString>("said"); // the dialog's line on the motion
    QTest::addColumn<int>("pictures"); // drawn for the encoder
    // 3 slides of the document's 10 s: a still one is drawn once (a blend frame by frame,
    // then the slide whole again; a slide that blends in is not drawn alone first);
    // a moving one at every frame time, 30 a second.
    QTest::newRow("none") << "none" << false << "Motion: none, each slide stands still" << 3;
    // 1 + 2 × (20 + 1) = 43 pictures in all.
    QTest::newRow("none, crossfade") << "none" << true << "Motion: none, each slide stands still" << 1 + 2 * (20 + 1);
    // 3 slides × 10 s × 30 frames a second = 900 pictures, one at every frame time.
    QTest::newRow("gentle") << "gentle" << false << "Motion: gentle pan and zoom across each slide" << 3 * 10 * 30;
    QTest::newRow("strong, crossfade") << "strong" << true << "Motion: strong pan and zoom across each slide" << 3 * 10 * 30;
}

void TestExportVideo::motionAndTransitionReachTheVideo()
{
    QFETCH(QString, motion);
    QFETCH(bool, crossfade);
    QFETCH(QString, said);
    QFETCH(int, pictures);
    ShowDocument doc;
    fillDocument(doc, 3);
    ScriptedPrompter prompter;
    QAction captions;
    QSettings settings(m_dir->filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    VideoSettings small;
    // Saved to the settings file so the command's dialog starts at 160x120.
    small.size = QSize(160, 120);
    small.save(settings);
    ShowSettings chosen;
    // The names in the data rows are expected to map to a motion, so the result is dereferenced
    // with no check.
    chosen.motion = *motionFromName(motion);
    chosen.transition = crossfade ? Transition::Crossfade : Transition::None;
    chosen.crossfadeSeconds = 0.7;
    // The command asks this provider for the show settings, which carry the motion, transition and
    // a 0.7 s crossfade.
    VideoExportCommand command(doc, prompter, captions, standIn(), settings, [&chosen] { return chosen; },
                               nullptr);
    const QString target = m_dir->filePath(QStringLiteral("out.mp4"));
    QString line;
    command.onDialog = [&](QWidget *w) {
        if (auto *d = qobject_cast<TfmExportVideo *>(w)) {
            // The motion line is read before Export is clicked.
            line = d->lbMotion->text();
            d->edTarget->setText(target);
            d->btExport->click();
        }
    };
    command.exportVideo();
    QCOMPARE(line, said);
    QCOMPARE(prompter.texts(), QStringList{QStringLiteral("The video was written to %1.").arg(target)});
    QCOMPARE(m_log.pictures, pictures);
}

QTEST_MAIN(TestExportVideo)
#include "tst_exportvideo.moc"
