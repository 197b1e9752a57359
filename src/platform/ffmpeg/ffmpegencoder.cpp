// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ffmpeg/ffmpegencoder.h"

#include "platform/ffmpeg/ffmpeglog.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cmath>
#include <mutex>
#include <new>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lumetra {

namespace {

// The write callback's buffer lost its const in newer FFmpeg.
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WriteBuffer = const uint8_t *;
#else
using WriteBuffer = uint8_t *;
#endif

constexpr int IoBufferSize = 1 << 18;

QString avText(int err)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(err, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

const char *videoCodecName(VideoFormat format)
{
    return format == VideoFormat::WebM ? "libvpx-vp9" : "libx264";
}

const char *audioCodecName(VideoFormat format)
{
    return format == VideoFormat::WebM ? "libopus" : "aac";
}

QString outOfMemory()
{
    return QCoreApplication::translate("VideoEncoder", "Out of memory");
}

// Constant quality per step: x264's CRF and VP9's CQ level.
int qualityLevel(VideoFormat format, VideoQuality quality)
{
    static constexpr int h264[] = {28, 23, 18};
    static constexpr int vp9[] = {40, 33, 26};
    const int i = int(quality);
    return format == VideoFormat::WebM ? vp9[i] : h264[i];
}

int audioBitRate(VideoQuality quality)
{
    static constexpr int kbps[] = {96, 128, 192};
    return kbps[int(quality)] * 1000;
}

} // namespace

struct FfmpegEncoder::Private {
    VideoEncoderSetup setup;
    int fd = -1;
    int ioErrno = 0;
    QString error;

    AVFormatContext *oc = nullptr;
    AVIOContext *io = nullptr;
    AVCodecContext *venc = nullptr;
    AVCodecContext *aenc = nullptr;
    AVStream *vs = nullptr;
    AVStream *as = nullptr;
    AVPacket *packet = nullptr;
    SwsContext *sws = nullptr;
    AVFrame *picture = nullptr;
    bool hasPicture = false;
    AVFrame *sound = nullptr;
    int soundFrameSize = 1024;
    std::vector<float> pendingLeft, pendingRight;
    qint64 soundPts = 0;
    // The H.264 encoder's clock counts frames (see writeFrame()); each
    // frame's place on it gives back its time and duration on the grid.
    bool countFrames = false;
    qint64 frameCount = 0;
    QHash<qint64, std::pair<qint64, qint64>> frameTimes;
    QHash<qint64, qint64> durations; // frame durations by presentation time
    qint64 lastTick = -1, lastTicks = 0; // the last frame written
    bool headerWritten = false;
    bool finished = false;

