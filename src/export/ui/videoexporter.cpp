// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ui/videoexporter.h"

#include "export/ui/videoframe.h"
#include "platform/midifile.h"
#include "showfile/replacingfile.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

namespace lumetra {

namespace {

constexpr int SoundBlock = 4096;

QString writeError(const QString &target, const QString &reason)
{
    return QCoreApplication::translate("VideoExport", "The video cannot be written to %1: %2").arg(target, reason);
}

// A sample a listener could hear, or a 16-bit sound file hold: anything
// quieter is nothing.
constexpr float Audible = 1.0f / 32768;

bool anySound(const float *left, const float *right, qint64 n)
{
    for (qint64 i = 0; i < n; ++i) {
        if (std::fabs(left[i]) >= Audible || std::fabs(right[i]) >= Audible)
            return true;
    }
    return false;
}

// The soundtrack, written up to a sample at a time: each track's turn from
// its beginning (a MIDI file rendered by the synthesizer, a song decoded and
// resampled to the video's rate), silence for a track that cannot be played,
// the fade at the end. It notes the tracks the player refused and those it
// played but rendered as nothing for their whole length.
class Soundtrack {
public:
    // `tracks`: what the plan knows of each track; a turn cut short by the
    // video's end does not reach its whole length.
    Soundtrack(const VideoPlan &plan, const VideoExportJob &job, QList<ExportTrack> tracks,
               MusicRenderer *music, const SongDecoderMaker &songs, VideoEncoder &encoder)
        : m_plan(plan), m_job(job), m_tracks(std::move(tracks)), m_music(music), m_songs(songs),
          m_encoder(encoder), m_left(SoundBlock), m_right(SoundBlock)
    {
    }

    // False when the encoder failed or the export was cancelled.
    bool writeTo(qint64 until, const std::atomic_bool &cancel)
    {
        until = std::min(until, m_plan.samples);
        while (m_written < until) {
            if (cancel.load(std::memory_order_relaxed))
                return false;
            while (m_piece < m_plan.music.size()) {
                const MusicPiece &p = m_plan.music.at(m_piece);
                if (m_written < p.start + p.length)
                    break;
                endPiece();
                ++m_piece;
            }
            qint64 n = std::min<qint64>(SoundBlock, until - m_written);
            bool audible = false;
            if (m_piece < m_plan.music.size()) {
                const MusicPiece &p = m_plan.music.at(m_piece);
                if (!m_started) {
                    m_started = true;
                    m_heard = false;
                    m_audible = p.audible && start(p.track);
                    if (!m_audible && p.audible && !m_refused.contains(p.track))
                        m_refused.append(p.track);
                }
                audible = m_audible;
                n = std::min(n, p.start + p.length - m_written);
            }
            if (audible) {
                render(int(n));
                m_heard = m_heard || anySound(m_left.data(), m_right.data(), n);
                for (qint64 i = 0; i < n; ++i) {
                    const float g = m_plan.gainAt(m_written + i);
                    m_left[i] *= g;
                    m_right[i] *= g;
                }
            } else {
                std::fill_n(m_left.begin(), n, 0.0f);
                std::fill_n(m_right.begin(), n, 0.0f);
            }
            if (!m_encoder.writeAudio(m_left.data(), m_right.data(), int(n)))
                return false;
            m_written += n;
        }
        return true;
    }

    // After the last sample: a track whose turn the video's end cut short
    // and that was silent so far is rendered on to its end (not written), so
    // that only a track silent for its whole length counts as silent. False
    // when cancelled.
    bool finish(const std::atomic_bool &cancel)
    {
        if (m_piece >= m_plan.music.size() || !m_started || !m_audible || m_heard)
            return true;
        const MusicPiece &p = m_plan.music.at(m_piece);
        qint64 left = trackTurnSamples(m_tracks.value(p.track)) - (m_written - p.start);
        while (left > 0 && !m_heard) {
            if (cancel.load(std::memory_order_relaxed))
                return false;
            const qint64 n = std::min<qint64>(SoundBlock, left);
            render(int(n));
            m_heard = anySound(m_left.data(), m_right.data(), n);
            left -= n;
        }
        endPiece();
        return true;
    }

    // Tracks whose turn was silent because the player refused them.
    const QList<int> &refusedTracks() const { return m_refused; }
    // Tracks the player took but rendered as nothing for their whole length.
    const QList<int> &soundlessTracks() const { return m_soundless; }

private:
    void endPiece()
    {
        if (m_started && m_audible && !m_heard) {
            const int track = m_plan.music.at(m_piece).track;
            if (!m_soundless.contains(track))
                m_soundless.append(track);
        }
        if (m_music)
            m_music->stop();
        m_song.reset();
        m_started = false;
    }

