// SPDX-License-Identifier: GPL-3.0-or-later
#include "showfile/cjfrecords.h"

#include "showfile/storedtext.h"

#include <QCoreApplication>

#include <bit>
#include <cstring>

namespace lumetra {

namespace {

// ---- Little-endian fields -------------------------------------------------

void putU32(char *p, std::uint32_t v)
{
    // Writes the lowest byte first on any host: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

std::uint32_t getU32(const char *p)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t(p[i])) << (8 * i);
    return v;
}

void putPascal(char *field, const QByteArray &chars)
{
    // The length is stored in one byte, so the caller must pass at most 255 bytes that fit the
    // field; toBytes cuts them beforehand.
    field[0] = char(std::uint8_t(chars.size()));
    std::memcpy(field + 1, chars.constData(), size_t(chars.size()));
}
QString trimmedLatin(const QByteArray &chars)
{
    qsizetype b = 0, e = chars.size();
    // Strips codes 0 to 32 from both ends only; interior bytes stay, so " CJFF\0\0" gives "CJFF"
    // and "CJ FF" does not match.
    while (b < e && std::uint8_t(chars.at(b)) <= 32)
        ++b;
    while (e > b && std::uint8_t(chars.at(e - 1)) <= 32)
        --e;
    return QString::fromLatin1(chars.mid(b, e - b));
}
} // namespace

TCjfHeader TCjfHeader::make(int entryCount, int delaySeconds, bool musicEnabled,
                            bool fitToWindow, bool autoAdvance, bool loopShow)
{
    TCjfHeader h;
    h.setMagic("CJFF");
    h.version = 1.0f;
    h.entryCount = entryCount;
    h.delaySeconds = delaySeconds;
    h.musicEnabled = musicEnabled ? 1 : 0;
    h.fitToWindow = fitToWindow ? 1 : 0;
    h.autoAdvance = autoAdvance ? 1 : 0;
    h.loopShow = loopShow ? 1 : 0;
    return h;
}

void TCjfHeader::setMagic(const QByteArray &chars)
{
    // Zero-filled first so no bytes remain after the characters; left(27) keeps the length byte
    // plus characters within the 28-byte field.
    magic.fill(0);
    const QByteArray c = chars.left(MagicFieldSize - 1);
    magic[0] = std::uint8_t(c.size());
    std::memcpy(magic.data() + 1, c.constData(), size_t(c.size()));
}

bool TCjfHeader::magicOk() const
{
    // A length byte above 27 would reach past the field: the test then sees
    // the version bytes too (0x80 among them), and fails, as it should.
    const QByteArray whole = toBytes();
    // Capped at 43, so even a length byte of 255 reads no further than the 44 header bytes.
    const int len = qMin<int>(magic[0], Size - 1);
    return trimmedLatin(whole.mid(1, len)) == QLatin1String("CJFF");
}

QByteArray TCjfHeader::toBytes() const
{
    QByteArray b(Size, '\0');
    char *p = b.data();
    std::memcpy(p, magic.data(), MagicFieldSize);
    // Stores the float's bit pattern: 1.0f is 0x3F800000, written as 00 00 80 3F.
    putU32(p + 28, std::bit_cast<std::uint32_t>(version));
    putU32(p + 32, std::uint32_t(entryCount));
    putU32(p + 36, std::uint32_t(delaySeconds));
    p[40] = char(musicEnabled);
    p[41] = char(fitToWindow);
    p[42] = char(autoAdvance);
    p[43] = char(loopShow);
    return b;
}

TCjfHeader TCjfHeader::fromBytes(const char *p)
{
    TCjfHeader h;
    std::memcpy(h.magic.data(), p, MagicFieldSize);
    h.version = std::bit_cast<float>(getU32(p + 28));
    h.entryCount = std::int32_t(getU32(p + 32));
    h.delaySeconds = std::int32_t(getU32(p + 36));
    h.musicEnabled = std::uint8_t(p[40]);
    h.fitToWindow = std::uint8_t(p[41]);
    h.autoAdvance = std::uint8_t(p[42]);
    h.loopShow = std::uint8_t(p[43]);
    return h;
}

QByteArray TCjfEntry::toBytes() const
{
    QByteArray b(Size, '\0');
    char *p = b.data();
    putPascal(p, utf8Cut(fileName, MaxNameBytes));
    // The bytes as read are reused only if they exist, fit the field and still decode to the
    // current caption. An edited caption is written in UTF-8 instead.
    const bool asRead = !captionBytes.isNull() && captionBytes.size() <= MaxCaptionBytes
                        && decodeStoredText(captionBytes) == caption;
    putPascal(p + 256, asRead ? captionBytes : utf8Cut(caption, MaxCaptionBytes));
    putU32(p + 340, std::uint32_t(fileSize));
    return b;
}

TCjfEntry TCjfEntry::fromBytes(const char *p)
{
    TCjfEntry e;
    const int nameLen = std::uint8_t(p[0]);        // at most 255: stays in its field
    // The caption's length byte is capped so a damaged value cannot read on into the size field at
    // 340; a name of at most 255 bytes always fits its field.
    const int capLen = qMin<int>(std::uint8_t(p[256]), MaxCaptionBytes);
    e.fileName = decodeStoredText(QByteArray(p + 1, nameLen));
    e.captionBytes = QByteArray(p + 257, capLen);
    e.caption = decodeStoredText(e.captionBytes);
    // Read as signed: a stored value of 2^31 or more becomes negative, and readDirectory rejects
    // it.
    e.fileSize = std::int32_t(getU32(p + 340));
    return e;
}

void CaptionsAsRead::add(const TCjfEntry &entry)
{
    // Keyed by text: when two entries share a caption text but have different bytes, the later
    // insert wins.
    if (!entry.captionBytes.isNull() && entry.captionBytes != utf8Cut(entry.caption, TCjfEntry::MaxCaptionBytes))
        m_bytes.insert(entry.caption, entry.captionBytes);
}

QString notValidCjfMessage()
{
    return QCoreApplication::translate("CjfReader", "Not a valid *.CJF file.");
}

QString unsupportedVersionMessage()
{
    return QCoreApplication::translate("CjfReader", "This program only supports version 1.00 of CJF files");
}

} // namespace lumetra
