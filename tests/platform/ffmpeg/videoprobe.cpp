#include "videoprobe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace lumetra::test {

namespace {

struct Decoder {
    AVCodecContext *ctx = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&ctx); }
    bool open(AVFormatContext *fc, int index)
    {
        const AVCodecParameters *par = fc->streams[index]->codecpar;
        const AVCodec *codec = avcodec_find_decoder(par->codec_id);
        ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
        if (!ctx || avcodec_parameters_to_context(ctx, par) < 0 || avcodec_open2(ctx, codec, nullptr) < 0)
            return false;
        stream = index;
        return true;
    }
};

} // namespace

const ProbedFrame *ProbedVideo::frameAt(double seconds) const
{
    const ProbedFrame *found = nullptr;
    for (const ProbedFrame &f : frames) {
        if (f.time <= seconds + 1e-6)
            found = &f;
    }
    return found;
}

double ProbedVideo::loudness(double from, double to) const
{
    const size_t a = size_t(std::max(0.0, from * sampleRate));
    const size_t b = std::min(left.size(), size_t(std::max(0.0, to * sampleRate)));
    if (b <= a)
        return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += double(left[i]) * left[i] + double(right[i]) * right[i];
    return std::sqrt(sum / double(2 * (b - a)));
}

double ProbedVideo::peak(double from, double to) const
{
    const size_t a = size_t(std::max(0.0, from * sampleRate));
    const size_t b = std::min(left.size(), size_t(std::max(0.0, to * sampleRate)));
    double most = 0;
    for (size_t i = a; i < b; ++i)
        most = std::max({most, double(std::fabs(left[i])), double(std::fabs(right[i]))});
    return most;
}

ProbedVideo probeVideo(const QString &path, bool pictures, bool sound)
{
    ProbedVideo v;
    AVFormatContext *fc = nullptr;
    if (avformat_open_input(&fc, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) {
        v.error = QStringLiteral("cannot open");
        return v;
    }
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext *)> closer(
        fc, [](AVFormatContext *c) { avformat_close_input(&c); });
    if (avformat_find_stream_info(fc, nullptr) < 0) {
        v.error = QStringLiteral("no stream info");
        return v;
    }
    v.container = QString::fromLatin1(fc->iformat->name);
    v.duration = fc->duration > 0 ? double(fc->duration) / AV_TIME_BASE : 0;
    Decoder video, audio;
    for (unsigned i = 0; i < fc->nb_streams; ++i) {
        const AVCodecParameters *par = fc->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && video.stream < 0) {
            v.videoCodec = QString::fromLatin1(avcodec_get_name(par->codec_id));
            v.size = QSize(par->width, par->height);
            if (pictures && !video.open(fc, int(i))) {
                v.error = QStringLiteral("no video decoder");
                return v;
            }
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO && audio.stream < 0) {
            v.audioCodec = QString::fromLatin1(avcodec_get_name(par->codec_id));
            v.sampleRate = par->sample_rate;
            if (sound && !audio.open(fc, int(i))) {
                v.error = QStringLiteral("no audio decoder");
                return v;
            }
        }
    }
    AVPacket *packet = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    SwsContext *sws = nullptr;
    const auto take = [&](Decoder &d) {
        while (avcodec_receive_frame(d.ctx, frame) >= 0) {
            const AVRational tb = fc->streams[d.stream]->time_base;
            const double t = frame->best_effort_timestamp == AV_NOPTS_VALUE
                                 ? 0 : double(frame->best_effort_timestamp) * av_q2d(tb);
            if (&d == &video) {
                QImage img(frame->width, frame->height, QImage::Format_RGB32);
                sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format),
                                           frame->width, frame->height, AV_PIX_FMT_RGB32,
                                           SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
                // Studio-range BT.709 in, full-range RGB out.
                sws_setColorspaceDetails(sws, sws_getCoefficients(SWS_CS_ITU709), 0,
                                         sws_getCoefficients(SWS_CS_ITU709), 1, 0, 1 << 16, 1 << 16);
                uint8_t *dst[1] = {img.bits()};
                const int stride[1] = {int(img.bytesPerLine())};
                sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
                v.frames.append({t, img});
            } else {
                // Planar or packed float: what AAC and Opus decode to here.
                const int n = frame->nb_samples;
                const size_t at = size_t(std::max(0.0, std::round(t * v.sampleRate)));
                if (v.left.size() < at + size_t(n)) {
                    v.left.resize(at + size_t(n));
                    v.right.resize(at + size_t(n));
                }
                const bool planar = frame->format == AV_SAMPLE_FMT_FLTP;
                const float *l = reinterpret_cast<const float *>(frame->data[0]);
                const float *r = planar ? reinterpret_cast<const float *>(frame->data[1]) : l + 1;
                const int step = planar ? 1 : 2;
                for (int i = 0; i < n; ++i) {
                    v.left[at + size_t(i)] = l[i * step];
                    v.right[at + size_t(i)] = r[i * step];
                }
            }
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(fc, packet) >= 0) {
        Decoder *d = packet->stream_index == video.stream && video.ctx ? &video
                     : packet->stream_index == audio.stream && audio.ctx ? &audio : nullptr;
        if (d && avcodec_send_packet(d->ctx, packet) >= 0)
            take(*d);
        av_packet_unref(packet);
    }
    for (Decoder *d : {&video, &audio}) {
        if (d->ctx) {
            avcodec_send_packet(d->ctx, nullptr);
            take(*d);
        }
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    if (audio.ctx && audio.ctx->sample_fmt != AV_SAMPLE_FMT_FLTP && audio.ctx->sample_fmt != AV_SAMPLE_FMT_FLT) {
        v.error = QStringLiteral("unexpected sample format");
        return v;
    }
    v.ok = true;
    return v;
}

double psnr(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const double dr = qRed(p[col]) - qRed(q[col]);
            const double dg = qGreen(p[col]) - qGreen(q[col]);
            const double db = qBlue(p[col]) - qBlue(q[col]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    if (mse == 0)
        return std::numeric_limits<double>::infinity();
    return 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace lumetra::test
