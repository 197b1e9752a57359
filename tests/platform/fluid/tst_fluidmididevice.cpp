// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/fluid/fluidmididevice.h"

#include "midifixtures.h"
#include "midiwriter.h"
#include "platform/midifile.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cmath>

using namespace lumetra;
using Notice = MidiDevice::Notice;
using Mode = MidiDevice::Mode;

namespace {

// Levels of what the device rendered, kept by its tap.
struct Levels {
    std::atomic<float> peak{0};
    std::atomic<qint64> frames{0};
    void reset()
    {
        peak = 0;
        frames = 0;
    }
};

FluidMidiDevice::Options silentOptions(Levels *levels)
{
    FluidMidiDevice::Options o;
    o.output = FluidMidiDevice::Output::Silent;
    if (levels)
        o.tap = [levels](const float *l, const float *r, int n) {
            float p = levels->peak.load();
            for (int i = 0; i < n; ++i)
                p = std::max({p, std::abs(l[i]), std::abs(r[i])});
            levels->peak = p;
            levels->frames += n;
        };
    return o;
}

// Loading the SoundFont takes seconds on a busy machine; a play waits for it.
constexpr int kPatience = 60000;

} // namespace

class TestFluidMidiDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void trackEndsWithOneSuccessfulNotice_data();
    void trackEndsWithOneSuccessfulNotice();
    void restNotesRenderSilence();
    void noteWithoutNoteOffStillEnds();
    void closeWhilePlayingAborts();
    void replaySupersedes();
    void openWhilePlayingAborts();
    void closeWhenNothingIsOpen();
    void filesTheCheckAcceptsPlay_data();
    void filesTheCheckAcceptsPlay();
    void brokenFilesDoNotOpen_data();
    void brokenFilesDoNotOpen();
    void missingSoundFont();
    void deviceGoesAwayWhilePlaying();
    void engineLoadsOnFirstPlayAndReleasesWhenIdle();
    void twoDevicesShareOneSynthesizer();
    void engineEndsPromptlyWhilePlaying();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString tiny(const QString &name, double seconds)
    {
        return test::writeTinyMidi(file(name), seconds) ? file(name) : QString();
    }

    QTemporaryDir m_dir;
    Levels m_levels;
    FluidMidiDevice *m_device = nullptr;
};

void TestFluidMidiDevice::initTestCase()
{
    qRegisterMetaType<MidiDevice::Notice>();
    QVERIFY(m_dir.isValid());
    m_device = new FluidMidiDevice(silentOptions(&m_levels));
    if (m_device->soundFont().isEmpty())
        QSKIP("no General MIDI SoundFont installed (fluid-soundfont-gm)");
}

void TestFluidMidiDevice::cleanupTestCase()
{
    delete m_device;
}

void TestFluidMidiDevice::trackEndsWithOneSuccessfulNotice_data()
{
    QTest::addColumn<double>("seconds");
    QTest::newRow("0.2 s") << 0.2;
    QTest::newRow("0.6 s") << 0.6;
}

