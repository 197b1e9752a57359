// SPDX-License-Identifier: GPL-3.0-or-later
// lumetra-cjf export, run as a user runs it: a show file in, a video out,
// read back with FFmpeg's decoders and compared with the frames the
// program's exporter draws; its refusals, its warnings, its progress line on
// a terminal and its Ctrl+C.
#include "export/ui/videoframe.h"
#include "export/videoplan.h"
#include "platform/ffmpeg/ffmpegencoder.h"
#include "platform/fluid/offlinemusic.h"

#include "imagefiles.h"
#include "midifixtures.h"
#include "testsupport.h"
#include "songmaker.h"
#include "videoprobe.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumetra;

namespace {

using Run = test::ProgramRun;

// Runs the tool as a plain child process rather than on a terminal, so stdout and stderr come back
// separately.
Run runTool(const QStringList &args)
{
    return test::runProgram(QStringLiteral(LUMETRA_CJF_TOOL), args, QString(), 240000);
}

// Runs the tool on a terminal of its own (a pseudo-terminal), as from a
// shell. `seen` is called with all the output so far each time more comes;
// it may act on the running tool (pid given). Returns the exit status (-1
// when killed by a signal) and the output.
struct TerminalRun {
    // Stays -1 when forkpty fails or when the child does not exit normally.
    int code = -1;
    QByteArray output;
};
// forkpty gives the child a pseudo-terminal as stdin, stdout and stderr, so the tool sees a
// terminal and both of its streams arrive merged in output. Reading stops when the child closes
// the terminal or when poll waits 240000 ms with no output.
TerminalRun runOnTerminal(const QStringList &args,
                          const std::function<void(const QByteArray &, pid_t)> &seen = {},
                          const QString &tmpdir = QString())
{
    const QByteArray tmp = tmpdir.toLocal8Bit();
    // A session's own runtime folder, as a desktop gives one: Qt puts one
    // into TMPDIR otherwise.
    const QByteArray runtime = QFile::encodeName(QFileInfo(tmpdir).absolutePath() + QStringLiteral("/runtime"));
    // argv points into the buffers of words, so words must stay alive until execv. argv[0] is the
    // tool's path, as execv expects.
    QList<QByteArray> words{QByteArray(LUMETRA_CJF_TOOL)};
    for (const QString &a : args)
        words.append(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    TerminalRun r;
    int master = -1;
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0)
        return r;
    // In the child: the environment is changed only when tmpdir is given. Exit code 127 marks an
    // exec that failed, as shells use it.
    if (pid == 0) {
        if (!tmp.isEmpty()) {
            ::setenv("TMPDIR", tmp.constData(), 1);
            ::setenv("XDG_RUNTIME_DIR", runtime.constData(), 1);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    for (;;) {
        pollfd pfd{master, POLLIN, 0};
        if (::poll(&pfd, 1, 240000) <= 0)
            break;
        char buf[4096];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            break; // EIO: the tool closed the terminal
        r.output.append(buf, n);
        // seen gets all output so far, so it can match text that was split across two reads.
        if (seen)
            seen(r.output, pid);
    }
    ::close(master);
    int status = 0;
    // A child killed by a signal leaves code at -1.
    if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.code = WEXITSTATUS(status);
    return r;
}

// The tool run with TMPDIR set as given.
Run runToolWithTmpdir(const QStringList &args, const QString &tmpdir)
{
    QProcess p;
    // Only TMPDIR and XDG_RUNTIME_DIR differ from the test's own environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmpdir);
    // A session's own runtime folder, as a desktop gives one: Qt puts one
    // into TMPDIR otherwise.
    const QString runtime = QFileInfo(tmpdir).absolutePath() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // Qt expects the runtime folder to belong to the user with mode 0700 and warns otherwise,
    // which would put text on stderr that the callers require to be empty.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LUMETRA_CJF_TOOL), args);
    Run r;
    // On a timeout the tool is killed and a default Run is returned, which callers see as a
    // failure.
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    // A crash counts as -1 rather than as the meaningless exitCode.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Lists every name in the folder, hidden and system ones included but not . or .., so a stray
// temporary or lock file shows up in comparisons.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestCjfExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void writesTheShowAsTheProgramDoes_data();
    void writesTheShowAsTheProgramDoes();
    void playsTheShowsSongs();
    void refusals_data();
    void refusals();
    void unreadableSlideIsAWarning();
    void motionAndCrossfadeAsChosen_data();
    void motionAndCrossfadeAsChosen();
    void progressOnATerminal();
    void interruptLeavesNothing();
    void needsNoTemporaryFolder_data();
    void needsNoTemporaryFolder();
    void killedLeavesNothingInTheTemporaryFolder();

private:
    // show.cjf in the test's folder, made by the tool itself: the slides
    // given (a small captioned one and a large one when none are), a delay
    // of 5 seconds and the tracks.
    QString makeShow(const QStringList &tracks, QStringList slides = {}, int delay = 5);

    // Replaced in init for each test function and each data row, so no earlier run's files remain
    // in the folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // m_a is a 160x120 JPEG, m_b is a 600x500 one, and m_song is a MIDI file, all under the test
    // folder.
    QString m_a, m_b, m_song;
    // Whether the offline synthesizer is ready at the video sample rate. Tests that need MIDI
    // audio skip without it.
    bool m_music = true;
};

void TestCjfExport::initTestCase()
{
    // Either format lacking an encoder skips the whole test case, since every test exports one of
    // them.
    for (VideoFormat f : {VideoFormat::Mp4, VideoFormat::WebM}) {
        const QString missing = FfmpegEncoder::missingEncoders(f);
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
    }
    m_music = OfflineMusic(VideoSampleRate).ready();
}

void TestCjfExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_a = m_dir->filePath(QStringLiteral("pics/a.jpg"));
    m_b = m_dir->filePath(QStringLiteral("pics/b.jpg"));
    QVERIFY(test::writeTwoToneJpeg(m_a, 160, 120, QColor(220, 30, 30), QColor(30, 200, 30)));
    QVERIFY(test::writeTwoToneJpeg(m_b, 600, 500, QColor(30, 30, 220), QColor(230, 220, 40)));
    m_song = m_dir->filePath(QStringLiteral("music/song.mid"));
    QVERIFY(test::writeTinyMidi(m_song, 1.0));
}

// The captions file holds one line, so only the first slide gets a caption. Returns an empty
// string when writing the file or the create command fails, which callers check with QVERIFY.
QString TestCjfExport::makeShow(const QStringList &tracks, QStringList slides, int delay)
{
    if (slides.isEmpty())
        slides = {m_a, m_b};
    const QString captions = m_dir->filePath(QStringLiteral("captions.txt"));
    if (!test::writeFile(captions, "Sunset\n"))
        return QString();
    const QString show = m_dir->filePath(QStringLiteral("show.cjf"));
    // The options precede the show path, and the slides and then the tracks follow it.
    const Run r = runTool(QStringList{QStringLiteral("create"), QStringLiteral("--delay"), QString::number(delay),
                                      QStringLiteral("--captions"), captions, show}
                          + slides + tracks);
    return r.code == 0 ? show : QString();
}

// The audio codec is empty when the show has no tracks, so no audio stream is expected at all.
void TestCjfExport::writesTheShowAsTheProgramDoes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withTrack");
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<QString>("audioCodec");
    QTest::newRow("MP4 with music") << "out.mp4" << true << "h264" << "aac";
    QTest::newRow("WebM with music") << "out.webm" << true << "vp9" << "opus";
    QTest::newRow("MP4 without tracks") << "out.mp4" << false << "h264" << "";
}

void TestCjfExport::writesTheShowAsTheProgramDoes()
{
    QFETCH(QString, name);
    QFETCH(bool, withTrack);
    QFETCH(QString, videoCodec);
    QFETCH(QString, audioCodec);
    if (withTrack && !m_music)
        QSKIP("no SoundFont here");
    const QString show = makeShow(withTrack ? QStringList{m_song} : QStringList{});
    QVERIFY(!show.isEmpty());
    const QString out = m_dir->filePath(name);
    const Run r = runTool({QStringLiteral("export"), show, out, QStringLiteral("--size"), QStringLiteral("320x240"),
                           QStringLiteral("--quality"), QStringLiteral("high")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Not on a terminal: no progress, and nothing else to say.
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());

    const test::ProbedVideo v = test::probeVideo(out);
    QVERIFY2(v.ok, qPrintable(v.error));
    QCOMPARE(v.videoCodec, videoCodec);
    QCOMPARE(v.audioCodec, audioCodec);
    QCOMPARE(v.size, QSize(320, 240));
    // Two slides of 5 s give 10 s, which may be off by at most one frame.
    QVERIFY2(qAbs(v.duration - 10.0) <= 1.0 / VideoFrameRate, qPrintable(QString::number(v.duration)));
    // Each slide as the program's exporter draws it, caption and all.
    const TextList captions{QStringLiteral("Sunset"), QStringLiteral(" ")};
    const QStringList slides{m_a, m_b};
    for (int slide = 0; slide < 2; ++slide) {
        const QImage expected = drawVideoFrame(
            v.size, readVideoSlide(slides.at(slide), captions, slide, true, v.size), QPalette());
        // Frames are taken in the middle of each 5 s slide (2.5 s and 7.5 s), away from the cut. A
        // floor of 35 dB leaves room for lossy coding.
        const double db = test::psnr(v.frameAt(slide * 5 + 2.5)->image, expected);
        QVERIFY2(db >= 35, qPrintable(QStringLiteral("slide %1: %2 dB").arg(slide).arg(db)));
    }
    if (withTrack)
        QVERIFY(v.loudness(0.1, 0.9) > 0.01);
}

void TestCjfExport::playsTheShowsSongs()
{
    // A 48 kHz stereo FLAC of 3 s, then a 44.1 kHz mono WAV of 2 s, read
    // where they lie in the show; no synthesizer is needed for songs.
    const QString flac = m_dir->filePath(QStringLiteral("music/first.flac"));
    const QString wav = m_dir->filePath(QStringLiteral("music/second.wav"));
    test::SongSpec a = test::kindSpec(QStringLiteral("flac"));
    a.rate = 48000;
    a.seconds = 3.0;
    a.pitches = {550.0};
    test::SongSpec b = test::kindSpec(QStringLiteral("wav"));
    b.channels = 1;
    b.seconds = 2.0;
    b.pitches = {330.0};
    QVERIFY(test::makeSong(flac, a).ok);
    QVERIFY(test::makeSong(wav, b).ok);
    const QString show = makeShow({flac, wav});
    QVERIFY(!show.isEmpty());
    // With the source files gone, the export can only get its audio from the show file itself.
    QVERIFY(QFile::remove(flac) && QFile::remove(wav)); // only the show has them
    const QString out = m_dir->filePath(QStringLiteral("songs.webm"));
    const Run r = runTool({QStringLiteral("export"), show, out, QStringLiteral("--size"), QStringLiteral("320x240")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const test::ProbedVideo v = test::probeVideo(out, false, true);
    QVERIFY2(v.ok, qPrintable(v.error));
    QCOMPARE(v.audioCodec, QStringLiteral("opus"));
    // first 0-3, second 3-5, first again 5-8, second 8-10 (fading).
    const struct {
        double from, to, pitch;
    } turns[] = {{0.2, 2.8, 550}, {3.2, 4.8, 330}, {5.2, 7.8, 550}};
    for (const auto &t : turns) {
        const double p = v.pitch(t.from, t.to);
        // The pitch must lie within 2 Hz of the sine written.
        QVERIFY2(std::fabs(p - t.pitch) < 2.0, qPrintable(QStringLiteral("%1 Hz from %2 s").arg(p).arg(t.from)));
    }
}

void TestCjfExport::refusals_data()
{
    // Rows that fault the command line expect exit code 2, and rows that fault the files expect 1.
    QTest::addColumn<QStringList>("args"); // SHOW and OUT are put in
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Each row gives the arguments, the exit code and a piece of the one-line message expected on
    // stderr.
    QTest::newRow("unknown extension") << QStringList{"export", "SHOW", "OUT.avi"} << 2 << "must end in .mp4 or .webm";
    QTest::newRow("odd size") << QStringList{"export", "SHOW", "OUT.mp4", "--size", "1921x1080"} << 2 << "--size takes";
    QTest::newRow("size without a value") << QStringList{"export", "SHOW", "OUT.mp4", "--size"} << 2 << "--size needs a value";
    QTest::newRow("unknown quality") << QStringList{"export", "SHOW", "OUT.mp4", "--quality", "best"} << 2 << "--quality takes";
    QTest::newRow("unknown motion") << QStringList{"export", "SHOW", "OUT.mp4", "--motion", "wild"} << 2 << "--motion takes none, gentle or strong, not wild";
    QTest::newRow("motion in capitals") << QStringList{"export", "SHOW", "OUT.mp4", "--motion", "Gentle"} << 2 << "--motion takes";
    QTest::newRow("motion without a value") << QStringList{"export", "SHOW", "OUT.mp4", "--motion"} << 2 << "--motion needs a value";
    QTest::newRow("crossfade too long") << QStringList{"export", "SHOW", "OUT.mp4", "--crossfade", "2.5"} << 2 << "--crossfade takes 0 (none) or seconds from 0.3 to 2";
    QTest::newRow("crossfade too short") << QStringList{"export", "SHOW", "OUT.mp4", "--crossfade", "0.1"} << 2 << "--crossfade takes";
    QTest::newRow("negative crossfade") << QStringList{"export", "SHOW", "OUT.mp4", "--crossfade=-1"} << 2 << "--crossfade takes";
    QTest::newRow("crossfade with a comma") << QStringList{"export", "SHOW", "OUT.mp4", "--crossfade", "0,5"} << 2 << "not 0,5";
    QTest::newRow("crossfade not a number") << QStringList{"export", "SHOW", "OUT.mp4", "--crossfade", "slow"} << 2 << "--crossfade takes";
    QTest::newRow("no target") << QStringList{"export", "SHOW"} << 2 << "export takes SHOW.cjf and OUT";
    QTest::newRow("missing show") << QStringList{"export", "MISSING", "OUT.mp4"} << 1 << "missing.cjf";
    QTest::newRow("not a show") << QStringList{"export", "TEXT", "OUT.mp4"} << 1 << "text.cjf";
    QTest::newRow("missing folder") << QStringList{"export", "SHOW", "nowhere/OUT.mp4"} << 1 << "No such file or directory";
    QTest::newRow("no slides") << QStringList{"export", "TRACKS", "OUT.mp4"} << 1 << "The show has no slides.";
}

void TestCjfExport::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    const QString show = makeShow({});
    QVERIFY(!show.isEmpty());
    const QString tracksOnly = m_dir->filePath(QStringLiteral("tracks.cjf"));
    QCOMPARE(runTool({QStringLiteral("create"), tracksOnly, m_song}).code, 0);
    QVERIFY(test::writeFile(m_dir->filePath(QStringLiteral("text.cjf")), "a note, not a show"));
    // Placeholders become real paths. An argument starting with OUT or nowhere/ goes under the
    // test folder; the second of these names a subfolder that does not exist.
    for (QString &a : args) {
        a.replace(QLatin1String("SHOW"), show)
            .replace(QLatin1String("TRACKS"), tracksOnly)
            .replace(QLatin1String("MISSING"), m_dir->filePath(QStringLiteral("missing.cjf")))
            .replace(QLatin1String("TEXT"), m_dir->filePath(QStringLiteral("text.cjf")));
        if (a.startsWith(QLatin1String("OUT")) || a.startsWith(QLatin1String("nowhere/")))
            a = m_dir->filePath(a);
    }
    // The snapshot is taken after every input is made, so any file the refusal leaves behind,
    // partial output included, changes the list.
    const QStringList before = entries(m_dir->path());
    const Run r = runTool(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.startsWith(QLatin1String("lumetra-cjf: ")) && r.err.contains(message), qPrintable(r.err));
    // Exactly one newline: the refusal is a single line.
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(entries(m_dir->path()), before);
}

void TestCjfExport::motionAndCrossfadeAsChosen_data()
{
    // An empty string stores no motion, and only a crossfade above 0 is stored.
    QTest::addColumn<QString>("userMotion");   // the user's setting; empty: none stored
    QTest::addColumn<double>("userCrossfade"); // 0: the transition is a cut
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("moves");
    QTest::addColumn<int>("crossfadeMs");
    QTest::newRow("nothing chosen: still, cuts") << "" << 0.0 << QStringList{} << false << 0;
    QTest::newRow("the user's motion") << "gentle" << 0.0 << QStringList{} << true << 0;
    QTest::newRow("--motion none over the user's") << "strong" << 0.0 << QStringList{"--motion", "none"} << false << 0;
    QTest::newRow("--motion strong") << "" << 0.0 << QStringList{"--motion=strong"} << true << 0;
    QTest::newRow("the user's crossfade") << "" << 1.2 << QStringList{} << false << 1200;
    QTest::newRow("--crossfade 0 over the user's") << "" << 1.2 << QStringList{"--crossfade", "0"} << false << 0;
    QTest::newRow("--crossfade 0.5") << "" << 0.0 << QStringList{"--crossfade", "0.5"} << false << 500;
    QTest::newRow("both, over the user's") << "none" << 2.0 << QStringList{"--motion", "gentle", "--crossfade", "0.3"}
                                           << true << 300;
}

void TestCjfExport::motionAndCrossfadeAsChosen()
{
    QFETCH(QString, userMotion);
    QFETCH(double, userCrossfade);
    QFETCH(QStringList, options);
    QFETCH(bool, moves);
    QFETCH(int, crossfadeMs);
    const QString show = makeShow({});
    QVERIFY(!show.isEmpty());
    // The user's settings, in a configuration folder of the test's own.
    const QString config = m_dir->filePath(QStringLiteral("config"));
    {
        QSettings user(config + QStringLiteral("/Lumetra/Lumetra.conf"), QSettings::IniFormat);
        if (!userMotion.isEmpty())
            user.setValue(QStringLiteral("Show/Motion"), userMotion);
        if (userCrossfade > 0) {
            user.setValue(QStringLiteral("Show/Transition"), QStringLiteral("crossfade"));
            user.setValue(QStringLiteral("Show/CrossfadeSeconds"), userCrossfade);
        }
        // sync writes the file before the tool starts, and the block closes the QSettings.
        user.sync();
        QCOMPARE(user.status(), QSettings::NoError);
    }
    const QString out = m_dir->filePath(QStringLiteral("out.mp4"));
    // A QProcess is used here rather than runTool, so that XDG_CONFIG_HOME can be set.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LUMETRA_CJF_TOOL),
            QStringList{QStringLiteral("export"), show, out, QStringLiteral("--size"), QStringLiteral("320x240")}
                + options);
    QVERIFY(p.waitForFinished(240000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());

    // The frames the plan gives for the motion and the crossfade expected:
    // both slides (a small one with a caption and a large one) move when
    // any motion is chosen.
    const VideoPlan plan = planVideo(2, 5, false, {}, crossfadeMs, moves ? QList<bool>{true, true} : QList<bool>{});
    const test::ProbedVideo v = test::probeVideo(out, true, false);
    QVERIFY2(v.ok, qPrintable(v.error));
    // An equal packet count shows that the tool used the same crossfade and motion choice that
    // this test resolved from the settings and the options.
    QCOMPARE(v.videoPackets.size(), plan.frames.size());
    // In the middle of the second slide, a moving picture differs from the
    // one a second later; a still one does not.
    const double db = test::psnr(v.frameAt(7.5)->image, v.frameAt(7.5 + 1.0)->image);
    if (moves)
        QVERIFY2(db < 40, qPrintable(QString::number(db)));
    else
        QVERIFY2(db > 45, qPrintable(QString::number(db)));
}

void TestCjfExport::unreadableSlideIsAWarning()
{
    const QString broken = m_dir->filePath(QStringLiteral("pics/broken.jpg"));
    QVERIFY(test::writeFile(broken, "not a picture"));
    const QString show = makeShow({}, {m_a, broken});
    QVERIFY(!show.isEmpty());
    const QString out = m_dir->filePath(QStringLiteral("out.mp4"));
    const Run r = runTool({QStringLiteral("export"), show, out, QStringLiteral("--size"), QStringLiteral("320x240")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // An unreadable slide is only a warning: the export still ends with code 0.
    QVERIFY2(r.err.contains(QLatin1String("lumetra-cjf: warning: 1 slide cannot be read")), qPrintable(r.err));
    QVERIFY2(r.err.contains(QLatin1String("broken.jpg")), qPrintable(r.err));
    // Named by its file name in the show; no folder it was read from.
    for (const QString &line : r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(!line.contains(QLatin1Char('/')), qPrintable(line));
    const test::ProbedVideo v = test::probeVideo(out, true, false);
    QVERIFY2(v.ok, qPrintable(v.error));
    QVERIFY(qAbs(v.duration - 10.0) <= 1.0 / VideoFrameRate);
    // The frame the show gives an unreadable slide, not black, naming the
    // slide as the program's exporter names it.
    QVERIFY(!test::near(v.frameAt(7.5)->image.pixelColor(20, 20), Qt::black));
    const TextList captions{QStringLiteral("Sunset"), QStringLiteral(" ")};
    const VideoSlide unread = readVideoSlide(broken, captions, 1, true, v.size);
    QCOMPARE(unreadableSlideText(unread), QStringLiteral("Cannot read: broken.jpg"));
    QVERIFY(test::psnr(v.frameAt(7.5)->image, drawVideoFrame(v.size, unread, QPalette())) >= 35);
}

void TestCjfExport::progressOnATerminal()
{
    const QString show = makeShow({});
    QVERIFY(!show.isEmpty());
    const QString out = m_dir->filePath(QStringLiteral("out.mp4"));
    const TerminalRun r = runOnTerminal({QStringLiteral("export"), show, out, QStringLiteral("--size"),
                                         QStringLiteral("320x240")});
    QVERIFY2(r.code == 0, r.output.constData());
    // One line, rewritten in place from the first slide to the end, then
    // ended, so the shell's prompt starts on a line of its own.
    QVERIFY2(r.output.startsWith("\rSlide 1 of 2"), r.output.constData());
    QVERIFY(r.output.contains("\rSlide 2 of 2"));
    QVERIFY(r.output.contains("100%"));
    QVERIFY(r.output.endsWith('\n'));
    // The single newline is the closing one; every update in between starts with a carriage return
    // instead.
    QCOMPARE(r.output.count('\n'), 1);
    QVERIFY(test::probeVideo(out, false, false).ok);
}

void TestCjfExport::interruptLeavesNothing()
{
    // Long enough that Ctrl+C comes while it is still being written.
    QStringList slides;
    for (int i = 0; i < 20; ++i)
        slides.append(i % 2 ? m_a : m_b);
    const QString show = makeShow({m_song}, slides, 45);
    QVERIFY(!show.isEmpty());
    const QString folder = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    const QString out = folder + QStringLiteral("/show.mp4");
    // A file already at the target must survive an interrupted export untouched.
    QVERIFY(test::writeFile(out, "the video of last year"));
    const QString tmp = m_dir->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    bool sent = false;
    const TerminalRun r = runOnTerminal({QStringLiteral("export"), show, out},
                                        [&sent](const QByteArray &output, pid_t pid) {
                                            // SIGINT is sent once, at the first progress line, as
                                            // Ctrl+C would send it.
                                            if (!sent && output.contains("Slide 1 of 20")) {
                                                sent = true;
                                                ::kill(pid, SIGINT);
                                            }
                                        },
                                        tmp);
    QVERIFY(sent);
    // An interrupted export exits with code 1.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.output.contains("lumetra-cjf: export cancelled; nothing was written to"), r.output.constData());
    // Only the old file is left: no partial video and no temporary file beside it.
    QCOMPARE(entries(folder), QStringList{QStringLiteral("show.mp4")});
    QCOMPARE(test::readFile(out), QByteArray("the video of last year"));
    // Nothing is left in the temporary folder given as TMPDIR.
    QVERIFY2(entries(tmp).isEmpty(), qPrintable(entries(tmp).join(' ')));
}

void TestCjfExport::needsNoTemporaryFolder_data()
{
    // "missing" leaves the path absent, and "file" puts a plain file where the folder would be.
    QTest::addColumn<QString>("tmpdir"); // "folder", "missing" or "file"
    QTest::newRow("an empty folder") << "folder";
    QTest::newRow("a folder that does not exist") << "missing";
    QTest::newRow("a file, not a folder") << "file";
}

void TestCjfExport::needsNoTemporaryFolder()
{
    QFETCH(QString, tmpdir);
    // The show is read where it lies, its slides and its track: the
    // temporary folder (often a small RAM disk) is never written, so an
    // export works whatever TMPDIR is.
    const QString show = makeShow(m_music ? QStringList{m_song} : QStringList{});
    QVERIFY(!show.isEmpty());
    const QString tmp = m_dir->filePath(QStringLiteral("tmp"));
    if (tmpdir == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(tmp));
    else if (tmpdir == QLatin1String("file"))
        QVERIFY(test::writeFile(tmp, "not a folder"));
    const QString out = m_dir->filePath(QStringLiteral("out.mp4"));
    const Run r = runToolWithTmpdir({QStringLiteral("export"), show, out, QStringLiteral("--size"),
                                     QStringLiteral("320x240")},
                                    tmp);
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const test::ProbedVideo v = test::probeVideo(out);
    QVERIFY2(v.ok, qPrintable(v.error));
    QVERIFY(qAbs(v.duration - 10.0) <= 1.0 / VideoFrameRate);
    if (m_music)
        QVERIFY(v.loudness(0.1, 0.9) > 0.01);
    // For the "file" row, a successful export is the only check.
    if (tmpdir == QLatin1String("folder"))
        QVERIFY2(entries(tmp).isEmpty(), qPrintable(entries(tmp).join(' ')));
    else if (tmpdir == QLatin1String("missing"))
        QVERIFY(!QFileInfo::exists(tmp));
}

// SIGKILL cannot be caught, so the tool gets no chance to clean up. An empty temporary folder
// afterwards shows that it never wrote there at all.
void TestCjfExport::killedLeavesNothingInTheTemporaryFolder()
{
    QStringList slides;
    for (int i = 0; i < 20; ++i)
        slides.append(i % 2 ? m_a : m_b);
    const QString show = makeShow({m_song}, slides, 45);
    QVERIFY(!show.isEmpty());
    const QString tmp = m_dir->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    const QString out = m_dir->filePath(QStringLiteral("show.mp4"));
    bool sent = false;
    // The run's result is ignored, since a killed tool has no exit code to check.
    runOnTerminal({QStringLiteral("export"), show, out},
                  [&sent](const QByteArray &output, pid_t pid) {
                      if (!sent && output.contains("Slide 1 of 20")) {
                          sent = true;
                          ::kill(pid, SIGKILL);
                      }
                  },
                  tmp);
    QVERIFY(sent);
    QVERIFY2(entries(tmp).isEmpty(), qPrintable(entries(tmp).join(' ')));
}

QTEST_MAIN(TestCjfExport)
#include "tst_cjfexport.moc"