    ~Private()
    {
        sws_freeContext(sws);
        av_frame_free(&picture);
        av_frame_free(&sound);
        av_packet_free(&packet);
        avcodec_free_context(&venc);
        avcodec_free_context(&aenc);
        avformat_free_context(oc);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    bool fail(const QString &what, int err = 0)
    {
        // A write the system refused says why better than the library.
        if (ioErrno != 0)
            error = QString::fromLocal8Bit(std::strerror(ioErrno));
        else
            error = err ? what + QStringLiteral(": ") + avText(err) : what;
        return false;
    }

    static int writeOut(void *opaque, WriteBuffer buffer, int size)
    {
        auto *self = static_cast<Private *>(opaque);
        const uint8_t *p = buffer;
        int left = size;
        while (left > 0) {
            const ssize_t n = ::write(self->fd, p, size_t(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                self->ioErrno = errno;
                return AVERROR(errno);
            }
            p += n;
            left -= int(n);
        }
        return size;
    }

    static int64_t seekTo(void *opaque, int64_t offset, int whence)
    {
        auto *self = static_cast<Private *>(opaque);
        if (whence & AVSEEK_SIZE) {
            struct stat st;
            return ::fstat(self->fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
        }
        const off_t at = ::lseek(self->fd, off_t(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : int64_t(at);
    }

    // The MP4 muxer's second pass, which moves the index (moov) before the
    // media data so that a player can start before it has the whole file,
    // reads the file back: through a reading context of its own on the
    // same descriptor, with reads at its own position (pread), so that
    // the writing context's position is left alone.
    struct ReadBack {
        int fd = -1;
        int64_t pos = 0;
    };
    static int readBack(void *opaque, uint8_t *buffer, int size)
    {
        auto *r = static_cast<ReadBack *>(opaque);
        for (;;) {
            const ssize_t n = ::pread(r->fd, buffer, size_t(size), off_t(r->pos));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return AVERROR(errno);
            if (n == 0)
                return AVERROR_EOF;
            r->pos += n;
            return int(n);
        }
    }
    static int64_t seekBack(void *opaque, int64_t offset, int whence)
    {
        auto *r = static_cast<ReadBack *>(opaque);
        struct stat st;
        if (whence & AVSEEK_SIZE)
            return ::fstat(r->fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
        switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: r->pos = offset; break;
        case SEEK_CUR: r->pos += offset; break;
        case SEEK_END:
            if (::fstat(r->fd, &st) != 0)
                return AVERROR(errno);
            r->pos = int64_t(st.st_size) + offset;
            break;
        default: return AVERROR(EINVAL);
        }
        return r->pos;
    }
    static int openBack(AVFormatContext *s, AVIOContext **pb, const char *, int flags, AVDictionary **)
    {
        auto *self = static_cast<Private *>(s->opaque);
        // Only the file being written is ever reopened, and only to read.
        if (!self || (flags & AVIO_FLAG_WRITE))
            return AVERROR(EPERM);
        auto *back = new (std::nothrow) ReadBack{self->fd, 0};
        auto *buffer = static_cast<unsigned char *>(av_malloc(IoBufferSize));
        *pb = back && buffer ? avio_alloc_context(buffer, IoBufferSize, 0, back, &readBack, nullptr, &seekBack)
                             : nullptr;
        if (!*pb) {
            av_free(buffer);
            delete back;
            return AVERROR(ENOMEM);
        }
        return 0;
    }
    static int closeBack(AVFormatContext *, AVIOContext *pb)
    {
        if (!pb)
            return 0;
        delete static_cast<ReadBack *>(pb->opaque);
        av_freep(&pb->buffer);
        avio_context_free(&pb);
        return 0;
    }

    bool openVideo();
    bool openAudio();
    bool drain(AVCodecContext *enc, AVStream *stream);
    bool sendSound(int frames);
};

bool FfmpegEncoder::Private::openVideo()
{
    const AVCodec *codec = avcodec_find_encoder_by_name(videoCodecName(setup.format));
    if (!codec)
        return fail(missingEncoders(setup.format));
    venc = avcodec_alloc_context3(codec);
    if (!venc)
        return fail(outOfMemory());
    venc->width = setup.size.width();
    venc->height = setup.size.height();
    venc->pix_fmt = AV_PIX_FMT_YUV420P;
    venc->time_base = AVRational{1, setup.frameRate};
    venc->framerate = AVRational{setup.frameRate, 1};
    venc->sample_aspect_ratio = AVRational{1, 1};
    // Slides start with a key frame of their own; this bounds the rest.
    venc->gop_size = 10 * setup.frameRate;
    venc->max_b_frames = 0;
    venc->thread_count = 0;
    venc->color_range = AVCOL_RANGE_MPEG;
    venc->colorspace = AVCOL_SPC_BT709;
    venc->color_primaries = AVCOL_PRI_BT709;
    venc->color_trc = AVCOL_TRC_BT709;
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        venc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary *options = nullptr;
    const QByteArray level = QByteArray::number(qualityLevel(setup.format, setup.quality));
    if (setup.format == VideoFormat::Mp4) {
        av_dict_set(&options, "preset", "veryfast", 0);
        av_dict_set(&options, "crf", level.constData(), 0);
        av_dict_set(&options, "forced-idr", "1", 0);
        // No fixed rate is forced on the stream: its header would then
        // declare 30 frames a second while a still's frames are a second
        // apart. See writeFrame() for how the rate control learns what a
        // frame costs.
    } else {
        venc->bit_rate = 0; // constant quality
        av_dict_set(&options, "crf", level.constData(), 0);
        av_dict_set(&options, "deadline", "good", 0);
        av_dict_set(&options, "cpu-used", "5", 0);
        av_dict_set(&options, "row-mt", "1", 0);
    }
    const int r = avcodec_open2(venc, codec, &options);
    av_dict_free(&options);
    if (r < 0)
        return fail(QCoreApplication::translate("VideoEncoder", "Cannot start the video encoder"), r);

    vs = avformat_new_stream(oc, nullptr);
    if (!vs || avcodec_parameters_from_context(vs->codecpar, venc) < 0)
        return fail(outOfMemory());
    vs->time_base = venc->time_base;
    vs->avg_frame_rate = venc->framerate;

    picture = av_frame_alloc();
    if (!picture)
        return fail(outOfMemory());
    picture->format = venc->pix_fmt;
    picture->width = venc->width;
    picture->height = venc->height;
    picture->color_range = venc->color_range;
    picture->colorspace = venc->colorspace;
    picture->color_primaries = venc->color_primaries;
    picture->color_trc = venc->color_trc;
    if (av_frame_get_buffer(picture, 0) < 0)
        return fail(outOfMemory());

    sws = sws_getContext(venc->width, venc->height, AV_PIX_FMT_RGB32, venc->width, venc->height,
                         AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr,
                         nullptr);
    if (!sws)
        return fail(QCoreApplication::translate("VideoEncoder", "Cannot convert the pictures"));
    // Full-range RGB in, BT.709 studio range out: what players expect of HD.
    sws_setColorspaceDetails(sws, sws_getCoefficients(SWS_CS_ITU709), 1,
                             sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
    return true;
}

bool FfmpegEncoder::Private::openAudio()
{
    const AVCodec *codec = avcodec_find_encoder_by_name(audioCodecName(setup.format));
    if (!codec)
        return fail(missingEncoders(setup.format));
    aenc = avcodec_alloc_context3(codec);
    if (!aenc)
        return fail(outOfMemory());
    aenc->sample_rate = setup.sampleRate;
    av_channel_layout_default(&aenc->ch_layout, 2);
    aenc->sample_fmt = AV_SAMPLE_FMT_NONE;
    // The first of the formats this writer fills that the encoder takes.
    for (const AVSampleFormat wanted : {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_S16}) {
        for (const AVSampleFormat *f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f) {
            if (*f == wanted && aenc->sample_fmt == AV_SAMPLE_FMT_NONE)
                aenc->sample_fmt = wanted;
        }
    }
    if (aenc->sample_fmt == AV_SAMPLE_FMT_NONE)
        return fail(QCoreApplication::translate("VideoEncoder", "The sound encoder takes no sample format this program writes"));
    aenc->bit_rate = audioBitRate(setup.quality);
    aenc->time_base = AVRational{1, setup.sampleRate};
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        aenc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    const int r = avcodec_open2(aenc, codec, nullptr);
    if (r < 0)
        return fail(QCoreApplication::translate("VideoEncoder", "Cannot start the sound encoder"), r);
    as = avformat_new_stream(oc, nullptr);
    if (!as || avcodec_parameters_from_context(as->codecpar, aenc) < 0)
        return fail(outOfMemory());
    as->time_base = aenc->time_base;
    soundFrameSize = aenc->frame_size > 0 ? aenc->frame_size : 1024;
    sound = av_frame_alloc();
    if (!sound)
        return fail(outOfMemory());
    return true;
}

bool FfmpegEncoder::Private::drain(AVCodecContext *enc, AVStream *stream)
{
    for (;;) {
        int r = avcodec_receive_packet(enc, packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return true;
        if (r < 0)
            return fail(QCoreApplication::translate("VideoEncoder", "Encoding failed"), r);
        if (enc == venc) {
            // The encoder does not know how long a frame stays; the plan does.
            if (countFrames) {
                // No frame is reordered (no B-frames): decoding and showing
                // go in the same order, at the frame's own time.
                const auto ft = frameTimes.constFind(packet->pts);
                if (ft != frameTimes.cend()) {
                    packet->pts = packet->dts = ft->first;
                    packet->duration = ft->second;
                    frameTimes.erase(ft);
                }
            }
            const auto it = durations.constFind(packet->pts);
            if (it != durations.cend()) {
                packet->duration = *it;
                durations.erase(it);
            }
        }
        av_packet_rescale_ts(packet, enc->time_base, stream->time_base);
        packet->stream_index = stream->index;
        r = av_interleaved_write_frame(oc, packet);
        if (r < 0)
            return fail(QCoreApplication::translate("VideoEncoder", "Cannot write the video"), r);
    }
}

bool FfmpegEncoder::Private::sendSound(int frames)
{
    av_frame_unref(sound);
    sound->format = aenc->sample_fmt;
    sound->sample_rate = aenc->sample_rate;
    av_channel_layout_copy(&sound->ch_layout, &aenc->ch_layout);
    sound->nb_samples = frames;
    if (av_frame_get_buffer(sound, 0) < 0)
        return fail(outOfMemory());
    const float *l = pendingLeft.data();
    const float *r = pendingRight.data();
    switch (aenc->sample_fmt) {
    case AV_SAMPLE_FMT_FLTP:
        std::memcpy(sound->data[0], l, sizeof(float) * size_t(frames));
        std::memcpy(sound->data[1], r, sizeof(float) * size_t(frames));
        break;
    case AV_SAMPLE_FMT_FLT: {
        auto *out = reinterpret_cast<float *>(sound->data[0]);
        for (int i = 0; i < frames; ++i) {
            out[2 * i] = l[i];
            out[2 * i + 1] = r[i];
        }
        break;
    }
    default: {
        auto *out = reinterpret_cast<int16_t *>(sound->data[0]);
        const auto s16 = [](float v) {
            return int16_t(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        };
        for (int i = 0; i < frames; ++i) {
            out[2 * i] = s16(l[i]);
            out[2 * i + 1] = s16(r[i]);
        }
        break;
    }
    }
    pendingLeft.erase(pendingLeft.begin(), pendingLeft.begin() + frames);
    pendingRight.erase(pendingRight.begin(), pendingRight.begin() + frames);
    sound->pts = soundPts;
    soundPts += frames;
    const int sent = avcodec_send_frame(aenc, sound);
    if (sent < 0)
        return fail(QCoreApplication::translate("VideoEncoder", "Encoding failed"), sent);
    return drain(aenc, as);
}

FfmpegEncoder::FfmpegEncoder()
    : d(std::make_unique<Private>())
{
}

FfmpegEncoder::~FfmpegEncoder() = default;

QString FfmpegEncoder::missingEncoders(VideoFormat format)
{
    QStringList missing;
    for (const char *name : {videoCodecName(format), audioCodecName(format)}) {
        if (!avcodec_find_encoder_by_name(name))
            missing.append(QString::fromLatin1(name));
    }
    if (missing.isEmpty())
        return QString();
    if (missing.size() == 2)
        return QCoreApplication::translate("VideoEncoder", "This system's FFmpeg has no %1 or %2 encoder")
            .arg(missing.at(0), missing.at(1));
    return QCoreApplication::translate("VideoEncoder", "This system's FFmpeg has no %1 encoder").arg(missing.at(0));
}

bool FfmpegEncoder::open(int fd, const VideoEncoderSetup &setup)
{
    routeFfmpegLogs();
    d = std::make_unique<Private>();
    d->setup = setup;
    d->fd = fd;
    d->countFrames = setup.format == VideoFormat::Mp4;
    if (setup.size.width() <= 0 || setup.size.height() <= 0 || setup.size.width() % 2
        || setup.size.height() % 2 || setup.frameRate <= 0 || setup.sampleRate <= 0)
        return d->fail(QCoreApplication::translate("VideoEncoder", "Unsupported video size"));
    const char *muxer = setup.format == VideoFormat::WebM ? "webm" : "mp4";
    if (avformat_alloc_output_context2(&d->oc, nullptr, muxer, nullptr) < 0 || !d->oc)
        return d->fail(QCoreApplication::translate("VideoEncoder", "This system's FFmpeg cannot write %1 files").arg(QLatin1String(muxer)));
    auto *buffer = static_cast<unsigned char *>(av_malloc(IoBufferSize));
    d->io = buffer ? avio_alloc_context(buffer, IoBufferSize, 1, d.get(), nullptr,
                                        &Private::writeOut, &Private::seekTo)
                   : nullptr;
    if (!d->io) {
        av_free(buffer);
        return d->fail(outOfMemory());
    }
    d->oc->pb = d->io;
    d->oc->flags |= AVFMT_FLAG_CUSTOM_IO;
    d->packet = av_packet_alloc();
    if (!d->packet)
        return d->fail(outOfMemory());
    if (!d->openVideo())
        return false;
    if (setup.audio && !d->openAudio())
        return false;
    AVDictionary *muxing = nullptr;
    if (setup.format == VideoFormat::Mp4) {
        // The index goes before the media data ("fast start"): a browser or
        // a phone can play the file while it still downloads.
        av_dict_set(&muxing, "movflags", "+faststart", 0);
        d->oc->opaque = d.get();
        d->oc->io_open = &Private::openBack;
        d->oc->io_close2 = &Private::closeBack;
    }
    const int r = avformat_write_header(d->oc, &muxing);
    av_dict_free(&muxing);
    if (r < 0)
        return d->fail(QCoreApplication::translate("VideoEncoder", "Cannot write the video"), r);
    d->headerWritten = true;
    return true;
}

bool FfmpegEncoder::setPicture(const uchar *pixels, qsizetype bytesPerLine)
{
    if (!d->headerWritten || d->finished)
        return d->fail(QCoreApplication::translate("VideoEncoder", "The video is not open"));
    // The encoder may still hold the last picture; it gets a copy then.
    if (av_frame_make_writable(d->picture) < 0)
        return d->fail(outOfMemory());
    const uint8_t *src[1] = {pixels};
    const int srcStride[1] = {int(bytesPerLine)};
    sws_scale(d->sws, src, srcStride, 0, d->setup.size.height(), d->picture->data,
              d->picture->linesize);
    d->hasPicture = true;
    return true;
}

bool FfmpegEncoder::writeFrame(qint64 tick, qint64 ticks, bool key)
{
    if (!d->hasPicture || d->finished)
        return d->fail(QCoreApplication::translate("VideoEncoder", "No picture to show"));
    d->picture->pts = tick;
    d->picture->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    d->durations.insert(tick, ticks);
    d->lastTick = tick;
    d->lastTicks = ticks;
    if (d->countFrames) {
        // x264 weighs a frame's quality by how long it stays on screen, and
        // would spend a second's worth of bits on a still slide's key frame
        // and go on refining its repeats: much larger files for no visible
        // gain. Its clock therefore counts frames, so that each
        // frame weighs as one frame of a 30-a-second video, as a video that
        // shows the still at every frame time would weigh it; the file gets
        // each frame's real time and duration.
        d->frameTimes.insert(d->frameCount, {tick, ticks});
        d->picture->pts = d->frameCount++;
    }
    const int r = avcodec_send_frame(d->venc, d->picture);
    if (r < 0)
        return d->fail(QCoreApplication::translate("VideoEncoder", "Encoding failed"), r);
    return d->drain(d->venc, d->vs);
}

bool FfmpegEncoder::writeAudio(const float *left, const float *right, int frames)
{
    if (!d->aenc || d->finished)
        return d->fail(QCoreApplication::translate("VideoEncoder", "The video has no sound"));
    d->pendingLeft.insert(d->pendingLeft.end(), left, left + frames);
    d->pendingRight.insert(d->pendingRight.end(), right, right + frames);
    while (int(d->pendingLeft.size()) >= d->soundFrameSize) {
        if (!d->sendSound(d->soundFrameSize))
            return false;
    }
    return true;
}

bool FfmpegEncoder::finish()
{
    if (!d->headerWritten || d->finished)
        return d->fail(QCoreApplication::translate("VideoEncoder", "The video is not open"));
    if (d->setup.format == VideoFormat::WebM && d->lastTick >= 0 && d->lastTicks > 1) {
        // A block of a WebM file whose own duration is not written lasts
        // the track's default, one frame time: the last slide would end a
        // second early for a player that goes by the blocks. The stream
        // closes with the last picture once more, one frame time before
        // its end.
        const qint64 at = d->lastTick + d->lastTicks - 1;
        d->durations.insert(d->lastTick, d->lastTicks - 1);
        if (!writeFrame(at, 1, false))
            return false;
    }
    d->finished = true;
    if (d->aenc) {
        if (!d->pendingLeft.empty() && !d->sendSound(int(d->pendingLeft.size())))
            return false;
        avcodec_send_frame(d->aenc, nullptr);
        if (!d->drain(d->aenc, d->as))
            return false;
    }
    avcodec_send_frame(d->venc, nullptr);
    if (!d->drain(d->venc, d->vs))
        return false;
    int r = av_write_trailer(d->oc);
    if (r < 0)
        return d->fail(QCoreApplication::translate("VideoEncoder", "Cannot write the video"), r);
    avio_flush(d->io);
    if (d->io->error < 0 || d->ioErrno != 0)
        return d->fail(QCoreApplication::translate("VideoEncoder", "Cannot write the video"), d->io->error);
    return true;
}

QString FfmpegEncoder::error() const
{
    return d->error;
}

} // namespace lumetra
