// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ffmpeg/ffmpegsongdecoder.h"

#include "platform/ffmpeg/ffmpeglog.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace lumetra {

namespace {

constexpr int IoBufferBytes = 64 * 1024;
// A run of packets the demuxer cannot read that ends the song: a damaged
// stretch is skipped, a file that is nothing but damage is not read forever.
constexpr int MaxUnreadablePacketsInARow = 200;

int readDevice(void *opaque, uint8_t *buf, int size)
{
    auto *dev = static_cast<QIODevice *>(opaque);
    const qint64 n = dev->read(reinterpret_cast<char *>(buf), size);
    if (n < 0)
        return AVERROR(EIO);
    if (n == 0)
        return AVERROR_EOF;
    return int(n);
}

int64_t seekDevice(void *opaque, int64_t offset, int whence)
{
    auto *dev = static_cast<QIODevice *>(opaque);
    if (whence & AVSEEK_SIZE)
        return dev->size();
    whence &= ~AVSEEK_FORCE;
    qint64 pos = offset;
    if (whence == SEEK_CUR)
        pos = dev->pos() + offset;
    else if (whence == SEEK_END)
        pos = dev->size() + offset;
    else if (whence != SEEK_SET)
        return -1;
    if (pos < 0 || !dev->seek(pos))
        return -1;
    return pos;
}

QString tag(const AVFormatContext *fmt, const AVStream *st, const char *key)
{
    // Containers keep tags on the file (ID3, MP4) or on the stream (Ogg).
    for (AVDictionary *dict : {fmt->metadata, st ? st->metadata : nullptr}) {
        if (const AVDictionaryEntry *e = av_dict_get(dict, key, nullptr, 0); e && e->value && *e->value)
            return QString::fromUtf8(e->value).trimmed();
    }
    return {};
}

// The extension of the song kind that a container and codec make; empty for
// sound that is no song Lumetra plays.
QString songKind(const char *formatName, AVCodecID codec)
{
    const QByteArray name(formatName ? formatName : "");
    const QList<QByteArray> names = name.split(',');
    if (names.contains("mp3") && codec == AV_CODEC_ID_MP3)
        return QStringLiteral("mp3");
    if (names.contains("mp4") || names.contains("m4a") || names.contains("mov")) {
        if (codec == AV_CODEC_ID_AAC || codec == AV_CODEC_ID_ALAC || codec == AV_CODEC_ID_MP3
            || codec == AV_CODEC_ID_NONE) // encrypted: told apart later
            return QStringLiteral("m4a");
        return {};
    }
    if (names.contains("aac") && codec == AV_CODEC_ID_AAC)
        return QStringLiteral("aac");
    if (names.contains("ogg")) {
        if (codec == AV_CODEC_ID_OPUS)
            return QStringLiteral("opus");
        if (codec == AV_CODEC_ID_VORBIS || codec == AV_CODEC_ID_FLAC)
            return QStringLiteral("ogg");
        return {};
    }
    if (names.contains("flac") && codec == AV_CODEC_ID_FLAC)
        return QStringLiteral("flac");
    if (names.contains("wav"))
        return QStringLiteral("wav");
    return {};
}

bool isEncrypted(const AVStream *st)
{
    size_t size = 0;
    if (av_stream_get_side_data(st, AV_PKT_DATA_ENCRYPTION_INIT_INFO, &size))
        return true;
    // Sound the container marks as encrypted whose original codec it does
    // not tell ("drms": protected iTunes songs; "enca"/"encv": encrypted MP4).
    const uint32_t tag = st->codecpar->codec_tag;
    return st->codecpar->codec_id == AV_CODEC_ID_NONE
        && (tag == MKTAG('d', 'r', 'm', 's') || tag == MKTAG('e', 'n', 'c', 'a') || tag == MKTAG('d', 'r', 'm', 'i'));
}

} // namespace

