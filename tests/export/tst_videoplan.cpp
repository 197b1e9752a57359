// SPDX-License-Identifier: GPL-3.0-or-later
// The export's plan: which slide each frame shows, the music's turns, the
// fade, the choices and their texts.
#include "export/videoplan.h"
#include "platform/musicrenderer.h"
#include "midifixtures.h"
#include "testsupport.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace lumetra;

namespace {

// Plan sample counts are in this rate, so a sample position below is seconds times this constant.
constexpr qint64 SamplesPerSecond = VideoSampleRate;

// Track lengths in seconds; a negative one is a track that cannot be played.
QList<ExportTrack> tracksOf(const QList<double> &seconds)
{
    // Each track gets the path /t/<index>.mid. A negative length marks it unplayable and is
    // clamped to 0, so {2.0, -1} gives a playable 2 s track and an unplayable 0 s one. The fourth
    // field keeps its default, and musicCyclesThroughTheTracks expects these turns to include the
    // ring-out, as a MIDI tune's do.
    QList<ExportTrack> tracks;
    for (int i = 0; i < seconds.size(); ++i)
        tracks.append({QStringLiteral("/t/%1.mid").arg(i), seconds[i] >= 0, qMax(0.0, seconds[i])});
    return tracks;
}

// Samples in one MIDI tune's turn: its length plus TrackRingOutMs, rounded to a whole sample.
// Songs get no ring-out; songsJoinWithoutARingOut checks that difference.
qint64 turnLength(double seconds)
{
    return qRound64((seconds + TrackRingOutMs / 1000.0) * SamplesPerSecond);
}

} // namespace

// Qt Test cases. Each *_data slot adds rows whose columns the test slot of the same name reads
// with QFETCH, and the test runs once per row.
class TestVideoPlan : public QObject {
    Q_OBJECT
private slots:
    void framesCoverEachSlideForItsDelay_data();
    void framesCoverEachSlideForItsDelay();
    void crossfadeBlendsIntoTheNewSlide_data();
    void crossfadeBlendsIntoTheNewSlide();
    void movingSlidesGetEveryFrame_data();
    void movingSlidesGetEveryFrame();
    void musicCyclesThroughTheTracks_data();
    void musicCyclesThroughTheTracks();
    void musicFadesOutOverTheLastTwoSeconds();
    void slidesEndWithTheMusic_data();
    void slidesEndWithTheMusic();
    void songsJoinWithoutARingOut();
    void endWithMusicIsRemembered();
    void tracksAreReadForTheirLength();
    void sizesParse_data();
    void sizesParse();
    void crossfadeSecondsParse_data();
    void crossfadeSecondsParse();
    void defaultTargetIsInAFolderThatExists_data();
    void defaultTargetIsInAFolderThatExists();
    void targetsAndExtensions();
    void choicesAreRemembered();
    void estimateFollowsWhatTheVideoHolds();
    void texts();
};

void TestVideoPlan::framesCoverEachSlideForItsDelay_data()
{
    QTest::addColumn<int>("slides");
    QTest::addColumn<int>("delay");
    // Three rows cover one slide, a few, and a long show, so the key-frame count is checked at
    // more than one size.
    QTest::newRow("one slide, 5 s") << 1 << 5;
    QTest::newRow("three slides, 7 s") << 3 << 7;
    QTest::newRow("forty slides, 45 s") << 40 << 45;
}