void TestFluidMidiDevice::trackEndsWithOneSuccessfulNotice()
{
    QFETCH(double, seconds);
    const QString path = tiny(QStringLiteral("t%1.mid").arg(seconds), seconds);
    QVERIFY(!path.isEmpty());
    QString error;
    QVERIFY2(m_device->open(path, &error), qPrintable(error));
    QCOMPARE(m_device->mode(), Mode::Stopped);

    QSignalSpy spy(m_device, &MidiDevice::notify);
    QThread *deliveredOn = nullptr;
    connect(m_device, &MidiDevice::notify, this,
            [&deliveredOn] { deliveredOn = QThread::currentThread(); }, Qt::DirectConnection);
    m_levels.reset();
    QElapsedTimer clock;
    clock.start();
    m_device->play();
    QCOMPARE(m_device->mode(), Mode::Playing);
    QVERIFY(spy.wait(kPatience));
    const qint64 ms = clock.elapsed();
    disconnect(m_device, &MidiDevice::notify, this, nullptr);

    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Notice>(), Notice::Successful);
    QCOMPARE(deliveredOn, QThread::currentThread());
    QCOMPARE(m_device->mode(), Mode::Stopped);
    // The sink renders in real time: the end cannot come before the music did.
    QVERIFY2(ms >= qint64(seconds * 900), qPrintable(QString::number(ms)));
    QCOMPARE(m_device->outputName(), QStringLiteral("silent"));
    // The synthesizer played the note, and rendered at least the track's time.
    QVERIFY2(m_levels.peak > 0.01f, qPrintable(QString::number(m_levels.peak)));
    QVERIFY(m_levels.frames >= qint64(seconds * FluidMidiDevice::SampleRate));

    QTest::qWait(200);
    QCOMPARE(spy.count(), 1); // one notice per play

    // Played again from the start, it ends again.
    m_device->play();
    QVERIFY(spy.wait(kPatience));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<Notice>(), Notice::Successful);
    m_device->close();
}

void TestFluidMidiDevice::restNotesRenderSilence()
{
    // A note of velocity 0 is a note-off: the track lasts but sounds nothing,
    // so the levels above come from notes and not from the sink itself.
    MidiSong song;
    MidiPart part;
    part.notes.append({0, ticksFor(song, 0.3), 60, 0});
    song.parts.append(part);
    QVERIFY(test::writeFile(file(QStringLiteral("rest.mid")), writeMidi(song)));
    QVERIFY(m_device->open(file(QStringLiteral("rest.mid"))));
    QSignalSpy spy(m_device, &MidiDevice::notify);
    m_levels.reset();
    m_device->play();
    QVERIFY(spy.wait(kPatience));
    QCOMPARE(spy.at(0).at(0).value<Notice>(), Notice::Successful);
    QVERIFY(m_levels.frames > 0);
    // At most the reverb's fading tail of the tests before (-80 dB), far
    // below a played note.
    QVERIFY2(m_levels.peak < 0.001f, qPrintable(QString::number(m_levels.peak)));
}

void TestFluidMidiDevice::noteWithoutNoteOffStillEnds()
{
    // Note on at 0 and the end of the track half a second later, with no
    // note-off: the synthesizer's player would call this "playing" for ever.
    QByteArray track = QByteArray::fromHex("00903c64") + QByteArray::fromHex("8360ff2f00");
    QByteArray midi = QByteArray::fromHex("4d54686400000006000000010"  "1e0") + "MTrk";
    const quint32 n = quint32(track.size());
    midi += QByteArray::fromHex(QByteArray::number(n, 16).rightJustified(8, '0')) + track;
    QVERIFY(parseMidi(midi));
    QVERIFY(test::writeFile(file(QStringLiteral("held.mid")), midi));

    QVERIFY(m_device->open(file(QStringLiteral("held.mid"))));
    QSignalSpy spy(m_device, &MidiDevice::notify);
    m_levels.reset();
    m_device->play();
    QVERIFY(spy.wait(kPatience));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Notice>(), Notice::Successful);
    QVERIFY(m_levels.peak > 0.01f);
    m_device->close();
}

void TestFluidMidiDevice::closeWhilePlayingAborts()
{
    QVERIFY(m_device->open(tiny(QStringLiteral("long.mid"), 30)));
    QSignalSpy spy(m_device, &MidiDevice::notify);
    m_device->play();
    m_device->close();
    QCOMPARE(m_device->mode(), Mode::Closed);
    QVERIFY(spy.wait(kPatience));
    QTest::qWait(300);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Notice>(), Notice::Aborted);
    m_device->play(); // nothing open: nothing plays, no notice
    QTest::qWait(100);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_device->mode(), Mode::Closed);
}

