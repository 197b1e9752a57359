// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/loudness.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace lumetra {

namespace {

// Below this an EBU R128 measurement gates everything out: silence.
constexpr double AbsoluteGateLufs = -70.0;

// A decimal number with an optional sign, a point or (as some taggers write
// it) a comma, and an optional unit after it; the number and the unit.
std::optional<std::pair<double, QString>> numberAndUnit(const QString &tag)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*([+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+))\\s*([A-Za-z]*)\\s*$"));
    const QRegularExpressionMatch m = re.match(tag);
    if (!m.hasMatch())
        return std::nullopt;
    QString number = m.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return std::make_pair(value, m.captured(2).toLower());
}

} // namespace

TrackLoudness TrackLoudness::measured(double lufs, std::optional<double> peak)
{
    return TrackLoudness{lufs, peak};
}

TrackLoudness TrackLoudness::replayGain(double gainDb, std::optional<double> peak, double referenceLufs)
{
    // The gain is what brings the track to the reference.
    return TrackLoudness{referenceLufs - gainDb, peak};
}

TrackLoudness TrackLoudness::opusTrackGain(double gainDb)
{
    return TrackLoudness{OpusR128ReferenceLufs - gainDb, std::nullopt};
}

double loudnessGainDb(const TrackLoudness &track)
{
    if (!std::isfinite(track.lufs) || track.lufs < AbsoluteGateLufs)
        return 0;
    double gain = std::clamp(LoudnessTargetLufs - track.lufs, -MaxLoudnessCutDb, MaxLoudnessBoostDb);
    if (gain > 0 && track.peak && std::isfinite(*track.peak) && *track.peak > 0) {
        const double room = LoudnessPeakCeilingDbfs - 20 * std::log10(*track.peak);
        gain = std::min(gain, std::max(0.0, room));
    }
    return gain;
}

double loudnessGainFactor(const TrackLoudness &track)
{
    return std::pow(10.0, loudnessGainDb(track) / 20);
}

std::optional<double> parseReplayGainDb(const QString &tag)
{
    const auto v = numberAndUnit(tag);
    if (!v || !(v->second.isEmpty() || v->second == QLatin1String("db")))
        return std::nullopt;
    return v->first;
}

std::optional<double> parseReplayGainPeak(const QString &tag)
{
    const auto v = numberAndUnit(tag);
    if (!v || !v->second.isEmpty() || v->first < 0)
        return std::nullopt;
    return v->first;
}

std::optional<double> parseReplayGainReferenceLufs(const QString &tag)
{
    const auto v = numberAndUnit(tag);
    if (!v)
        return std::nullopt;
    const QString &unit = v->second;
    // ReplayGain 1.0 named its reference as a sound pressure, 89 dB, which
    // ReplayGain 2.0 set equal to -18 LUFS; other levels are that shifted.
    const bool pressure = unit == QLatin1String("db") || (unit.isEmpty() && v->first > 0);
    if (pressure)
        return ReplayGainReferenceLufs + (v->first - 89.0);
    if (unit.isEmpty() || unit == QLatin1String("lufs") || unit == QLatin1String("lkfs"))
        return v->first;
    return std::nullopt;
}

std::optional<double> parseOpusTrackGain(const QString &tag)
{
    // A signed 16-bit whole number of 1/256 dB, nothing else.
    static const QRegularExpression re(QStringLiteral("^\\s*[+-]?\\d{1,6}\\s*$"));
    if (!re.match(tag).hasMatch())
        return std::nullopt;
    const int q = tag.trimmed().toInt();
    if (q < -32768 || q > 32767)
        return std::nullopt;
    return q / 256.0;
}

QList<ByteRange> loudnessKeyRanges(qint64 size)
{
    constexpr qint64 s = LoudnessKeySampleBytes;
    if (size <= 0)
        return {};
    if (size <= 3 * s)
        return {{0, size}};
    return {{0, s}, {size / 2 - s / 2, s}, {size - s, s}};
}

QString loudnessCacheKey(qint64 size, const QByteArray &sampledBytes, const QString &renderer)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The kind of measure first: a changed measure must not find old values.
    hash.addData("lumetra-loudness-1\n");
    hash.addData(renderer.toUtf8());
    hash.addData("\n");
    hash.addData(QByteArray::number(size));
    hash.addData("\n");
    hash.addData(sampledBytes);
    return QString::fromLatin1(hash.result().toHex());
}

QString loudnessCacheKeyOfFile(const QString &path, const QString &renderer)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    QByteArray sampled;
    for (const ByteRange &r : loudnessKeyRanges(size)) {
        if (!file.seek(r.offset))
            return {};
        const QByteArray part = file.read(r.length);
        if (part.size() != r.length)
            return {};
        sampled += part;
    }
    return loudnessCacheKey(size, sampled, renderer);
}

} // namespace lumetra