void TestVideoPlan::framesCoverEachSlideForItsDelay()
{
    QFETCH(int, slides);
    QFETCH(int, delay);
    const VideoPlan plan = planVideo(slides, delay, false, {});
    // Ticks count frame times. The rows elsewhere give 450 ticks for 3 slides of 5 s, which is 30
    // frames a second, so 3 slides of 7 s make 630 ticks.
    QCOMPARE(plan.ticks, qint64(slides) * delay * VideoFrameRate);
    QCOMPARE(plan.samples, qint64(slides) * delay * SamplesPerSecond);
    // With music off the plan carries no sound.
    QVERIFY(!plan.audio);

    // Frame after frame with no gap and no overlap, from 0 to the end; each
    // shows the slide of its time, whole, for at most a second; a key frame
    // opens every slide and only there.
    qint64 at = 0;
    QList<int> keys;
    for (const PlannedFrame &f : plan.frames) {
        QCOMPARE(f.tick, at);
        QVERIFY(f.ticks > 0 && f.ticks <= StillRefreshTicks);
        // A slide lasts delay × VideoFrameRate ticks, so with a 7 s delay each slide is 210 ticks
        // and tick 420 belongs to slide 2.
        QCOMPARE(f.slide, int(f.tick / (delay * VideoFrameRate)));
        QCOMPARE(f.slide, plan.slideAt(f.tick + f.ticks - 1)); // never runs into the next slide
        // No crossfade was asked for, so no frame names a slide it fades from.
        QCOMPARE(f.fromSlide, -1);
        if (f.key)
            keys.append(f.slide);
        QCOMPARE(f.key, f.tick % (delay * VideoFrameRate) == 0);
        at += f.ticks;
    }
    QCOMPARE(at, plan.ticks);
    // Exactly one key frame per slide, in slide order.
    QCOMPARE(keys.size(), slides);
    for (int i = 0; i < slides; ++i)
        QCOMPARE(keys[i], i);
}

void TestVideoPlan::crossfadeBlendsIntoTheNewSlide_data()
{
    QTest::addColumn<int>("crossfadeMs");
    QTest::addColumn<int>("blendFrames"); // frames that mix two slides
    // A blend lasts one frame time less than the crossfade, the formula the motion test checks
    // with plan.blendTicks: 0.3 s is 9 frame times, less one gives 8; 0.7 s gives 21 − 1 = 20; 2 s
    // gives 60 − 1 = 59.
    QTest::newRow("0.3 s") << 300 << 8;
    QTest::newRow("0.7 s") << 700 << 20;
    QTest::newRow("2 s") << 2000 << 59;
}

void TestVideoPlan::crossfadeBlendsIntoTheNewSlide()
{
    QFETCH(int, crossfadeMs);
    QFETCH(int, blendFrames);
    const int delay = 5;
    const VideoPlan plan = planVideo(3, delay, false, {}, crossfadeMs);
    // The crossfade takes its frames from the new slide's time, so the video is no longer than
    // without it.
    QCOMPARE(plan.ticks, qint64(3 * delay * VideoFrameRate)); // the show's timing is kept

    qint64 at = 0;
    QList<int> blendsPerSlide(3, 0);
    float lastMix = 0;
    for (const PlannedFrame &f : plan.frames) {
        QCOMPARE(f.tick, at);
        at += f.ticks;
        // A plain frame resets lastMix, so each blend's first mix only has to be above 0 and not
        // above the previous blend's last.
        if (f.fromSlide < 0) {
            lastMix = 0;
            continue;
        }
        // A blend: at the new slide's start, one frame time each, the new
        // slide's share growing and never whole.
        QCOMPARE(f.fromSlide, f.slide - 1);
        QCOMPARE(f.ticks, qint64(1));
        QVERIFY(f.tick - plan.slideStart(f.slide) < blendFrames);
        // Within a blend the new slide's share rises strictly from frame to frame and never
        // reaches 1; the whole slide comes with the next plain frame.
        QVERIFY(f.mix > lastMix && f.mix < 1);
        QCOMPARE(f.key, f.tick == plan.slideStart(f.slide));
        lastMix = f.mix;
        ++blendsPerSlide[f.slide];
    }
    QCOMPARE(at, plan.ticks);
    // Slide 0 has nothing before it to fade from, so only slides 1 and 2 blend.
    QCOMPARE(blendsPerSlide, QList<int>({0, blendFrames, blendFrames})); // the first slide cuts in
    // Right after the blend, the new slide whole.
    for (int slide = 1; slide < 3; ++slide) {
        // The frame that starts right where the blend ends must exist and show the new slide
        // alone. If the blend ran longer or a frame straddled this tick, find_if would come back
        // empty.
        const qint64 whole = plan.slideStart(slide) + blendFrames;
        const auto it = std::find_if(plan.frames.cbegin(), plan.frames.cend(),
                                     [&](const PlannedFrame &f) { return f.tick == whole; });
        QVERIFY(it != plan.frames.cend());
        QCOMPARE(it->fromSlide, -1);
        QCOMPARE(it->slide, slide);
    }
}

