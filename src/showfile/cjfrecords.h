// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records of the combined JPEG file (.cjf): a 44-byte header, a directory
// of 344-byte entries and then the stored files' contents, one after another.
// All numbers are little-endian on every host.
#include "document/captionbytes.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace lumetra {

struct TCjfHeader {
    static constexpr int Size = 44;
    static constexpr int MagicFieldSize = 28;

    // Length byte and characters; the bytes after the characters mean nothing.
    std::array<std::uint8_t, MagicFieldSize> magic{};
    float version = 0.0f;
    std::int32_t entryCount = 0;
    std::int32_t delaySeconds = 0;
    // Boolean bytes: the writer stores 0 or 1, the reader takes anything but 0 as on.
    std::uint8_t musicEnabled = 0;
    std::uint8_t fitToWindow = 0;
    std::uint8_t autoAdvance = 0;
    std::uint8_t loopShow = 0;

    // A header as the Save command fills it: magic "CJFF", version 1.0.
    static TCjfHeader make(int entryCount, int delaySeconds, bool musicEnabled,
                           bool fitToWindow, bool autoAdvance, bool loopShow);
    void setMagic(const QByteArray &chars);
    // The magic test: the characters after the length byte, without leading
    // and trailing codes 0 to 32, equal "CJFF" exactly.
    bool magicOk() const;
    bool versionOk() const { return version == 1.0f; }

    QByteArray toBytes() const;
    // Reads exactly Size bytes.
    static TCjfHeader fromBytes(const char *data);
};

struct TCjfEntry {
    static constexpr int Size = 344;
    static constexpr int MaxNameBytes = 255;
    static constexpr int MaxCaptionBytes = lumetra::MaxCaptionBytes; // see captionbytes.h

    QString fileName; // as stored (may hold folders or worse: see safeLocalName)
    QString caption;
    std::int32_t fileSize = 0;
    // The caption's bytes as a file stored them (fromBytes), or as they are
    // to be written back: when they read as caption, toBytes writes them as
    // they are, so that a caption read in Windows-1252 and not edited keeps
    // every letter. Null: the caption is written in UTF-8.
    QByteArray captionBytes;

    // A caption that does not fit (one read as Windows-1252 may need more room
    // in UTF-8) is cut at a character boundary; captionFits() tells beforehand.
    QByteArray toBytes() const; // UTF-8, cut to 255 / 80 bytes at a character boundary
    static TCjfEntry fromBytes(const char *data); // UTF-8 when valid, else Windows-1252
};

// The captions of an opened show whose stored bytes differ from what the
// writer would make of their text (Windows-1252 captions, mostly), by text.
// A save writes such a caption, while its text is unchanged, with the bytes
// it was read from: opening and saving never costs a letter.
class CaptionsAsRead {
public:
    // Remembers the entry's caption when its bytes differ from its UTF-8 form.
    void add(const TCjfEntry &entry);
    // The bytes to store for caption: those it was read from, or null.
    QByteArray bytesFor(const QString &caption) const { return m_bytes.value(caption); }
    bool isEmpty() const { return m_bytes.isEmpty(); }
    void clear() { m_bytes.clear(); }

private:
    QHash<QString, QByteArray> m_bytes;
};

// Limits of the format: the writer stores at most MaxWriteEntries entries and
// the reader accepts at most MaxReadEntries (the size of its directory table).
constexpr int MaxWriteEntries = 1600;
constexpr int MaxReadEntries = 1602;

// The messages of the reader, shown by the caller in error boxes.
QString notValidCjfMessage();    // "Not a valid *.CJF file."
QString unsupportedVersionMessage(); // "This program only supports version 1.00 of CJF files"

// Progress of a long read or write. Called before each file and after each
// chunk of copied bytes; returning false cancels the operation.
struct CjfProgress {
    int fileIndex = 0;     // the file being copied (0-based)
    int fileCount = 0;
    qint64 bytesDone = 0;  // contents bytes copied so far
    qint64 bytesTotal = 0; // contents bytes of the whole operation
    QString fileName;      // name part of the file being copied
};
using CjfProgressFn = std::function<bool(const CjfProgress &)>;

} // namespace lumetra
