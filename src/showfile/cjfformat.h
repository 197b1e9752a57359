#pragma once
// The combined JPEG file (.cjf): a 44-byte header, a directory of 344-byte
// entries and then the stored files' contents, one after another. All numbers
// are little-endian on every host.
//
// A .cjf is outside input: the reader checks every count and size against the
// file itself, reduces stored names to a plain file name and never writes
// outside the folder it is given. Neither reader nor writer shows a message;
// they hand results and texts back and the caller shows them.
#include "document/textlist.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace lumetra {

class ShowDocument;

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
    static constexpr int MaxCaptionBytes = 80;

    QString fileName; // as stored (may hold folders or worse: see safeLocalName)
    QString caption;
    std::int32_t fileSize = 0;

    QByteArray toBytes() const; // UTF-8, cut to 255 / 80 bytes at a character boundary
    static TCjfEntry fromBytes(const char *data); // UTF-8 when valid, else Windows-1252
};

// Limits of the format: the writer stores at most MaxWriteEntries entries and
// the reader accepts at most MaxReadEntries (the size of its directory table).
constexpr int MaxWriteEntries = 1600;
constexpr int MaxReadEntries = 1602;

// The messages of the reader, shown by the caller in error boxes.
QString notValidCjfMessage();    // "Not a valid *.CJF file."
QString unsupportedVersionMessage(); // "This program only supports version 1.00 of CJF files"

// Text helpers of the format, public for the tests and the command-line tool.
QByteArray utf8Cut(const QString &text, int maxBytes);
QString decodeStoredText(const QByteArray &bytes);
// Characters that a stored name must not bring along: C0 and C1 controls,
// DEL, line and paragraph separators and the invisible format characters
// (direction overrides and marks, zero-width spaces, tags...), which can hide
// or reorder what a name shows ("photo\u202Egpj.exe" reads as "photoexe.jpg").
// Zero-width joiner and non-joiner are kept: several scripts spell words with them.
bool isHiddenOrControl(char32_t c);
// The name a stored entry is unpacked to: its name part (after the last '/',
// '\' or ':'), hidden and control characters replaced by '_', cut to fit a
// file name; an empty name part, "." or ".." becomes "unnamed" + the entry's
// number from 1.
QString safeLocalName(const QString &storedName, int entryIndex);
// Text from a show, made safe to print on a terminal on one line: '\' becomes
// "\\", tab, line feed and carriage return "\t", "\n", "\r", and every other
// hidden or control character "\u" and four hex digits (or "\U" and eight).
QString printableText(const QString &text);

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

// What happened in detail; the boolean result alone is the operation's answer.
struct CjfWriteReport {
    bool cancelled = false;
    // Why it failed: "file: cause", naming the file that failed (a listed
    // file that could not be read, or the target that could not be written).
    QString error;
};

// Writes the .cjf at target from the files of paths, in order, with the
// captions by position (a missing element is stored as a single space). The
// header's 44 bytes are written as given; its entryCount must equal the number
// of paths. The file is written beside the target and replaces it only when
// complete and flushed; after any failure or a cancel the target is as it was.
bool CombineFiles(const QStringList &paths, const QString &target, const TCjfHeader &header,
                  const TextList &slideCaptions, const CjfProgressFn &progress = {},
                  CjfWriteReport *report = nullptr);

// The header and directory of a .cjf, checked against the file.
struct CjfDirectory {
    TCjfHeader header;
    QList<TCjfEntry> entries;  // empty when entryCount <= 0
    QList<qint64> offsets;     // where each entry's contents begin
    qint64 fileSize = 0;       // size of the .cjf
    // The number of content bytes of entry i that the file really holds.
    qint64 available(int i) const;
};

// Reads and checks the header and directory. On failure, message holds the
// text to show ("Not a valid *.CJF file.", the version text), or is empty for
// a file that cannot be read (error then says why).
bool ReadCjfDirectory(const QString &source, CjfDirectory &dir, QString *message,
                      QString *error = nullptr);

struct CjfShortEntry {
    int index = 0;
    QString name;       // the local name it was unpacked to
    qint64 expected = 0;
    qint64 written = 0;
};

struct CjfReadReport {
    QString message;   // the text for an error box, empty when there is none
    // Why it failed: "file: cause", naming the file that failed (the show, or
    // the unpacked file that could not be written); beside a message, the
    // reason the reader rejected the show.
    QString error;
    bool cancelled = false;
    // Entries whose stored contents end early: they are unpacked short and the
    // result is still true, so the caller can warn instead of keeping silent.
    QList<CjfShortEntry> shortEntries;
};

// The lists ExtractFiles fills.
struct CjfShowLists {
    TextList &slideFiles;
    TextList &trackFiles;
    TextList &slideCaptions;
};

// Checks source and unpacks its stored files into folder (given without a
// trailing separator). The header is read into header. After a true result
// the lists hold the show read and every stored file exists in folder. On a
// wrong magic or version (and any broken header or directory) the lists are
// untouched and report->message holds the text to show.
bool ExtractFiles(const QString &source, const QString &folder, TCjfHeader &header,
                  CjfShowLists lists, CjfReadReport *report = nullptr,
                  const CjfProgressFn &progress = {});
// The same on the document's slideFiles, trackFiles and slideCaptions.
bool ExtractFiles(const QString &source, const QString &folder, TCjfHeader &header,
                  ShowDocument &doc, CjfReadReport *report = nullptr,
                  const CjfProgressFn &progress = {});

} // namespace lumetra