    // The track from its beginning, read from where its bytes are.
    bool start(int track)
    {
        if (m_tracks.value(track).song) {
            m_song = m_songs ? m_songs() : nullptr;
            if (m_song && m_song->open(m_job.trackBytes(track), VideoSampleRate))
                return true;
            m_song.reset();
            return false;
        }
        if (!m_music)
            return false;
        const MidiFileCheck check = readMidiFile(m_job.trackBytes(track));
        return check.ok() && m_music->startMidi(check.bytes);
    }

    void render(int n)
    {
        if (m_song)
            m_song->render(m_left.data(), m_right.data(), n);
        else
            m_music->render(m_left.data(), m_right.data(), n);
    }

    const VideoPlan &m_plan;
    const VideoExportJob &m_job;
    QList<ExportTrack> m_tracks;
    MusicRenderer *m_music;
    const SongDecoderMaker &m_songs;
    std::unique_ptr<SongDecoder> m_song; // the song whose turn it is
    VideoEncoder &m_encoder;
    std::vector<float> m_left, m_right;
    qint64 m_written = 0;
    qsizetype m_piece = 0;
    bool m_started = false;
    bool m_audible = false;
    bool m_heard = false;
    QList<int> m_refused;
    QList<int> m_soundless;
};

} // namespace

VideoExporter::VideoExporter(Services services, QPalette palette)
    : m_services(std::move(services))
    , m_palette(std::move(palette))
{
}

VideoExportResult VideoExporter::run(const VideoExportJob &job, const std::atomic_bool &cancel,
                                     const Progress &progress) const
{
    VideoExportResult result;
    const auto failed = [&result](const QString &error) {
        result.outcome = VideoExportResult::Outcome::Failed;
        result.error = error;
        return result;
    };
    if (job.slides.isEmpty())
        return failed(QCoreApplication::translate("VideoExport", "The show has no slides."));
    const std::optional<VideoFormat> format = videoFormatOf(job.target);
    if (!format)
        return failed(QCoreApplication::translate("VideoExport", "A video file's name ends in .mp4 or .webm: %1").arg(job.target));

    // The music, when there is any to hear: MIDI files the synthesizer
    // renders, songs the decoder reads. A song is told by its contents where
    // its name does not say it is one.
    std::unique_ptr<MusicRenderer> music;
    QList<ExportTrack> tracks;
    bool anySong = false, anyMidi = false;
    if (job.musicOn && !job.tracks.isEmpty()) {
        music = m_services.music ? m_services.music() : nullptr;
        QString why = QCoreApplication::translate("VideoExport", "No synthesizer");
        const bool synth = music && music->ready(&why);
        if (!synth)
            music.reset();
        for (int t = 0; t < job.tracks.size(); ++t) {
            ExportTrack track = readExportTrack(job.trackBytes(t), job.trackName(t), m_services.songs);
            // Without the synthesizer a MIDI file keeps silence for its time.
            if (!track.song && !synth)
                track.playable = false;
            anySong = anySong || (track.song && track.playable);
            anyMidi = anyMidi || !track.song;
            tracks.append(track);
        }
        // A show of songs alone needs no synthesizer.
        if (!synth && anyMidi)
            result.musicProblem = why;
        if (!synth && !anySong)
            tracks.clear(); // nothing to hear at all: no sound stream
    }
    // Which slides move: read from their headers, so that only those get a
    // frame at every frame time.
    const QSize frameSize = job.settings.size;
    QList<bool> moving;
    if (job.motion != Motion::None) {
        for (int i = 0; i < job.slides.size(); ++i) {
            if (cancel.load(std::memory_order_relaxed)) {
                result.outcome = VideoExportResult::Outcome::Cancelled;
                return result;
            }
            moving.append(videoSlideMoves(job.slideBytes(i), job.captions, i, job.captionsOn, frameSize,
                                          job.motion));
        }
    }
    const VideoPlan plan = planVideo(int(job.slides.size()), job.delaySeconds, music != nullptr || anySong,
                                     tracks, job.crossfadeMs, moving, job.settings.endWithMusic);

    std::unique_ptr<VideoEncoder> encoder = m_services.encoder();
    if (!encoder)
        return failed(noVideoWriterText());
    ReplacingFile file(job.target);
    if (!file.open())
        return failed(QCoreApplication::translate("VideoExport", "The video cannot be written: %1").arg(file.error()));
    VideoEncoderSetup setup;
    setup.format = *format;
    setup.size = job.settings.size;
    setup.quality = job.settings.quality;
    setup.frameRate = VideoFrameRate;
    setup.audio = plan.audio;
    setup.sampleRate = VideoSampleRate;
    if (!encoder->open(file.handle(), setup))
        return failed(writeError(job.target, encoder->error()));

    Soundtrack sound(plan, job, tracks, music.get(), m_services.songs, *encoder);
    const auto read = [&job, frameSize](int slide) {
        return readVideoSlide(job.slideBytes(slide), job.slideName(slide), job.captions, slide,
                              job.captionsOn, frameSize, job.motion);
    };
    // The next slide is read while this one is encoded.
    std::future<VideoSlide> ahead = std::async(std::launch::async, read, 0);
    int current = -1;
    VideoSlide currentSlide, previousSlide;
    QImage currentFrame, previousFrame;
    // The encoder holds another picture than currentFrame (a blend or a
    // moving frame).
    bool blending = false;
    // A slide as its motion stands at a frame time.
    const auto drawAt = [&](const VideoSlide &slide, int index, qint64 tick) {
        return drawVideoFrame(frameSize, slide, m_palette, plan.motionElapsed(index, tick),
                              plan.motionSeconds(index));
    };
    const auto cancelled = [&] {
        result.outcome = VideoExportResult::Outcome::Cancelled;
        return result;
    };
    for (const PlannedFrame &f : plan.frames) {
        if (cancel.load(std::memory_order_relaxed))
            return cancelled();
        if (f.slide != current) {
            VideoSlide slide = ahead.get();
            if (f.slide + 1 < plan.slides)
                ahead = std::async(std::launch::async, read, f.slide + 1);
            if (!slide.image.ok)
                result.unreadableSlides.append(job.slideName(f.slide));
            previousSlide = std::move(currentSlide);
            currentSlide = std::move(slide);
            previousFrame = std::move(currentFrame);
            currentFrame = drawVideoFrame(frameSize, currentSlide, m_palette);
            current = f.slide;
            if (f.fromSlide < 0 && !f.moving
                && !encoder->setPicture(currentFrame.constBits(), currentFrame.bytesPerLine()))
                return failed(writeError(job.target, encoder->error()));
        }
        if (f.moving) {
            // Drawn anew: the slide where its motion is now, blended over
            // the one before (itself moving or not) during a crossfade.
            QImage picture = drawAt(currentSlide, f.slide, f.tick);
            if (f.fromSlide >= 0) {
                picture = blendVideoFrames(previousSlide.motion.moves()
                                               ? drawAt(previousSlide, f.fromSlide, f.tick)
                                               : previousFrame,
                                           picture, f.mix);
            }
            if (!encoder->setPicture(picture.constBits(), picture.bytesPerLine()))
                return failed(writeError(job.target, encoder->error()));
            blending = true;
        } else if (f.fromSlide >= 0) {
            const QImage blend = blendVideoFrames(previousFrame, currentFrame, f.mix);
            if (!encoder->setPicture(blend.constBits(), blend.bytesPerLine()))
                return failed(writeError(job.target, encoder->error()));
            blending = true;
        } else if (blending) {
            // The blend is over: the slide whole again.
            if (!encoder->setPicture(currentFrame.constBits(), currentFrame.bytesPerLine()))
                return failed(writeError(job.target, encoder->error()));
            blending = false;
        }
        // The sound up to this frame's end goes first, so the file
        // interleaves its streams as it goes.
        if (plan.audio && !sound.writeTo((f.tick + f.ticks) * VideoSampleRate / VideoFrameRate, cancel)) {
            if (cancel.load())
                return cancelled();
            return failed(writeError(job.target, encoder->error()));
        }
        if (!encoder->writeFrame(f.tick, f.ticks, f.key))
            return failed(writeError(job.target, encoder->error()));
        if (progress)
            progress({f.slide, plan.slides, double(f.tick + f.ticks) / double(plan.ticks)});
    }
    if (plan.audio && !sound.finish(cancel))
        return cancelled();
    if (!encoder->finish())
        return failed(writeError(job.target, encoder->error()));
    if (cancel.load())
        return cancelled();
    if (!file.commit())
        return failed(QCoreApplication::translate("VideoExport", "The video cannot be written: %1").arg(file.error()));
    for (int t : plan.unplayableTracks)
        result.unplayableTracks.append(job.trackName(t));
    for (int t : sound.refusedTracks())
        result.unplayableTracks.append(job.trackName(t));
    for (int t : sound.soundlessTracks())
        result.soundlessTracks.append(job.trackName(t));
    result.outcome = VideoExportResult::Outcome::Written;
    return result;
}

} // namespace lumetra