struct FfmpegSongDecoder::Private {
    FilePart part;
    int outputRate = 48000;
    std::unique_ptr<QIODevice> dev;
    AVIOContext *io = nullptr;
    AVFormatContext *fmt = nullptr;
    AVCodecContext *codec = nullptr;
    SwrContext *swr = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *frame = nullptr;
    int stream = -1;
    SongInfo info;
    SongRefusal refusal = SongRefusal::None;
    // Converted sound, interleaved stereo, not yet given out.
    std::vector<float> pending;
    size_t pendingFrames = 0;
    size_t pendingPos = 0;
    // The input the resampler is set up for.
    AVChannelLayout swrLayout{};
    int swrRate = 0;
    int swrFormat = -1;
    bool demuxDone = false;
    bool drainSent = false;
    bool finished = true; // no more sound will come from the song
    int unreadableInARow = 0;
    int decodeErrors = 0;
    qint64 decodedSamples = 0; // at the song's rate

    ~Private() { release(); }

    void release()
    {
        swr_free(&swr);
        av_channel_layout_uninit(&swrLayout);
        swrRate = 0;
        swrFormat = -1;
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        av_packet_free(&packet);
        av_frame_free(&frame);
        dev.reset();
        stream = -1;
        pending.clear();
        pendingFrames = pendingPos = 0;
        demuxDone = drainSent = false;
        finished = true;
        unreadableInARow = decodeErrors = 0;
        decodedSamples = 0;
    }

    bool refuse(SongRefusal why, QString *error)
    {
        release();
        info = {};
        refusal = why;
        if (error)
            *error = SongDecoder::refusalText(why, QFileInfo(part.path).fileName());
        return false;
    }

    bool openPart(QString *error)
    {
        release();
        info = {};
        refusal = SongRefusal::None;
        dev = openFilePart(part);
        if (!dev || !dev->isOpen())
            return refuse(SongRefusal::Unreadable, error);
        const qint64 size = dev->size();
        if (size > MaxSongBytes)
            return refuse(SongRefusal::TooLarge, error);
        if (size == 0)
            return refuse(SongRefusal::NotSound, error);

        auto *buffer = static_cast<unsigned char *>(av_malloc(IoBufferBytes));
        io = buffer ? avio_alloc_context(buffer, IoBufferBytes, 0, dev.get(), readDevice, nullptr, seekDevice) : nullptr;
        if (!io) {
            av_free(buffer);
            return refuse(SongRefusal::Unreadable, error);
        }
        fmt = avformat_alloc_context();
        if (!fmt)
            return refuse(SongRefusal::Unreadable, error);
        fmt->pb = io;
        fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
        // No name is given: the probe judges the contents alone. A file the
        // probe knows well that then does not open (an MP4 cut before its
        // index) is damaged; one it hardly knows is no sound file.
        const AVInputFormat *kindOfFile = nullptr;
        const int score = av_probe_input_buffer2(io, &kindOfFile, "", nullptr, 0, 0);
        if (score < 0 || !kindOfFile) {
            avformat_free_context(fmt);
            fmt = nullptr;
            return refuse(SongRefusal::NotSound, error);
        }
        if (avformat_open_input(&fmt, "", kindOfFile, nullptr) < 0) {
            fmt = nullptr; // freed by the failed open
            return refuse(score >= AVPROBE_SCORE_MAX / 4 ? SongRefusal::Damaged : SongRefusal::NotSound, error);
        }
        const bool streamInfo = avformat_find_stream_info(fmt, nullptr) >= 0;

        bool hasVideo = false;
        for (unsigned i = 0; i < fmt->nb_streams; ++i) {
            const AVMediaType type = fmt->streams[i]->codecpar->codec_type;
            if (type == AVMEDIA_TYPE_AUDIO && stream < 0)
                stream = int(i);
            else if (type == AVMEDIA_TYPE_VIDEO)
                hasVideo = true;
        }
        if (stream < 0)
            return refuse(hasVideo ? SongRefusal::NoAudio : SongRefusal::NotSound, error);
        AVStream *st = fmt->streams[stream];
        if (isEncrypted(st))
            return refuse(SongRefusal::Protected, error);
        info.kind = songKind(fmt->iformat->name, st->codecpar->codec_id);
        if (info.kind.isEmpty())
            return refuse(SongRefusal::OtherKind, error);
        if (!streamInfo)
            return refuse(SongRefusal::Damaged, error);

        if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
            info.seconds = st->duration * av_q2d(st->time_base);
        else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
            info.seconds = double(fmt->duration) / AV_TIME_BASE;
        if (info.seconds > MaxSongSeconds)
            return refuse(SongRefusal::TooLong, error);
        info.sampleRate = st->codecpar->sample_rate;
        info.channels = st->codecpar->ch_layout.nb_channels;
        info.title = tag(fmt, st, "title");
        info.artist = tag(fmt, st, "artist");
        info.replayGainTrackGain = tag(fmt, st, "REPLAYGAIN_TRACK_GAIN");
        info.replayGainTrackPeak = tag(fmt, st, "REPLAYGAIN_TRACK_PEAK");
        info.replayGainReference = tag(fmt, st, "REPLAYGAIN_REFERENCE_LOUDNESS");
        info.r128TrackGain = tag(fmt, st, "R128_TRACK_GAIN");

        const AVCodec *decoder = avcodec_find_decoder(st->codecpar->codec_id);
        codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (!codec || avcodec_parameters_to_context(codec, st->codecpar) < 0)
            return refuse(SongRefusal::Damaged, error);
        codec->pkt_timebase = st->time_base;
        if (avcodec_open2(codec, decoder, nullptr) < 0)
            return refuse(SongRefusal::Damaged, error);
        // Other streams (cover pictures) are not even read.
        for (unsigned i = 0; i < fmt->nb_streams; ++i)
            fmt->streams[i]->discard = int(i) == stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (!packet || !frame)
            return refuse(SongRefusal::Unreadable, error);
        finished = false;
        return true;
    }

