// SPDX-License-Identifier: GPL-3.0-or-later
#include "videoprobe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <QFile>
#include <QStringList>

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

// Returns the last frame, in list order, whose time is at or before seconds, with 1e-6 of slack
// for rounding. It returns null if every frame is later. For example, with frames at 0, 1/30 and
// 2/30, asking for 0.05 gives the frame at 1/30.
const ProbedFrame *ProbedVideo::frameAt(double seconds) const
{
    const ProbedFrame *found = nullptr;
    for (const ProbedFrame &f : frames) {
        if (f.time <= seconds + 1e-6)
            found = &f;
    }
    return found;
}

// Returns the largest pts + duration over the recorded video packets, or 0 when there are none.
double ProbedVideo::videoEnd() const
{
    double end = 0;
    for (const ProbedPacket &p : videoPackets)
        end = std::max(end, p.time + p.duration);
    return end;
}

// Returns the RMS of both channels over the samples from from × rate up to to × rate. Bounds are
// clamped to the decoded length, and an empty range gives 0. For example, at 8000 Hz, 0.1 to 0.2 s
// covers samples 800 to 1599, and a constant 0.25 there gives 0.25.
double ProbedVideo::loudness(double from, double to) const
{
    const size_t a = size_t(std::max(0.0, from * sampleRate));
    const size_t b = std::min(left.size(), size_t(std::max(0.0, to * sampleRate)));
    if (b <= a)
        return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += double(left[i]) * left[i] + double(right[i]) * right[i];
    // The divisor is 2 × (b − a) because the squares of both channels are summed.
    return std::sqrt(sum / double(2 * (b - a)));
}

// Returns the largest absolute sample in either channel within the range, or 0 when the range is
// empty.
double ProbedVideo::peak(double from, double to) const
{
    const size_t a = size_t(std::max(0.0, from * sampleRate));
    const size_t b = std::min(left.size(), size_t(std::max(0.0, to * sampleRate)));
    double most = 0;
    for (size_t i = a; i < b; ++i)
        most = std::max({most, double(std::fabs(left[i])), double(std::fabs(right[i]))});
    return most;
}

// Estimates frequency from the left channel alone. It counts rises from below −0.1 to above 0.1, a
// hysteresis that ignores noise near zero. Then it divides the rises − 1 full cycles by the
// samples between the first and last rise. For example, at 48000 Hz, 10 rises spanning 982 samples
// give 9 × 48000 / 982 ≈ 440 Hz. Fewer than two rises give 0.
double ProbedVideo::pitch(double from, double to) const
{
    const size_t a = size_t(std::max(0.0, from * sampleRate));
    const size_t b = std::min(left.size(), size_t(std::max(0.0, to * sampleRate)));
    int rises = 0;
    size_t first = 0, last = 0;
    bool low = false;
    for (size_t i = a; i < b; ++i) {
        if (left[i] < -0.1f) {
            low = true;
        } else if (low && left[i] > 0.1f) {
            low = false;
            if (rises++ == 0)
                first = i;
            last = i;
        }
    }
    return rises > 1 ? double(rises - 1) * sampleRate / double(last - first) : 0.0;
}

