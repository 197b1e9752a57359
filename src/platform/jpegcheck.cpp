// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/jpegcheck.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>

namespace lumetra {

namespace {

// Reads a device in blocks; one byte at a time to the caller.
class ByteReader {
public:
    explicit ByteReader(QIODevice &in)
        : m_in(in)
    {
    }

    // The next byte, or -1 at the end of the stream.
    int next()
    {
        if (m_pos == m_end && !fill())
            return -1;
        return static_cast<unsigned char>(m_buffer[m_pos++]);
    }

    // Skips n bytes; false when the stream ends first.
    bool skip(qint64 n)
    {
        while (n > 0) {
            if (m_pos == m_end && !fill())
                return false;
            const qint64 step = std::min<qint64>(n, m_end - m_pos);
            m_pos += step;
            n -= step;
        }
        return true;
    }

    // Moves to the next 0xFF byte; false when the stream ends first.
    bool toNextFF()
    {
        for (;;) {
            if (m_pos == m_end && !fill())
                return false;
            const void *ff = std::memchr(m_buffer + m_pos, 0xFF, size_t(m_end - m_pos));
            if (ff) {
                m_pos = static_cast<const char *>(ff) - m_buffer;
                return true;
            }
            m_pos = m_end;
        }
    }

private:
    bool fill()
    {
        const qint64 got = m_in.read(m_buffer, sizeof m_buffer);
        m_pos = 0;
        m_end = got > 0 ? got : 0;
        return m_end > 0;
    }