    bool setUpResampler()
    {
        AVChannelLayout in{};
        if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || frame->ch_layout.nb_channels <= 0)
            av_channel_layout_default(&in, std::max(1, frame->ch_layout.nb_channels));
        else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0)
            return false;
        if (swr && swrRate == frame->sample_rate && swrFormat == frame->format
            && av_channel_layout_compare(&in, &swrLayout) == 0) {
            av_channel_layout_uninit(&in);
            return true;
        }
        // The song changes its form midway (chained streams): what the old
        // set-up still holds is played first.
        if (swr)
            flushResampler();
        swr_free(&swr);
        av_channel_layout_uninit(&swrLayout);
        swrLayout = in;
        swrRate = frame->sample_rate;
        swrFormat = frame->format;
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_FLT, outputRate, &swrLayout,
                                AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0)
            return false;
        if (swrLayout.nb_channels == 1) {
            // Mono plays at full level on both sides, as players do, not at
            // the -3 dB of a centre speaker mixed into two.
            const double matrix[2] = {1.0, 1.0};
            swr_set_matrix(swr, matrix, 1);
        }
        if (swr_init(swr) < 0) {
            swr_free(&swr);
            return false;
        }
        return true;
    }

    void appendConverted(const uint8_t **in, int inSamples)
    {
        const int room = swr_get_out_samples(swr, inSamples);
        if (room <= 0)
            return;
        pending.resize((pendingFrames + size_t(room)) * 2);
        uint8_t *out = reinterpret_cast<uint8_t *>(pending.data() + pendingFrames * 2);
        const int got = swr_convert(swr, &out, room, in, inSamples);
        if (got > 0)
            pendingFrames += size_t(got);
        pending.resize(pendingFrames * 2);
    }

    void flushResampler()
    {
        if (swr)
            appendConverted(nullptr, 0);
    }

    // Decodes until there is converted sound to give, or the song is over
    // (false).
    bool produce()
    {
        pending.clear();
        pendingFrames = pendingPos = 0;
        while (!finished) {
            const int r = avcodec_receive_frame(codec, frame);
            if (r == 0) {
                decodedSamples += frame->nb_samples;
                if (frame->nb_samples > 0 && setUpResampler())
                    appendConverted(const_cast<const uint8_t **>(frame->extended_data), frame->nb_samples);
                else
                    ++decodeErrors;
                av_frame_unref(frame);
                if (pendingFrames > 0)
                    return true;
                continue;
            }
            if (r == AVERROR_EOF) {
                flushResampler();
                finished = true;
                break;
            }
            if (r != AVERROR(EAGAIN)) {
                // A frame that does not decode is skipped.
                ++decodeErrors;
                continue;
            }
            if (demuxDone) {
                if (drainSent) { // the decoder wants more yet has had the end
                    flushResampler();
                    finished = true;
                    break;
                }
                avcodec_send_packet(codec, nullptr);
                drainSent = true;
                continue;
            }
            const int read = av_read_frame(fmt, packet);
            if (read < 0) {
                // A damaged stretch is passed over; the file's end, an error
                // of reading or too much damage end the song where it is.
                if (read == AVERROR(EAGAIN) || (read != AVERROR_EOF && ++unreadableInARow < MaxUnreadablePacketsInARow
                                                && !avio_feof(fmt->pb)))
                    continue;
                demuxDone = true;
                continue;
            }
            unreadableInARow = 0;
            if (packet->stream_index == stream && avcodec_send_packet(codec, packet) < 0)
                ++decodeErrors; // a packet the decoder refuses is skipped
            av_packet_unref(packet);
        }
        return pendingFrames > 0;
    }
};

