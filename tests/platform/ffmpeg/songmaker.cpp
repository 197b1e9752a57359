// SPDX-License-Identifier: GPL-3.0-or-later
#include "songmaker.h"

#include <QFile>

#include <cmath>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace lumetra::test {

namespace {

float sample(const SongSpec &spec, int channel, qint64 i)
{
    // QList::value returns the default for an index past the end, so channels beyond the list take
    // the last pitch: pitches {440} gives 440 Hz on both channels of a stereo song.
    const double f = spec.pitches.value(channel, spec.pitches.last());
    return f > 0 ? float(spec.amplitude * std::sin(2 * M_PI * f * double(i) / spec.rate)) : 0.0f;
}

// Writes samples first to first + nb_samples - 1 of every channel into a frame whose buffer is
// already allocated, in the layout and sample type the encoder chose.
void fillFrame(AVFrame *frame, const SongSpec &spec, qint64 first)
{
    const int n = frame->nb_samples;
    const int ch = spec.channels;
    const auto fmt = AVSampleFormat(frame->format);
    const bool planar = av_sample_fmt_is_planar(fmt);
    for (int c = 0; c < ch; ++c) {
        for (int i = 0; i < n; ++i) {
            const float v = sample(spec, c, first + i);
            // Planar formats keep each channel in a plane of its own at index i. Packed ones
            // interleave the channels in plane 0, so in stereo sample i = 3 of channel c = 1 sits
            // at 3 * 2 + 1 = 7.
            const int at = planar ? i : i * ch + c;
            uint8_t *data = frame->extended_data[planar ? c : 0];
            // A planar type and its packed form hold the same value type, so one switch on the
            // packed form covers both. Any other type is left unwritten.
            switch (av_get_packed_sample_fmt(fmt)) {
            case AV_SAMPLE_FMT_FLT: reinterpret_cast<float *>(data)[at] = v; break;
            // Full scale 1.0 maps to 32767, so the default amplitude 0.5 peaks at lround(16383.5)
            // = 16384.
            case AV_SAMPLE_FMT_S16: reinterpret_cast<int16_t *>(data)[at] = int16_t(std::lround(v * 32767)); break;
            // The product is taken in double because a float cannot hold every 32-bit step.
            case AV_SAMPLE_FMT_S32: reinterpret_cast<int32_t *>(data)[at] = int32_t(std::lround(double(v) * 2147483647.0)); break;
            default: break;
            }
        }
    }
}

// Writes every packet the encoder has ready, moving each timestamp from the encoder's time base to
// the stream's, which the muxer may set differently when it writes the header. EAGAIN (the encoder
// wants more input) and EOF (it is fully flushed) both end a pass with success. It runs after each
// send so the encoder's output does not pile up.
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

// Flushes the encoder into the file and ends it (when all went well so
// far), then frees what writing it took. True when the file is whole.
bool finish(bool ok, AVFormatContext *oc, AVCodecContext *cc, AVStream *st, AVPacket *pkt, AVFrame *frame)
{
    // A null frame puts the encoder into flushing, the drain then takes its last packets, and the
    // trailer completes the container. Short-circuiting skips all of this once anything has
    // failed, but the freeing below runs either way.
    ok = ok && avcodec_send_frame(cc, nullptr) >= 0 && drain(cc, oc, st, pkt) && av_write_trailer(oc) >= 0;
    // pb is set only once avio_open has succeeded, and closing it flushes the file to disk.
    if (oc->pb)
        avio_closep(&oc->pb);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&cc);
    // avformat_free_context also frees the streams, st among them.
    avformat_free_context(oc);
    return ok;
}

} // namespace