void TestVideoPlan::movingSlidesGetEveryFrame_data()
{
    QTest::addColumn<QList<bool>>("moving");
    QTest::addColumn<int>("crossfadeMs");
    QTest::newRow("all still") << QList<bool>{false, false, false} << 0;
    QTest::newRow("the middle one moves") << QList<bool>{false, true, false} << 0;
    QTest::newRow("all move") << QList<bool>{true, true, true} << 0;
    // A list shorter than the show: slides past its end count as still.
    QTest::newRow("the first moves, a short list") << QList<bool>{true} << 0;
    QTest::newRow("a moving slide fades into a still one") << QList<bool>{true, false, true} << 500;
    QTest::newRow("a still slide fades into a moving one") << QList<bool>{false, true, false} << 1000;
}

void TestVideoPlan::movingSlidesGetEveryFrame()
{
    QFETCH(QList<bool>, moving);
    QFETCH(int, crossfadeMs);
    const int delay = 4;
    // A fromSlide of −1 and any index past the list count as not moving, so plain frames and short
    // lists need no special case.
    const auto moves = [&moving](int slide) { return slide >= 0 && slide < moving.size() && moving.at(slide); };
    const VideoPlan plan = planVideo(3, delay, false, {}, crossfadeMs, moving);
    const VideoPlan still = planVideo(3, delay, false, {}, crossfadeMs);
    QCOMPARE(plan.ticks, still.ticks); // the show's timing is kept
    // 500 ms is 15 frame times, less one gives 14; 1000 ms gives 29; no crossfade gives 0.
    const qint64 blend = crossfadeMs > 0 ? qint64(crossfadeMs) * VideoFrameRate / 1000 - 1 : 0;
    QCOMPARE(plan.blendTicks, blend);

    qint64 at = 0;
    QList<int> framesPerSlide(3, 0);
    for (const PlannedFrame &f : plan.frames) {
        QCOMPARE(f.tick, at);
        at += f.ticks;
        // Frames are counted by the slide they end on, so a blend's frames count for the new
        // slide.
        ++framesPerSlide[f.slide];
        // A frame is drawn anew when a slide seen in it moves, and then
        // lasts one frame time.
        QCOMPARE(f.moving, moves(f.slide) || moves(f.fromSlide));
        if (f.moving)
            QCOMPARE(f.ticks, qint64(1));
        else
            QVERIFY(f.ticks <= StillRefreshTicks);
    }
    QCOMPARE(at, plan.ticks);
    // 30 frames a second while a slide moves; a still slide outside a
    // crossfade is shown again once a second, as without motion.
    for (int slide = 0; slide < 3; ++slide) {
        // Only a moving slide's own count is fixed, at 4 s × 30 = 120 frames. A still slide faded
        // into from a moving one is skipped: its blend frames are single frame times, so its count
        // differs from the still plan's.
        if (moves(slide) || moves(slide - 1)) {
            if (moves(slide))
                QCOMPARE(framesPerSlide[slide], delay * VideoFrameRate);
        } else {
            // A still slide with no moving neighbour before it keeps exactly as many frames as in
            // the plan without motion.
            QCOMPARE(framesPerSlide[slide],
                     int(std::count_if(still.frames.cbegin(), still.frames.cend(),
                                       [slide](const PlannedFrame &f) { return f.slide == slide; })));
        }
    }
    // Without moving slides the plan is the one without motion.
    if (!moving.contains(true))
        QCOMPARE(plan.frames, still.frames);
    // A slide's motion runs for as long as it is seen: its delay and the
    // crossfade out of it; the last slide's for its delay.
    QCOMPARE(plan.motionSeconds(0), delay + double(blend) / VideoFrameRate);
    QCOMPARE(plan.motionSeconds(2), double(delay));
    // 15 ticks into slide 1 is half a second at 30 frames a second, counted from the slide's own
    // start.
    QCOMPARE(plan.motionElapsed(1, plan.slideStart(1) + 15), 0.5);
}