void TestFluidMidiDevice::replaySupersedes()
{
    QVERIFY(m_device->open(tiny(QStringLiteral("long.mid"), 30)));
    QSignalSpy spy(m_device, &MidiDevice::notify);
    m_device->play();
    m_device->play();
    QCOMPARE(m_device->mode(), Mode::Playing);
    QVERIFY(spy.wait(kPatience));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Notice>(), Notice::Superseded);
    m_device->close();
    QVERIFY(spy.wait(kPatience));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<Notice>(), Notice::Aborted);
}

void TestFluidMidiDevice::openWhilePlayingAborts()
{
    QVERIFY(m_device->open(tiny(QStringLiteral("long.mid"), 30)));
    QSignalSpy spy(m_device, &MidiDevice::notify);
    m_device->play();
    QVERIFY(m_device->open(tiny(QStringLiteral("short.mid"), 0.2)));
    QCOMPARE(m_device->mode(), Mode::Stopped);
    m_device->play();
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, kPatience);
    QCOMPARE(spy.at(0).at(0).value<Notice>(), Notice::Aborted);
    QCOMPARE(spy.at(1).at(0).value<Notice>(), Notice::Successful);
}

void TestFluidMidiDevice::closeWhenNothingIsOpen()
{
    m_device->close();
    QSignalSpy spy(m_device, &MidiDevice::notify);
    m_device->close();
    QTest::qWait(50);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_device->mode(), Mode::Closed);
}

void TestFluidMidiDevice::filesTheCheckAcceptsPlay_data()
{
    // Odd but standard files: the device's check lets them through, so the
    // synthesizer's player must play each to its end, with sound.
    using test::midiBytes;
    using test::midiChunk;
    using test::midiHeader;
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray end = midiBytes({0x00, 0xff, 0x2f, 0x00});
    // Two quarter notes, the second by running status, off by note-on of velocity 0.
    const QByteArray notes = midiBytes({0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0, 0x00, 64, 100, 0x83, 0x60, 64, 0});
    const QByteArray track = midiChunk("MTrk", notes + end);
    QTest::newRow("format 0") << midiHeader(0, 1, 480) + track;
    QTest::newRow("another chunk after the tracks")
        << midiHeader(1, 2, 480) + track + track + midiChunk("XFIH", QByteArray(6, 'x'));
    QTest::newRow("bytes after the end of track")
        << midiHeader(0, 1, 480) + midiChunk("MTrk", notes + end + midiBytes({0x00, 0x90, 70, 100}));
    QTest::newRow("running status after a meta event, restated")
        << midiHeader(0, 1, 480)
               + midiChunk("MTrk", midiBytes({0x00, 0xff, 0x01, 0x01, 'a', 0x00, 0x90, 60, 100, 0x83, 0x60, 60, 0}) + end);
    QTest::newRow("system exclusive between notes")
        << midiHeader(0, 1, 480)
               + midiChunk("MTrk", midiBytes({0x00, 0x90, 60, 100, 0x00, 0xf0, 0x03, 0x7e, 0x7f, 0xf7,
                                              0x83, 0x60, 0x90, 60, 0}) + end);
    QTest::newRow("format 1, tempo in the note track")
        << midiHeader(1, 2, 96) + midiChunk("MTrk", end)
               + midiChunk("MTrk", midiBytes({0x00, 0xff, 0x51, 0x03, 0x03, 0xd0, 0x90}) + notes + end);
    QTest::newRow("format 2") << midiHeader(2, 2, 480) + track + track;
}

void TestFluidMidiDevice::filesTheCheckAcceptsPlay()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(parseMidi(bytes));
    const QString path = file(QStringLiteral("odd %1.mid").arg(QTest::currentDataTag()));
    QVERIFY(test::writeFile(path, bytes));
    QString error;
    QVERIFY2(m_device->open(path, &error), qPrintable(error));
    QSignalSpy spy(m_device, &MidiDevice::notify);
    m_levels.reset();
    m_device->play();
    QVERIFY(spy.wait(kPatience));
    QCOMPARE(spy.at(0).at(0).value<Notice>(), Notice::Successful);
    QVERIFY2(m_levels.peak > 0.01f, qPrintable(QString::number(m_levels.peak)));
    m_device->close();
}