// Opens the named encoder and muxer, writes the header, and then feeds the sine frame by frame
// with a drain after each one. encoderMissing is set only when this FFmpeg lacks the encoder, so
// callers can tell a missing encoder from a failed write. For example, 2 s at 44100 Hz is 88200
// samples, which with 1024-sample frames gives 86 full frames and a last frame of 136.
MadeSong makeSong(const QString &path, const SongSpec &spec)
{
    MadeSong made;
    const AVCodec *codec = avcodec_find_encoder_by_name(spec.encoder.toLatin1().constData());
    if (!codec) {
        made.encoderMissing = true;
        made.error = QStringLiteral("this FFmpeg has no encoder %1").arg(spec.encoder);
        return made;
    }
    AVFormatContext *oc = nullptr;
    avformat_alloc_output_context2(&oc, nullptr, spec.muxer.toLatin1().constData(), QFile::encodeName(path).constData());
    // With an unknown muxer name the context stays null and nothing has been allocated yet.
    if (!oc) {
        made.error = QStringLiteral("no muxer %1").arg(spec.muxer);
        return made;
    }
    AVStream *st = avformat_new_stream(oc, nullptr);
    AVCodecContext *cc = avcodec_alloc_context3(codec);
    cc->sample_rate = spec.rate;
    // The default layout for the count: 1 is mono, 2 is stereo.
    av_channel_layout_default(&cc->ch_layout, spec.channels);
    // This takes the encoder's first listed format; encoders that list none get S16. fillFrame
    // writes only float, 16-bit and 32-bit samples.
    cc->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    cc->bit_rate = spec.bitRate;
    // One tick per sample, so a frame's pts is the index of its first sample.
    cc->time_base = AVRational{1, spec.rate};
    // Containers that keep codec setup in the stream header need the encoder to put it in
    // extradata rather than in the packets.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        cc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    // Parameters are copied only after opening, because opening fills in frame_size and extradata.
    bool ok = avcodec_open2(cc, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, cc) >= 0;
    st->time_base = cc->time_base;
    for (auto it = spec.tags.cbegin(); it != spec.tags.cend(); ++it)
        av_dict_set(&oc->metadata, it.key().toUtf8().constData(), it.value().toUtf8().constData(), 0);
    // The file is created only if the encoder opened. After an earlier failure, nothing is made on
    // disk.
    ok = ok && avio_open(&oc->pb, QFile::encodeName(path).constData(), AVIO_FLAG_WRITE) >= 0
         && avformat_write_header(oc, nullptr) >= 0;
    // Encoders that take any length report frame_size 0 (as PCM does) and get 1024-sample frames
    // here. frameSize tells the caller which length was used.
    made.frameSize = cc->frame_size > 0 ? cc->frame_size : 1024;
    const qint64 total = std::llround(spec.seconds * spec.rate);
    for (qint64 at = 0; ok && at < total; at += made.frameSize) {
        // Only the last frame can be short.
        frame->nb_samples = int(std::min<qint64>(made.frameSize, total - at));
        frame->format = cc->sample_fmt;
        frame->sample_rate = spec.rate;
        av_channel_layout_copy(&frame->ch_layout, &cc->ch_layout);
        // A fresh buffer is needed each round because av_frame_unref below releases it. Format,
        // rate and layout must be set before allocating.
        ok = av_frame_get_buffer(frame, 0) >= 0;
        if (ok) {
            fillFrame(frame, spec, at);
            frame->pts = at;
            ok = avcodec_send_frame(cc, frame) >= 0 && drain(cc, oc, st, pkt);
        }
        av_frame_unref(frame);
    }
    // finish runs even after a failure, so that everything allocated is freed.
    ok = finish(ok, oc, cc, st, pkt, frame);
    made.ok = ok;
    if (!ok)
        made.error = QStringLiteral("writing %1 with %2 failed").arg(spec.muxer, spec.encoder);
    return made;
}

// Writes ten flat frames of 64x48 MPEG-4 at 25 fps, which is 0.4 s, into MP4 with no audio stream.
// Returns whether the file is complete.
bool makeSilentVideo(const QString &path)
{
    const AVCodec *codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVFormatContext *oc = nullptr;
    avformat_alloc_output_context2(&oc, nullptr, "mp4", QFile::encodeName(path).constData());
    if (!codec || !oc)
        return false;
    AVStream *st = avformat_new_stream(oc, nullptr);
    AVCodecContext *cc = avcodec_alloc_context3(codec);
    cc->width = 64;
    cc->height = 48;
    cc->pix_fmt = AV_PIX_FMT_YUV420P;
    cc->time_base = AVRational{1, 25};
    if (oc->oformat->flags & AVFMT_GLOBALHEADER)
        cc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    bool ok = avcodec_open2(cc, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, cc) >= 0;
    st->time_base = cc->time_base;
    ok = ok && avio_open(&oc->pb, QFile::encodeName(path).constData(), AVIO_FLAG_WRITE) >= 0
         && avformat_write_header(oc, nullptr) >= 0;
    for (int i = 0; ok && i < 10; ++i) {
        frame->format = cc->pix_fmt;
        frame->width = cc->width;
        frame->height = cc->height;
        // av_frame_make_writable makes sure the planes may be written before memset.
        ok = av_frame_get_buffer(frame, 0) >= 0 && av_frame_make_writable(frame) >= 0;
        for (int p = 0; ok && p < 3; ++p)
            memset(frame->data[p], 100 + 10 * i, size_t(frame->linesize[p]) * (p ? cc->height / 2 : cc->height));
        frame->pts = i;
        ok = ok && avcodec_send_frame(cc, frame) >= 0 && drain(cc, oc, st, pkt);
        av_frame_unref(frame);
    }
    return finish(ok, oc, cc, st, pkt, frame);
}

// Any kind not listed returns the defaults, which are WAV with pcm_s16le. "ipod" is FFmpeg's muxer
// for .m4a.
SongSpec kindSpec(const QString &kind)
{
    SongSpec s;
    if (kind == "mp3") {
        s.muxer = "mp3";
        s.encoder = "libmp3lame";
    } else if (kind == "m4a") {
        s.muxer = "ipod";
        s.encoder = "aac";
    } else if (kind == "ogg") {
        s.muxer = "ogg";
        s.encoder = "libvorbis";
    } else if (kind == "opus") {
        s.muxer = "opus";
        s.encoder = "libopus";
        // libopus accepts only a few rates, and 44100 is not one of them.
        s.rate = 48000;
    } else if (kind == "flac") {
        s.muxer = "flac";
        s.encoder = "flac";
    } else if (kind == "wav") {
        s.muxer = "wav";
        s.encoder = "pcm_s16le";
    }
    return s;
}

} // namespace lumetra::test