void TestVideoPlan::musicCyclesThroughTheTracks_data()
{
    QTest::addColumn<bool>("musicOn");
    QTest::addColumn<QList<double>>("tracks");
    QTest::addColumn<QList<int>>("order");      // the tracks' turns in 10 s
    QTest::addColumn<QList<int>>("unplayable");
    // The video is 10 s. A 4 s track with its ring-out takes three turns, and the third is cut at
    // the end.
    QTest::newRow("one track repeats") << true << QList<double>{4.0} << QList<int>{0, 0, 0}
                                       << QList<int>{};
    QTest::newRow("three tracks in list order, then again")
        << true << QList<double>{2.0, 1.5, 3.0} << QList<int>{0, 1, 2, 0, 1}
        << QList<int>{};
    // Index 1 cannot be played, so turns go 0, 2, 0, 2 … and the track's index is reported in
    // unplayableTracks.
    QTest::newRow("an unreadable track takes no turn")
        << true << QList<double>{2.0, -1, 1.0} << QList<int>{0, 2, 0, 2, 0, 2}
        << QList<int>{1};
    // With every track unplayable there are no turns, so audio is off and both indexes are
    // reported.
    QTest::newRow("no readable track: no sound") << true << QList<double>{-1, -1} << QList<int>{}
                                                 << QList<int>{0, 1};
    QTest::newRow("music off") << false << QList<double>{2.0} << QList<int>{} << QList<int>{};
    QTest::newRow("no tracks") << true << QList<double>{} << QList<int>{} << QList<int>{};
}

void TestVideoPlan::musicCyclesThroughTheTracks()
{
    QFETCH(bool, musicOn);
    QFETCH(QList<double>, tracks);
    QFETCH(QList<int>, order);
    QFETCH(QList<int>, unplayable);
    const VideoPlan plan = planVideo(2, 5, musicOn, tracksOf(tracks)); // 10 s
    // The plan has sound exactly when at least one turn is expected.
    QCOMPARE(plan.audio, !order.isEmpty());
    QCOMPARE(plan.unplayableTracks, unplayable);
    QList<int> turns;
    qint64 at = 0;
    for (const MusicPiece &p : plan.music) {
        turns.append(p.track);
        QCOMPARE(p.start, at); // each track starts as the one before ends
        // Indexing tracks by p.track holds because tracksOf kept the list order and length.
        const qint64 full = turnLength(tracks[p.track]);
        // The last piece is found by address. Only it may be shorter than a full turn, and it must
        // still be longer than 0.
        if (&p == &plan.music.last())
            QVERIFY(p.length > 0 && p.length <= full); // cut at the end of the video
        else
            QCOMPARE(p.length, full);
        at += p.length;
    }
    QCOMPARE(turns, order);
    // Turns end exactly at the video's last sample, with no gap and no overhang.
    if (plan.audio)
        QCOMPARE(at, plan.samples);
}

void TestVideoPlan::slidesEndWithTheMusic_data()
{
    QTest::addColumn<int>("slides");
    QTest::addColumn<bool>("musicOn");
    QTest::addColumn<bool>("endWithMusic");
    // A song has no ring-out; a MIDI tune's turn adds TrackRingOutMs.
    QTest::addColumn<QList<double>>("songs"); // songs' lengths; negative: a MIDI track of that length
    QTest::addColumn<double>("slideSeconds");
    QTest::addColumn<qint64>("ticks");
    // 10 s over 3 slides gives 10/3 s each; 10 s at 30 frames is 300 ticks.
    QTest::newRow("3 slides, a song of 10 s") << 3 << true << true << QList<double>{10.0} << 10.0 / 3 << qint64(300);
    QTest::newRow("7 slides, two songs of 20 s")
        << 7 << true << true << QList<double>{12.5, 7.5} << 20.0 / 7 << qint64(600);
    // The tune's 9.7 s plus its ring-out fill 10 s, split into 4 slides of 2.5 s.
    QTest::newRow("4 slides, a MIDI tune and its ring-out")
        << 4 << true << true << QList<double>{-9.7} << 2.5 << qint64(300);
    // 6 s of song, then 3.7 s of tune plus ring-out, fill 10 s: 5 slides of 2 s each.
    QTest::newRow("a song and a tune") << 5 << true << true << QList<double>{6.0, -3.7} << 2.0 << qint64(300);
    // 4 s over 10 slides would be 0.4 s each. Each slide is raised to 1 s, so the video runs 10 s
    // and the music repeats to fill it.
    QTest::newRow("never under a second") << 10 << true << true << QList<double>{4.0} << 1.0 << qint64(300);
    // Without the choice, the 5 s delay holds: 3 × 5 s = 15 s, or 450 ticks.
    QTest::newRow("the delay when not asked") << 3 << true << false << QList<double>{10.0} << 5.0 << qint64(450);
    QTest::newRow("the delay with the music off") << 3 << false << true << QList<double>{10.0} << 5.0 << qint64(450);
    QTest::newRow("the delay without music of a length")
        << 3 << true << true << QList<double>{} << 5.0 << qint64(450);
}