void TestFluidMidiDevice::brokenFilesDoNotOpen_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("not found");
    QTest::newRow("text") << QByteArray("Notes to self\n") << QStringLiteral("not a standard MIDI file");
    QTest::newRow("cut") << test::tinyMidi(1).chopped(6) << QStringLiteral("not a standard MIDI file");
    // Files the synthesizer's player refuses, or that would hold up all music.
    // The reason stands in the device's text ("The file ... is not a standard ...").
    for (const test::UnplayableMidi &m : test::unplayableMidiFiles())
        QTest::newRow(m.tag) << m.bytes << QString(m.reason).remove(QStringLiteral("it is "));
}

void TestFluidMidiDevice::brokenFilesDoNotOpen()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = file(QStringLiteral("broken %1.mid").arg(QTest::currentDataTag()));
    if (!bytes.isEmpty())
        QVERIFY(test::writeFile(path, bytes));
    QVERIFY(m_device->open(tiny(QStringLiteral("good.mid"), 0.2)));
    QSignalSpy spy(m_device, &MidiDevice::notify);
    QString error;
    QVERIFY(!m_device->open(path, &error));
    QVERIFY2(error.contains(text) && error.contains(path), qPrintable(error));
    QCOMPARE(m_device->mode(), Mode::Closed);
    m_device->play();
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0);
}

void TestFluidMidiDevice::missingSoundFont()
{
    const QString notAFont = file(QStringLiteral("fake.sf2"));
    QVERIFY(test::writeFile(notAFont, "RIFF but no SoundFont"));
    FluidMidiDevice::Options o;
    o.output = FluidMidiDevice::Output::Silent;
    o.soundFonts = {file(QStringLiteral("none.sf2")), notAFont};
    FluidMidiDevice device(o);
    QVERIFY(device.soundFont().isEmpty());
    QSignalSpy spy(&device, &MidiDevice::notify);
    QString error;
    QVERIFY(!device.open(tiny(QStringLiteral("good.mid"), 0.2), &error));
    QCOMPARE(error, FluidMidiDevice::noSoundFontText());
    QCOMPARE(device.mode(), Mode::Closed);
    device.play();
    device.close();
    QTest::qWait(50);
    QCOMPARE(spy.count(), 0);
}

void TestFluidMidiDevice::deviceGoesAwayWhilePlaying()
{
    // A second device of its own; its end must neither hang nor deliver a
    // notice to a device that is gone.
    Levels levels;
    auto *device = new FluidMidiDevice(silentOptions(&levels));
    QVERIFY(device->open(tiny(QStringLiteral("long.mid"), 30)));
    int notices = 0;
    connect(device, &MidiDevice::notify, this, [&notices] { ++notices; });
    device->play();
    QTRY_VERIFY_WITH_TIMEOUT(levels.frames > 0, kPatience); // it really plays
    QElapsedTimer clock;
    clock.start();
    delete device;
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(100);
    QCOMPARE(notices, 0);
}

void TestFluidMidiDevice::engineLoadsOnFirstPlayAndReleasesWhenIdle()
{
    FluidEngine::Options o = silentOptions(nullptr);
    o.releaseAfterMs = 300;
    const std::shared_ptr<FluidEngine> engine = FluidEngine::create(o);
    FluidMidiDevice device(engine);
    // Opening, closing and asking for the mode load nothing.
    QVERIFY(device.open(tiny(QStringLiteral("lazy.mid"), 0.2)));
    device.close();
    QVERIFY(device.open(tiny(QStringLiteral("lazy.mid"), 0.2)));
    QTest::qWait(50);
    QCOMPARE(engine->synthesizersMade(), 0);
    QVERIFY(!engine->loaded());

    // The first play loads the synthesizer, once.
    QSignalSpy spy(&device, &MidiDevice::notify);
    device.play();
    QVERIFY(spy.wait(kPatience));
    QCOMPARE(spy.at(0).at(0).value<Notice>(), Notice::Successful);
    device.play();
    QVERIFY(spy.wait(kPatience));
    QCOMPARE(engine->synthesizersMade(), 1);
    // Without music for a while, it goes; the next play brings it back.
    QTRY_VERIFY_WITH_TIMEOUT(!engine->loaded(), kPatience);
    device.play();
    QVERIFY(spy.wait(kPatience));
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(2).at(0).value<Notice>(), Notice::Successful);
    QCOMPARE(engine->synthesizersMade(), 2);
    QCOMPARE(engine->outputsOpened(), 0); // silent sink only
}

