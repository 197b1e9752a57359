// SPDX-License-Identifier: GPL-3.0-or-later
#include "songmaker.h"

#include <QFile>

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace lumetra::test {

namespace {

float sample(const SongSpec &spec, int channel, qint64 i)
{
    const double f = spec.pitches.value(channel, spec.pitches.last());
    return f > 0 ? float(spec.amplitude * std::sin(2 * M_PI * f * double(i) / spec.rate)) : 0.0f;
}

void fillFrame(AVFrame *frame, const SongSpec &spec, qint64 first)
{
    const int n = frame->nb_samples;
    const int ch = spec.channels;
    const auto fmt = AVSampleFormat(frame->format);
    const bool planar = av_sample_fmt_is_planar(fmt);
    for (int c = 0; c < ch; ++c) {
        for (int i = 0; i < n; ++i) {
            const float v = sample(spec, c, first + i);
            const int at = planar ? i : i * ch + c;
            uint8_t *data = frame->extended_data[planar ? c : 0];
            switch (av_get_packed_sample_fmt(fmt)) {
            case AV_SAMPLE_FMT_FLT: reinterpret_cast<float *>(data)[at] = v; break;
            case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t *>(data)[at] = int16_t(std::lround(v * 32767)); break;
            case AV_SAMPLE_FMT_S32:
                reinterpret_cast<int32_t *>(data)[at] = int32_t(std::lround(double(v) * 2147483647.0));
                break;
            default: break;
            }
        }
    }
}

bool drain(AVCodecContext *cc, AVFormatContext *oc, AVStream *st, AVPacket *pkt)
{
    for (;;) {
        const int r = avcodec_receive_packet(cc, pkt);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return true;
        if (r < 0)
            return false;
        av_packet_rescale_ts(pkt, cc->time_base, st->time_base);
        pkt->stream_index = st->index;
        if (av_interleaved_write_frame(oc, pkt) < 0)
            return false;
    }
}

} // namespace

bool makeSong(const QString &path, const SongSpec &spec, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const AVCodec *codec = avcodec_find_encoder_by_name(spec.encoder.toLatin1().constData());
    if (!codec)
        return fail(QStringLiteral("this FFmpeg has no encoder %1").arg(spec.encoder));
    AVFormatContext *oc = nullptr;
    avformat_alloc_output_context2(&oc, nullptr, spec.muxer.toLatin1().constData(),
                                   QFile::encodeName(path).constData());
    if (!oc)
        return fail(QStringLiteral("no muxer %1").arg(spec.muxer));
    AVStream *st = avformat_new_stream(oc, nullptr);
    AVCodecContext *cc = avcodec_alloc_context3(codec);
    cc->sample_rate = spec.rate;
    av_channel_layout_default(&cc->ch_layout, spec.channels);
    cc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    cc->bit_rate = spec.bitRate;
    cc->time_base = AVRational{1, spec.rate};
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        cc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    bool ok = avcodec_open2(cc, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, cc) >= 0;
    st->time_base = cc->time_base;
    ok = ok && avio_open(&oc->pb, QFile::encodeName(path).constData(), AVIO_FLAG_WRITE) >= 0
         && avformat_write_header(oc, nullptr) >= 0;
    const int frameSize = cc->frame_size > 0 ? cc->frame_size : 1024;
    const qint64 total = std::llround(spec.seconds * spec.rate);
    for (qint64 at = 0; ok && at < total; at += frameSize) {
        frame->nb_samples = int(std::min<qint64>(frameSize, total - at));
        frame->format = cc->sample_fmt;
        frame->sample_rate = spec.rate;
        av_channel_layout_copy(&frame->ch_layout, &cc->ch_layout);
        ok = av_frame_get_buffer(frame, 0) >= 0;
        if (ok) {
            fillFrame(frame, spec, at);
            frame->pts = at;
            ok = avcodec_send_frame(cc, frame) >= 0 && drain(cc, oc, st, pkt);
        }
        av_frame_unref(frame);
    }
    ok = ok && avcodec_send_frame(cc, nullptr) >= 0 && drain(cc, oc, st, pkt) && av_write_trailer(oc) >= 0;
    if (oc->pb)
        avio_closep(&oc->pb);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&cc);
    avformat_free_context(oc);
    return ok || fail(QStringLiteral("writing %1 with %2 failed").arg(spec.muxer, spec.encoder));
}

} // namespace lumetra::test