// Opens the container and reads every packet, recording the time and duration of each packet on
// the first video stream. When pictures is set, it decodes video into RGB32 frames; when sound is
// set, it decodes audio into the left and right float arrays. ok is set only after every packet
// has been read and both decoders drained.
ProbedVideo probeVideo(const QString &path, bool pictures, bool sound)
{
    ProbedVideo v;
    AVFormatContext *fc = nullptr;
    if (avformat_open_input(&fc, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) {
        v.error = QStringLiteral("cannot open");
        return v;
    }
    // The closer releases the input on every early return below.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext *)> closer(
        fc, [](AVFormatContext *c) { avformat_close_input(&c); });
    if (avformat_find_stream_info(fc, nullptr) < 0) {
        v.error = QStringLiteral("no stream info");
        return v;
    }
    v.container = QString::fromLatin1(fc->iformat->name);
    // fc->duration is in AV_TIME_BASE units; an unknown or non-positive duration becomes 0.
    v.duration = fc->duration > 0 ? double(fc->duration) / AV_TIME_BASE : 0;
    Decoder video, audio;
    int videoIndex = -1;
    for (unsigned i = 0; i < fc->nb_streams; ++i) {
        const AVCodecParameters *par = fc->streams[i]->codecpar;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO && videoIndex < 0) {
            videoIndex = int(i);
            v.videoCodec = QString::fromLatin1(avcodec_get_name(par->codec_id));
            v.size = QSize(par->width, par->height);
            // With pictures off, codec and size still come from the stream parameters and no
            // decoder is opened.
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
    // Drains every frame the decoder has ready. avcodec_receive_frame returns a negative code when
    // it needs more input or has finished, which ends the loop.
    const auto take = [&](Decoder &d) {
        while (avcodec_receive_frame(d.ctx, frame) >= 0) {
            const AVRational tb = fc->streams[d.stream]->time_base;
            // A frame without a timestamp counts as time 0.
            const double t = frame->best_effort_timestamp == AV_NOPTS_VALUE
                                 ? 0 : double(frame->best_effort_timestamp) * av_q2d(tb);
            if (&d == &video) {
                QImage img(frame->width, frame->height, QImage::Format_RGB32);
                // The cached context is reused while frame size and format stay the same. Output
                // keeps the frame's size and changes only the pixel format.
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
                // Samples are placed by timestamp, and the arrays grow to fit; gaps stay zero. For
                // example, a 1024-sample frame at 0.5 s and 48000 Hz fills indices 24000 to 25023.
                const size_t at = size_t(std::max(0.0, std::round(t * v.sampleRate)));
                if (v.left.size() < at + size_t(n)) {
                    v.left.resize(at + size_t(n));
                    v.right.resize(at + size_t(n));
                }
                const bool planar = frame->format == AV_SAMPLE_FMT_FLTP;
                const float *l = reinterpret_cast<const float *>(frame->data[0]);
                // Packed float interleaves L R L R, so right starts one float after left and both
                // advance by 2.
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
    // Packet times for the first video stream are recorded whether or not its pictures are
    // decoded.
    while (av_read_frame(fc, packet) >= 0) {
        if (packet->stream_index == videoIndex) {
            const double tb = av_q2d(fc->streams[videoIndex]->time_base);
            v.videoPackets.append({packet->pts == AV_NOPTS_VALUE ? 0 : double(packet->pts) * tb,
                                   double(packet->duration) * tb});
        }
        // A packet goes to a decoder only if that decoder's context was opened for its stream;
        // packets from other streams are dropped.
        Decoder *d = packet->stream_index == video.stream && video.ctx ? &video
                     : packet->stream_index == audio.stream && audio.ctx ? &audio : nullptr;
        if (d && avcodec_send_packet(d->ctx, packet) >= 0)
            take(*d);
        av_packet_unref(packet);
    }
    for (Decoder *d : {&video, &audio}) {
        if (d->ctx) {
            // A null packet puts the decoder into draining mode so it releases frames it still
            // holds. Without this step the last frames would be missing.
            avcodec_send_packet(d->ctx, nullptr);
            take(*d);
        }
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&packet);
    // The copy above reads samples as float, so any other sample format makes the probe fail.
    if (audio.ctx && audio.ctx->sample_fmt != AV_SAMPLE_FMT_FLTP && audio.ctx->sample_fmt != AV_SAMPLE_FMT_FLT) {
        v.error = QStringLiteral("unexpected sample format");
        return v;
    }
    v.ok = true;
    return v;
}

// Walks the file's top-level boxes, each of which starts with a 4-byte big-endian size and a
// 4-byte type, and returns the types in file order. For example, an ftyp box of size 32 at offset
// 0 puts the next box at 32.
QStringList mp4TopLevelBoxes(const QString &path)
{
    QStringList boxes;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return boxes;
    const qint64 end = f.size();
    qint64 at = 0;
    while (at + 8 <= end) {
        f.seek(at);
        // Sixteen bytes are read so that an optional 64-bit size can be picked up.
        const QByteArray head = f.read(16);
        if (head.size() < 8)
            break;
        const auto u32 = [&head](int i) {
            return quint64(quint8(head[i])) << 24 | quint64(quint8(head[i + 1])) << 16
                   | quint64(quint8(head[i + 2])) << 8 | quint64(quint8(head[i + 3]));
        };
        quint64 size = u32(0);
        boxes.append(QString::fromLatin1(head.mid(4, 4)));
        // A size of 1 means the real size is in bytes 8–15, which needs the full 16-byte header.
        // If fewer bytes were read, the size stays 1 and the check below stops the walk.
        if (size == 1 && head.size() == 16)
            size = u32(8) << 32 | u32(12); // a 64-bit size follows the type
        else if (size == 0)
            size = quint64(end - at); // to the end of the file
        // A size below 8 would not move past the header, so the walk stops instead of looping on
        // the same offset.
        if (size < 8)
            break;
        at += qint64(size);
    }
    return boxes;
}

namespace {

// Reads the bits of a NAL unit's payload (emulation prevention bytes
// already removed), with the exponential-Golomb codes of H.264.
class BitReader {
public:
    explicit BitReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    bool ok() const { return m_ok; }
    // Reads bits most significant first. Running past the end clears m_ok and returns 0.
    quint32 bits(int n)
    {
        quint32 v = 0;
        for (int i = 0; i < n; ++i) {
            const qint64 byte = m_at >> 3;
            if (byte >= m_bytes.size()) {
                m_ok = false;
                return 0;
            }
            v = v << 1 | ((quint8(m_bytes[byte]) >> (7 - (m_at & 7))) & 1);
            ++m_at;
        }
        return v;
    }
    bool flag() { return bits(1) != 0; }
    // Counts leading zeros (the loop also consumes the terminating 1), then reads that many bits
    // as value = 2^zeros − 1 + bits. For example, 00101 has two zeros, then "01" = 1, giving 3 + 1
    // = 4.
    quint32 ue()
    {
        int zeros = 0;
        while (m_ok && bits(1) == 0 && zeros < 32)
            ++zeros;
        return zeros ? ((1u << zeros) - 1 + bits(zeros)) : 0;
    }
    qint32 se()
    {
        const quint32 k = ue();
        // Maps unsigned codes to signed values as 1→1, 2→−1, 3→2, 4→−2.
        return k & 1 ? qint32((k + 1) / 2) : -qint32(k / 2);
    }

private:
    QByteArray m_bytes;
    qint64 m_at = 0;
    bool m_ok = true;
};

// Parses a scaling list only to skip its bits. A delta is read while next is nonzero; once next
// becomes 0, the remaining entries repeat last and read nothing.
void skipScalingList(BitReader &r, int size)
{
    int last = 8, next = 8;
    for (int j = 0; j < size; ++j) {
        if (next != 0)
            next = (last + r.se() + 256) % 256;
        last = next == 0 ? last : next;
    }
}

// Parses a sequence parameter set field by field, in the order the H.264 syntax defines, as far as
// the VUI timing info. Most values are read only to advance the reader. ok reports whether the
// reader stayed within the bytes.
H264Timing readSps(const QByteArray &nal)
{
    H264Timing t;
    QByteArray rbsp;
    int zeros = 0;
    for (qsizetype i = 1; i < nal.size(); ++i) { // after the NAL header
        const char c = nal[i];
        // Drops an emulation prevention byte, a 3 following two zeros; for example, 00 00 03 01
        // becomes 00 00 01.
        if (zeros >= 2 && c == 3) {
            zeros = 0;
            continue;
        }
        zeros = c == 0 ? zeros + 1 : 0;
        rbsp.append(c);
    }
    BitReader r(rbsp);
    const quint32 profile = r.bits(8);
    r.bits(16); // constraint flags, level
    r.ue();     // seq_parameter_set_id
    static const QList<quint32> high{100, 110, 122, 244, 44, 83, 86, 118, 128, 138, 139, 134, 135};
    // For profiles in this list, the parameter set carries chroma format, bit depths and optional
    // scaling matrices before log2_max_frame_num. A chroma format of 3 adds a separate-plane flag
    // and uses 12 lists instead of 8.
    if (high.contains(profile)) {
        const quint32 chroma = r.ue();
        if (chroma == 3)
            r.flag();
        // These are the luma and chroma bit depths, then the transform-bypass flag.
        r.ue();
        r.ue();
        r.flag();
        if (r.flag()) {
            for (int i = 0; i < (chroma == 3 ? 12 : 8); ++i) {
                if (r.flag())
                    skipScalingList(r, i < 6 ? 16 : 64);
            }
        }
    }
    r.ue(); // log2_max_frame_num_minus4
    const quint32 pocType = r.ue();
    // POC type 0 adds one ue field, type 1 adds a flag, two offsets and a counted list of offsets,
    // and type 2 adds nothing.
    if (pocType == 0) {
        r.ue();
    } else if (pocType == 1) {
        r.flag();
        r.se();
        r.se();
        const quint32 cycle = r.ue();
        // r.ok() ends the loop early if a truncated set yields a huge cycle count.
        for (quint32 i = 0; i < cycle && r.ok(); ++i)
            r.se();
    }
    r.ue();   // max_num_ref_frames
    r.flag(); // gaps_in_frame_num_value_allowed_flag
    r.ue();   // pic_width_in_mbs_minus1
    r.ue();   // pic_height_in_map_units_minus1
    // This is frame_mbs_only_flag; mb_adaptive_frame_field_flag is present only when it is 0.
    if (!r.flag())
        r.flag(); // mb_adaptive_frame_field_flag
    r.flag();     // direct_8x8_inference_flag
    // This is the frame cropping flag, followed by four crop offsets.
    if (r.flag()) {
        for (int i = 0; i < 4; ++i)
            r.ue();
    }
    if (r.flag()) { // vui_parameters_present_flag
        // An aspect ratio indicator of 255 is followed by an explicit 16-bit width and 16-bit
        // height.
        if (r.flag() && r.bits(8) == 255)
            r.bits(32); // sar
        // When overscan info is present, one more flag follows.
        if (r.flag())
            r.flag();
        // The video signal type holds a 3-bit format and a range flag (4 bits), then optional 24
        // bits of colour description.
        if (r.flag()) {
            r.bits(4);
            if (r.flag())
                r.bits(24);
        }
        // When chroma location info is present, two ue fields follow.
        if (r.flag()) {
            r.ue();
            r.ue();
        }
        t.present = r.flag();
        if (t.present) {
            t.unitsInTick = r.bits(32);
            t.timeScale = r.bits(32);
            t.fixedRate = r.flag();
        }
    }
    t.ok = r.ok();
    return t;
}

} // namespace

// Opens the file without probing streams and takes the first H.264 stream whose extradata is an
// avcC record, marked by a first byte of 1. Its first parameter set is parsed. A default
// H264Timing is returned if there is no such stream or the record is too short.
H264Timing h264Timing(const QString &path)
{
    H264Timing t;
    AVFormatContext *fc = nullptr;
    if (avformat_open_input(&fc, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return t;
    for (unsigned i = 0; i < fc->nb_streams; ++i) {
        const AVCodecParameters *par = fc->streams[i]->codecpar;
        if (par->codec_id != AV_CODEC_ID_H264 || par->extradata_size < 8 || par->extradata[0] != 1)
            continue;
        // avcC: version, profile, compatibility, level, length size, then
        // the count of sequence parameter sets and the first one's length.
        const uint8_t *x = par->extradata;
        const int count = x[5] & 0x1f;
        // The first set's length is big-endian and the set starts at byte 8. For example, a length
        // of 25 needs at least 33 bytes of extradata.
        const int length = x[6] << 8 | x[7];
        if (count >= 1 && 8 + length <= par->extradata_size)
            t = readSps(QByteArray(reinterpret_cast<const char *>(x + 8), length));
        // Only the first H.264 stream is considered, even if its record failed the length check.
        break;
    }
    avformat_close_input(&fc);
    return t;
}

// Computes PSNR over the red, green and blue of every pixel as 10 × log10(255² / MSE). For
// example, every channel off by 5 gives an MSE of 25 and about 34.15 dB. Images of different
// sizes, or a null image, give 0; identical images give infinity.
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