void TestVideoPlan::slidesEndWithTheMusic()
{
    QFETCH(int, slides);
    QFETCH(bool, musicOn);
    QFETCH(bool, endWithMusic);
    QFETCH(QList<double>, songs);
    QFETCH(double, slideSeconds);
    QFETCH(qint64, ticks);
    QList<ExportTrack> tracks;
    for (double s : songs)
        tracks.append({QStringLiteral("/t/x"), true, std::abs(s), s > 0});
    const VideoPlan plan = planVideo(slides, 5, musicOn, tracks, 0, {}, endWithMusic);
    QCOMPARE(plan.slideSeconds, slideSeconds);
    QCOMPARE(plan.ticks, ticks);
    // Samples follow from ticks: samples per second over frames per second, times the tick count.
    QCOMPARE(plan.samples, ticks * SamplesPerSecond / VideoFrameRate);
    // Slide i from frame round(i x seconds x 30): its first frame is a key
    // frame there, and the frame before is the slide before.
    QList<qint64> keys;
    for (const PlannedFrame &f : plan.frames) {
        if (f.key)
            keys.append(f.tick);
    }
    QList<qint64> starts;
    for (int i = 0; i < slides; ++i) {
        // Starts round to whole frames. At 20/7 s a slide, slide 1 starts at 85.71, rounded to 86.
        starts.append(qRound64(i * slideSeconds * VideoFrameRate));
        QCOMPARE(plan.slideAt(starts.last()), i);
        if (i > 0)
            QCOMPARE(plan.slideAt(starts.last() - 1), i - 1);
    }
    QCOMPARE(keys, starts);
    // The frames cover the video without a gap.
    QCOMPARE(plan.frames.last().tick + plan.frames.last().ticks, ticks);
    // When there is music, it starts at sample 0 and ends on the video's last sample, whatever the
    // slide length.
    if (musicOn && !songs.isEmpty()) {
        QCOMPARE(plan.music.first().start, qint64(0));
        QCOMPARE(plan.music.last().start + plan.music.last().length, plan.samples);
    }
}

void TestVideoPlan::songsJoinWithoutARingOut()
{
    // A song's turn is its length; a MIDI tune's its length and ring-out.
    const QList<ExportTrack> tracks{{QStringLiteral("/t/a.mp3"), true, 2.5, true},
                                    {QStringLiteral("/t/b.mid"), true, 2.5, false}};
    // The song's turn is its bare length. The tune's turn adds the ring-out, so the cycle is 2.5 +
    // 2.5 s plus one ring-out.
    QCOMPARE(trackTurnSamples(tracks[0]), qint64(2.5 * SamplesPerSecond));
    QCOMPARE(trackTurnSamples(tracks[1]), turnLength(2.5));
    QCOMPARE(musicCycleSeconds(tracks), 5.0 + TrackRingOutMs / 1000.0);
    // One 10 s slide, so the two tracks alternate. Piece 2, the song again, starts after the song
    // and the tune's full turn.
    const VideoPlan plan = planVideo(1, 10, true, tracks);
    QCOMPARE(plan.music.at(1).start, qint64(2.5 * SamplesPerSecond));
    QCOMPARE(plan.music.at(2).start, qint64(2.5 * SamplesPerSecond) + turnLength(2.5));
}

void TestVideoPlan::endWithMusicIsRemembered()
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // A settings file with no value for it reads as off.
    QVERIFY(!VideoSettings::load(settings).endWithMusic); // off until chosen
    VideoSettings s;
    s.endWithMusic = true;
    s.save(settings);
    QVERIFY(VideoSettings::load(settings).endWithMusic);
    s.endWithMusic = false;
    s.save(settings);
    QVERIFY(!VideoSettings::load(settings).endWithMusic);
}