FfmpegSongDecoder::FfmpegSongDecoder() : d(std::make_unique<Private>()) {}

FfmpegSongDecoder::~FfmpegSongDecoder() = default;

bool FfmpegSongDecoder::open(const FilePart &part, int outputRate, QString *error)
{
    routeFfmpegLogs();
    d->part = part;
    d->outputRate = outputRate > 0 ? outputRate : 48000;
    return d->openPart(error);
}

SongRefusal FfmpegSongDecoder::refusal() const
{
    return d->refusal;
}

SongInfo FfmpegSongDecoder::info() const
{
    return d->info;
}

bool FfmpegSongDecoder::check(QString *error)
{
    if (!d->codec) {
        if (error)
            *error = refusalText(d->refusal == SongRefusal::None ? SongRefusal::Unreadable : d->refusal,
                                 QFileInfo(d->part.path).fileName());
        return false;
    }
    const qint64 second = std::max(1, d->codec->sample_rate > 0 ? d->codec->sample_rate : d->info.sampleRate);
    while (d->decodedSamples < second && d->produce()) {
    }
    const bool decoded = d->decodedSamples > 0;
    if (!decoded)
        return d->refuse(SongRefusal::Damaged, error);
    // Back to the beginning, exactly as a fresh open starts.
    return d->openPart(error);
}

void FfmpegSongDecoder::render(float *left, float *right, int frames)
{
    int done = 0;
    while (done < frames) {
        if (d->pendingPos < d->pendingFrames) {
            const int n = int(std::min<size_t>(size_t(frames - done), d->pendingFrames - d->pendingPos));
            const float *src = d->pending.data() + d->pendingPos * 2;
            for (int i = 0; i < n; ++i) {
                left[done + i] = src[2 * i];
                right[done + i] = src[2 * i + 1];
            }
            done += n;
            d->pendingPos += size_t(n);
            continue;
        }
        if (!d->codec || !d->produce())
            break;
    }
    std::fill(left + done, left + frames, 0.0f);
    std::fill(right + done, right + frames, 0.0f);
    // Looks ahead so that ended() is true as soon as the last sound is out.
    if (d->codec && d->pendingPos >= d->pendingFrames)
        d->produce();
}

bool FfmpegSongDecoder::ended() const
{
    return d->pendingPos >= d->pendingFrames && d->finished;
}

void FfmpegSongDecoder::close()
{
    d->release();
    d->info = {};
    d->refusal = SongRefusal::None;
}

} // namespace lumetra