    QIODevice &m_in;
    char m_buffer[64 * 1024];
    qint64 m_pos = 0;
    qint64 m_end = 0;
};

bool isFrameMarker(int m)
{
    // SOF0..SOF15, except DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

bool standsAlone(int m)
{
    // TEM, RST0..RST7, SOI: markers without a length.
    return m == 0x01 || (m >= 0xD0 && m <= 0xD8);
}

// The next marker: bytes that are no marker are skipped, as decoders do, and
// so are fill bytes (FF FF ...) and stuffed zeros (FF 00). Returns the
// marker, or -1 when the stream ends first.
int nextMarker(ByteReader &r)
{
    for (;;) {
        if (!r.toNextFF())
            return -1;
        r.next(); // the 0xFF
        int b = r.next();
        while (b == 0xFF)
            b = r.next();
        if (b < 0)
            return -1;
        if (b != 0x00)
            return b;
    }
}

// After a start-of-scan header: the entropy-coded data runs to the next
// marker that is not a restart. Returns that marker, or -1 when the stream
// ends first.
int skipScanData(ByteReader &r)
{
    int m = nextMarker(r);
    while (m >= 0xD0 && m <= 0xD7)
        m = nextMarker(r);
    return m;
}

// A segment's length (which counts its own two bytes), or -1 when the stream
// ends first.
int segmentLength(ByteReader &r)
{
    const int hi = r.next();
    const int lo = r.next();
    return lo < 0 ? -1 : (hi << 8) | lo;
}

} // namespace

JpegDefect checkJpegStream(QIODevice &in)
{
    auto r = std::make_unique<ByteReader>(in);
    const int b0 = r->next();
    if (b0 < 0)
        return JpegDefect::Empty;
    const int b1 = r->next();
    const int b2 = r->next();
    // Every JPEG file starts with SOI (FF D8) and a marker after it.
    if (b0 != 0xFF || (b1 >= 0 && b1 != 0xD8) || (b2 >= 0 && b2 != 0xFF))
        return JpegDefect::NotJpeg;
    if (b2 < 0)
        return JpegDefect::HeaderEndsEarly;

    bool frame = false;
    bool scan = false;
    const auto endsEarly = [&] { return scan ? JpegDefect::DataEndsEarly : JpegDefect::HeaderEndsEarly; };
    // The marker after SOI: its FF has been read.
    int marker = r->next();
    while (marker == 0xFF)
        marker = r->next();
    if (marker < 0)
        return JpegDefect::HeaderEndsEarly;
    for (;;) {
        if (marker == -2) { // read the next one
            marker = nextMarker(*r);
            if (marker < 0)
                return endsEarly();
        }
        const int m = marker;
        marker = -2;
        if (m == 0xD9) // EOI
            return frame && scan ? JpegDefect::None : JpegDefect::Damaged;
        if (standsAlone(m))
            continue;
        const int length = segmentLength(*r);
        if (length < 0)
            return endsEarly();
        if (length < 2)
            return JpegDefect::Damaged;
        if (!r->skip(length - 2))
            return endsEarly();
        if (isFrameMarker(m))
            frame = true;
        if (m == 0xDA) { // SOS
            if (!frame)
                return JpegDefect::Damaged;
            scan = true;
            marker = skipScanData(*r);
            if (marker < 0)
                return JpegDefect::DataEndsEarly;
        }
    }
}

qint64 jpegCoefficientBytes(QSize stored, const QList<QPair<int, int>> &sampling)
{
    if (stored.isEmpty() || sampling.isEmpty())
        return 0;
    int hMax = 1, vMax = 1;
    for (const auto &[h, v] : sampling) {
        hMax = std::max(hMax, std::clamp(h, 1, 4));
        vMax = std::max(vMax, std::clamp(v, 1, 4));
    }
    const auto up = [](qint64 n, qint64 d) { return (n + d - 1) / d; };
    qint64 bytes = 0;
    for (const auto &[hRaw, vRaw] : sampling) {
        const qint64 h = std::clamp(hRaw, 1, 4), v = std::clamp(vRaw, 1, 4);
        // As libjpeg sizes them: the component's blocks, rounded up to whole
        // groups of its sampling factors.
        const qint64 wBlocks = up(up(stored.width() * h, hMax), 8);
        const qint64 hBlocks = up(up(stored.height() * v, vMax), 8);
        bytes += up(wBlocks, h) * h * up(hBlocks, v) * v * 64 * 2;
    }
    return bytes;
}

JpegDecodeCost jpegDecodeCost(QIODevice &in)
{
    JpegDecodeCost cost;
    auto r = std::make_unique<ByteReader>(in);
    if (r->next() != 0xFF || r->next() != 0xD8)
        return cost;
    QList<QPair<int, int>> sampling;
    bool fullBuffer = false;
    int marker = -2;
    for (;;) {
        if (marker == -2) {
            marker = nextMarker(*r);
            if (marker < 0)
                break;
        }
        const int m = marker;
        marker = -2;
        if (m == 0xD9) // EOI
            break;
        if (standsAlone(m))
            continue;
        const int length = segmentLength(*r);
        if (length < 2)
            break;
        if (isFrameMarker(m) && !cost.frame) {
            // Precision, height, width, component count, then three bytes
            // a component: identifier, sampling factors, table.
            QByteArray head;
            for (int i = 0; i < length - 2; ++i) {
                const int b = r->next();
                if (b < 0)
                    break;
                head.append(char(b));
            }
            if (head.size() != length - 2 || head.size() < 6)
                break;
            const auto byte = [&](int i) { return int(quint8(head.at(i))); };
            cost.frame = true;
            cost.progressive = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
            cost.stored = QSize((byte(3) << 8) | byte(4), (byte(1) << 8) | byte(2));
            cost.components = byte(5);
            for (int c = 0; c < cost.components && 6 + 3 * c + 2 < head.size(); ++c)
                sampling.append({byte(7 + 3 * c) >> 4, byte(7 + 3 * c) & 0x0F});
            continue;
        }
        if (m == 0xDA) { // SOS
            const int inScan = r->next();
            if (inScan < 0 || !r->skip(length - 3))
                break;
            ++cost.scans;
            if (cost.scans == 1) {
                // libjpeg keeps the whole image's coefficients when it
                // expects more than one scan.
                fullBuffer = cost.progressive || inScan < cost.components;
                if (!fullBuffer)
                    break;
            }
            if (cost.scans > JpegMostScans)
                break;
            marker = skipScanData(*r);
            if (marker < 0)
                break;
            continue;
        }
        if (!r->skip(length - 2))
            break;
    }
    if (fullBuffer)
        cost.coefficientBytes = jpegCoefficientBytes(cost.stored, sampling);
    return cost;
}

JpegDecodeCost jpegDecodeCostOfFile(const QString &path)
{
    return jpegDecodeCostOfFile(FilePart::whole(path));
}

JpegDecodeCost jpegDecodeCostOfFile(const FilePart &part)
{
    const std::unique_ptr<QIODevice> in = openFilePart(part);
    if (!in || !in->isOpen())
        return JpegDecodeCost();
    return jpegDecodeCost(*in);
}

JpegCheck checkJpegFile(const QString &path)
{
    JpegCheck check;
    const QFileInfo info(path);
    if (!info.exists()) {
        check.defect = JpegDefect::Missing;
        return check;
    }
    QFile f(path);
    if (info.isDir() || !f.open(QIODevice::ReadOnly)) {
        check.defect = JpegDefect::Unreadable;
        check.systemError = info.isDir() ? QCoreApplication::translate("JpegCheck", "it is a folder") : f.errorString();
        return check;
    }
    check.defect = checkJpegStream(f);
    if (f.error() != QFileDevice::NoError) {
        check.defect = JpegDefect::Unreadable;
        check.systemError = f.errorString();
    }
    return check;
}

JpegCheck checkJpegFile(const FilePart &part)
{
    if (part.isWhole())
        return checkJpegFile(part.path);
    JpegCheck check;
    if (!QFileInfo::exists(part.path)) {
        check.defect = JpegDefect::Missing;
        return check;
    }
    FilePartDevice in(part);
    if (!in.open(QIODevice::ReadOnly)) {
        check.defect = JpegDefect::Unreadable;
        check.systemError = in.errorString();
        return check;
    }
    check.defect = checkJpegStream(in);
    return check;
}

QString jpegDefectText(const JpegCheck &check)
{
    switch (check.defect) {
    case JpegDefect::None: return QString();
    case JpegDefect::Missing: return QCoreApplication::translate("JpegCheck", "the file does not exist");
    case JpegDefect::Unreadable:
        return check.systemError.isEmpty()
                   ? QCoreApplication::translate("JpegCheck", "the file cannot be read")
                   : QCoreApplication::translate("JpegCheck", "the file cannot be read (%1)").arg(check.systemError);
    case JpegDefect::Empty: return QCoreApplication::translate("JpegCheck", "the file is empty");
    case JpegDefect::NotJpeg: return QCoreApplication::translate("JpegCheck", "not a JPEG image");
    case JpegDefect::HeaderEndsEarly:
    case JpegDefect::DataEndsEarly: return QCoreApplication::translate("JpegCheck", "the image data ends early");
    case JpegDefect::Damaged: return QCoreApplication::translate("JpegCheck", "the image data is damaged");
    }
    return QString();
}

} // namespace lumetra