void TestVideoPlan::musicFadesOutOverTheLastTwoSeconds()
{
    const VideoPlan plan = planVideo(2, 5, true, tracksOf({3.0}));
    const qint64 end = plan.samples;
    QCOMPARE(plan.gainAt(0), 1.0f);
    // The gain is whole up to the sample just before the last two seconds.
    QCOMPARE(plan.gainAt(end - 2 * SamplesPerSecond - 1), 1.0f);
    // One second before the end, halfway through the fade, the gain is half.
    QCOMPARE(plan.gainAt(end - SamplesPerSecond), 0.5f);
    QVERIFY(plan.gainAt(end - 1) < 0.001f);
    QCOMPARE(plan.gainAt(end), 0.0f);
    float last = 1;
    // Steps of 480 samples across the fade, each gain no higher than the one before.
    for (qint64 s = end - 2 * SamplesPerSecond; s <= end; s += 480) {
        QVERIFY(plan.gainAt(s) <= last);
        last = plan.gainAt(s);
    }
}

void TestVideoPlan::tracksAreReadForTheirLength()
{
    QTemporaryDir dir;
    const QString song = dir.filePath(QStringLiteral("song.mid"));
    // writeTinyMidi writes a MIDI file lasting 1.5 s; the length read back may differ by under 10
    // ms.
    QVERIFY(test::writeTinyMidi(song, 1.5));
    const ExportTrack t = exportTrack(song);
    QVERIFY(t.playable);
    QVERIFY(qAbs(t.seconds - 1.5) < 0.01);

    const QString text = dir.filePath(QStringLiteral("notes.mid"));
    QVERIFY(test::writeFile(text, "not a MIDI file"));
    // Both a file that is not MIDI and a path with no file give a track that cannot be played.
    QVERIFY(!exportTrack(text).playable);
    QVERIFY(!exportTrack(dir.filePath(QStringLiteral("gone.mid"))).playable);
}

void TestVideoPlan::sizesParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size"); // invalid: refused
    QTest::newRow("1920x1080") << "1920x1080" << QSize(1920, 1080);
    QTest::newRow("upright, capital X") << "1080X1920" << QSize(1080, 1920);
    // The × sign counts like x, and blanks around the numbers are ignored.
    QTest::newRow("times sign, blanks") << " 1280 × 720 " << QSize(1280, 720);
    // The width must be even; 1921 is refused.
    QTest::newRow("odd width") << "1921x1080" << QSize();
    QTest::newRow("too small") << "32x32" << QSize();
    QTest::newRow("too large") << "8000x4320" << QSize();
    QTest::newRow("no height") << "1920x" << QSize();
    QTest::newRow("words") << "full hd" << QSize();
    QTest::newRow("negative") << "-1920x1080" << QSize();
}

void TestVideoPlan::sizesParse()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    const auto parsed = parseVideoSize(text);
    // Refused rows carry an invalid QSize, so parsing must come back empty exactly for them.
    QCOMPARE(parsed.has_value(), size.isValid());
    if (parsed)
        QCOMPARE(*parsed, size);
}

void TestVideoPlan::crossfadeSecondsParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("ms"); // -1: refused
    QTest::newRow("0: none") << "0" << 0;
    QTest::newRow("0.0: none") << "0.0" << 0;
    QTest::newRow("the shortest") << "0.3" << 300;
    QTest::newRow("without the leading 0") << ".5" << 500;
    QTest::newRow("the longest") << "2" << 2000;
    QTest::newRow("to the millisecond") << "1.234" << 1234;
    QTest::newRow("spaces around") << " 0.7 " << 700;
    // Besides 0, which means no crossfade, only 0.3 s to 2 s are taken, to the millisecond.
    QTest::newRow("below the shortest") << "0.29" << -1;
    QTest::newRow("above the longest") << "2.001" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("a comma") << "0,5" << -1;
    QTest::newRow("a unit") << "1s" << -1;
    QTest::newRow("a word") << "slow" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("not a number") << "nan" << -1;
    // Exponent notation is refused, even when it equals a valid value.
    QTest::newRow("an exponent") << "1e0" << -1;
}

void TestVideoPlan::crossfadeSecondsParse()
{
    QFETCH(QString, text);
    QFETCH(int, ms);
    const std::optional<int> parsed = parseCrossfadeSeconds(text);
    // value_or(-1) maps a refusal onto the rows' −1.
    QCOMPARE(parsed.value_or(-1), ms);
}