void TestFluidMidiDevice::twoDevicesShareOneSynthesizer()
{
    // The show's music and the preview at the same time, each on its own
    // channels: both end on time with one notice each, and the preview's
    // program (a drum kit on channel 10 of its own) does not change the show's.
    Levels levels;
    const std::shared_ptr<FluidEngine> engine = FluidEngine::create(silentOptions(&levels));
    FluidMidiDevice show(engine), preview(engine);
    QVERIFY(show.open(tiny(QStringLiteral("show.mid"), 1.0)));
    MidiSong drums;
    MidiPart kit;
    kit.channel = 9;
    kit.notes.append({0, ticksFor(drums, 0.3), 38, 100});
    drums.parts.append(kit);
    QVERIFY(test::writeFile(file(QStringLiteral("drums.mid")), writeMidi(drums)));
    QVERIFY(preview.open(file(QStringLiteral("drums.mid"))));
    QSignalSpy showSpy(&show, &MidiDevice::notify), previewSpy(&preview, &MidiDevice::notify);
    QElapsedTimer clock;
    clock.start();
    show.play();
    preview.play();
    QVERIFY(previewSpy.wait(kPatience));
    QCOMPARE(showSpy.count(), 0); // the show's track is longer
    QVERIFY(showSpy.wait(kPatience));
    QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(showSpy.at(0).at(0).value<Notice>(), Notice::Successful);
    QCOMPARE(previewSpy.at(0).at(0).value<Notice>(), Notice::Successful);
    QCOMPARE(engine->synthesizersMade(), 1);
    QVERIFY(levels.peak > 0.01f);

    // Closing one ends only its own play.
    QVERIFY(show.open(tiny(QStringLiteral("long.mid"), 30)));
    QVERIFY(preview.open(tiny(QStringLiteral("short.mid"), 0.3)));
    show.play();
    preview.play();
    show.close();
    QVERIFY(previewSpy.wait(kPatience));
    QCOMPARE(previewSpy.last().at(0).value<Notice>(), Notice::Successful);
    QCOMPARE(showSpy.last().at(0).value<Notice>(), Notice::Aborted);
}

void TestFluidMidiDevice::engineEndsPromptlyWhilePlaying()
{
    // Ending the program while music plays must not wait for the engine.
    Levels levels;
    // The threads of the other engines of this test (the shared device's).
    const int others = FluidEngine::threadsRunning();
    auto engine = FluidEngine::create(silentOptions(&levels));
    auto device = std::make_unique<FluidMidiDevice>(engine);
    QVERIFY(device->open(tiny(QStringLiteral("long.mid"), 30)));
    device->play();
    QTRY_VERIFY_WITH_TIMEOUT(levels.frames > 0, kPatience);
    QCOMPARE(FluidEngine::threadsRunning(), others + 1);
    QElapsedTimer clock;
    clock.start();
    device.reset();
    engine.reset();
    // A bound far above the engine's own, for a loaded machine.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    // Its thread has ended with it, and nothing calls the tap any more,
    // whose data the caller may free now.
    QCOMPARE(FluidEngine::threadsRunning(), others);
    const qint64 frames = levels.frames;
    QTest::qSleep(100);
    QCOMPARE(qint64(levels.frames), frames);
}

QTEST_GUILESS_MAIN(TestFluidMidiDevice)
#include "tst_fluidmididevice.moc"