void TestVideoPlan::defaultTargetIsInAFolderThatExists_data()
{
    // Folders under a scratch folder; those named in `existing` are made.
    QTest::addColumn<QString>("showFile");
    QTest::addColumn<QString>("videos");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("target");
    const int mp4 = int(VideoFormat::Mp4), webm = int(VideoFormat::WebM);
    // Folders are tried in order: the show's own folder, the videos folder, then home. The name
    // comes from the show file, or is Untitled for an unsaved show, and the extension follows the
    // format.
    QTest::newRow("saved show: beside it") << "trips/Beach.cjf" << "Videos" << "home"
                                           << QStringList{"trips", "Videos", "home"} << mp4 << "trips/Beach.mp4";
    QTest::newRow("new show: the videos folder") << "" << "Videos" << "home" << QStringList{"Videos", "home"}
                                                 << webm << "Videos/Untitled.webm";
    // A desktop that never made a videos folder: the export would refuse it.
    QTest::newRow("new show, no videos folder: home") << "" << "Videos" << "home" << QStringList{"home"} << mp4
                                                      << "home/Untitled.mp4";
    QTest::newRow("new show, no videos folder known: home") << "" << "" << "home" << QStringList{"home"} << mp4
                                                            << "home/Untitled.mp4";
    // The show's folder does not exist, so the next folder that does is used, keeping the show's
    // name.
    QTest::newRow("show's folder gone: the videos folder") << "gone/Beach.cjf" << "Videos" << "home"
                                                           << QStringList{"Videos", "home"} << mp4
                                                           << "Videos/Beach.mp4";
    QTest::newRow("show's folder and videos gone: home") << "gone/Beach.cjf" << "Videos" << "home"
                                                         << QStringList{"home"} << webm << "home/Beach.webm";
    // Nothing exists at all: the first is proposed, and the dialog says why
    // it cannot be written there.
    QTest::newRow("nothing exists") << "gone/Beach.cjf" << "Videos" << "home" << QStringList{} << mp4
                                    << "gone/Beach.mp4";
}

void TestVideoPlan::defaultTargetIsInAFolderThatExists()
{
    QFETCH(QString, showFile);
    QFETCH(QString, videos);
    QFETCH(QString, home);
    QFETCH(QStringList, existing);
    QFETCH(int, format);
    QFETCH(QString, target);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString &folder : existing)
        QVERIFY(QDir(dir.path()).mkpath(folder));
    // Names are placed in the scratch folder. An empty name stays empty, standing for an unsaved
    // show or an unknown videos folder.
    const auto in = [&dir](const QString &name) { return name.isEmpty() ? name : dir.filePath(name); };
    QCOMPARE(defaultVideoTarget(in(showFile), in(videos), in(home), VideoFormat(format)), dir.filePath(target));
}

void TestVideoPlan::targetsAndExtensions()
{
    // A known extension is replaced whatever its case. Another one, like .mkv, is kept and the new
    // extension is appended.
    QCOMPARE(withVideoExtension(QStringLiteral("/a/b.MP4"), VideoFormat::WebM), QStringLiteral("/a/b.webm"));
    QCOMPARE(withVideoExtension(QStringLiteral("/a/b.webm"), VideoFormat::Mp4), QStringLiteral("/a/b.mp4"));
    QCOMPARE(withVideoExtension(QStringLiteral("/a/b.mkv"), VideoFormat::Mp4), QStringLiteral("/a/b.mkv.mp4"));
    QCOMPARE(videoFormatOf(QStringLiteral("/x/Show.WebM")), std::optional(VideoFormat::WebM));
    QCOMPARE(videoFormatOf(QStringLiteral("/x/show.mp4")), std::optional(VideoFormat::Mp4));
    QVERIFY(!videoFormatOf(QStringLiteral("/x/show.avi")));
    // Only the file name's extension counts: a dotted folder or a bare name "mp4" gives no format.
    QVERIFY(!videoFormatOf(QStringLiteral("/x.mp4/show")));
    QVERIFY(!videoFormatOf(QStringLiteral("/x/mp4")));
}

void TestVideoPlan::choicesAreRemembered()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    {
        QSettings fresh(file, QSettings::IniFormat);
        QCOMPARE(VideoSettings::load(fresh), VideoSettings()); // MP4, 1920x1080, medium
        QCOMPARE(VideoSettings().size, QSize(1920, 1080));
        VideoSettings s;
        s.format = VideoFormat::WebM;
        s.size = QSize(1080, 1920);
        s.quality = VideoQuality::High;
        s.save(fresh);
    }
    QSettings again(file, QSettings::IniFormat);
    const VideoSettings back = VideoSettings::load(again);
    QCOMPARE(back.format, VideoFormat::WebM);
    QCOMPARE(back.size, QSize(1080, 1920));
    QCOMPARE(back.quality, VideoQuality::High);

    // What another version or a hand wrote and this one does not know gives
    // the defaults, one choice at a time.
    again.setValue(QStringLiteral("video/size"), QStringLiteral("huge"));
    again.setValue(QStringLiteral("video/quality"), 7);
    const VideoSettings odd = VideoSettings::load(again);
    QCOMPARE(odd.format, VideoFormat::WebM);
    QCOMPARE(odd.size, QSize(1920, 1080));
    QCOMPARE(odd.quality, VideoQuality::Medium);
}

void TestVideoPlan::estimateFollowsWhatTheVideoHolds()
{
    VideoSettings s;
    // The music plan runs 50 s, 10 slides of 5 s, with the 20 s track cycling under it.
    const VideoPlan silent = planVideo(10, 5, false, {});
    const VideoPlan music = planVideo(10, 5, true, tracksOf({20.0}));
    const VideoPlan more = planVideo(20, 5, false, {});
    const qint64 base = estimateVideoBytes(silent, s);
    QVERIFY(base > 0);
    QVERIFY(estimateVideoBytes(more, s) > base);
    // 50 s of sound at 128 kbit/s: about 800 kB more.
    const qint64 withMusic = estimateVideoBytes(music, s);
    // 50 s at 128 kbit/s is 6.4 Mbit, or 800 kB; the estimate may differ by up to 50 kB.
    QVERIFY(qAbs(withMusic - base - 800000) < 50000);
    VideoSettings high = s;
    high.quality = VideoQuality::High;
    VideoSettings low = s;
    low.quality = VideoQuality::Low;
    QVERIFY(estimateVideoBytes(silent, high) > base && estimateVideoBytes(silent, low) < base);
    VideoSettings big = s;
    big.size = QSize(3840, 2160);
    // 3840x2160 has four times the pixels of 1920x1080; the test only asks for more than three
    // times the bytes.
    QVERIFY(estimateVideoBytes(silent, big) > 3 * base);
}

void TestVideoPlan::texts()
{
    // Lengths show as m:ss, with hours added from an hour up: 3729 s is 1 h 2 min 9 s.
    QCOMPARE(videoLengthText(0), QStringLiteral("0:00"));
    QCOMPARE(videoLengthText(35), QStringLiteral("0:35"));
    QCOMPARE(videoLengthText(725), QStringLiteral("12:05"));
    QCOMPARE(videoLengthText(3729), QStringLiteral("1:02:09"));
    // Bytes are counted in decimal units here: 12,400,000 shows as 12 MB and 2,345,000,000 as 2.3
    // GB.
    QCOMPARE(videoSizeEstimateText(400000), QStringLiteral("Less than 1 MB"));
    QCOMPARE(videoSizeEstimateText(12400000), QStringLiteral("About 12 MB"));
    QCOMPARE(videoSizeEstimateText(2345000000), QStringLiteral("About 2.3 GB"));
    // The slide index counts from 0, so 6 shows as slide 7.
    QCOMPARE(exportSlideText(6, 40), QStringLiteral("Slide 7 of 40"));
    // The rows fit the first value times the share left over the share done: 10 × 0.5 / 0.5 = 10
    // s, and 60 × 0.75 / 0.25 = 180 s, shown as 3 minutes.
    QCOMPARE(exportTimeLeftText(10, 0.5), QStringLiteral("About 10 seconds left"));
    QCOMPARE(exportTimeLeftText(60, 0.25), QStringLiteral("About 3 minutes left"));
    QCOMPARE(exportTimeLeftText(0.2, 0.01), QString()); // too early to tell
}

// Builds main() with a QCoreApplication, since no test here needs a GUI.
QTEST_GUILESS_MAIN(TestVideoPlan)
#include "tst_videoplan.moc"
