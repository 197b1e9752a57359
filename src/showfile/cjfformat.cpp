/*
 * Reads and writes CJF show files: a 44-byte little-endian header, a directory of fixed-size
 * entries (a name and a caption as length-prefixed text, then a 32-bit size), and then each file's
 * bytes in directory order. CombineFiles stats every input to build the header and directory in
 * memory, writes them to a ReplacingFile, streams each input through a Copier while checking that
 * its size has not changed, and commits at the end. readDirectory checks the header's magic,
 * version and count against the file's length and works out each entry's data offset. ExtractFiles
 * uses that directory to create one cleaned-up local file per entry, sorts the paths into slide
 * and track lists, and reports entries the file cuts short. Entry text is written as UTF-8 and
 * read back as UTF-8, or as Windows-1252 when it is not valid UTF-8.
 */
#include "showfile/cjfformat.h"

#include "document/paths.h"
#include "document/showdocument.h"
#include "showfile/replacingfile.h"

#include <QFile>
#include <QStringDecoder>

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumetra {

namespace {

// ---- Little-endian fields -------------------------------------------------

void putU32(char *p, std::uint32_t v)
{
    // Least significant byte first: 0x01020304 becomes the bytes 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

// Each byte goes through uint8_t first, so a byte above 0x7F in a signed char does not sign-extend
// into the higher bits.
std::uint32_t getU32(const char *p)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t(p[i])) << (8 * i);
    return v;
}

// The length is one byte, so chars must hold at most 255 bytes; toBytes cuts the text with utf8Cut
// before calling this.
void putPascal(char *field, const QByteArray &chars)
{
    field[0] = char(std::uint8_t(chars.size()));
    std::memcpy(field + 1, chars.constData(), size_t(chars.size()));
}

// ---- Windows-1252 ----------------------------------------------------------

// 0x80 to 0x9F; the five codes Windows leaves undefined map to the C1 control
// of the same value, as Windows itself does. 0xA0 to 0xFF equal Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each byte becomes exactly one UTF-16 unit. Bytes below 0x80 and from 0xA0 keep their value, and
// 0x80 to 0x9F go through the table. It never fails, which is why decodeStoredText falls back to
// it.
QString fromCp1252(const QByteArray &bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = std::uint8_t(c);
        s.append(QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b)));
    }
    return s;
}

// ---- File descriptors ------------------------------------------------------

class Fd {
public:
    // Owns one descriptor, with -1 meaning none, and closes it on destruction or reset; copying is
    // deleted so a descriptor is closed only once.
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes the held descriptor before adopting fd. ExtractFiles calls reset() to close a
    // half-written output before it removes the file.
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd = -1;
};

// Returns -1 with errno set on failure, which Fd::valid then reports. O_CLOEXEC keeps the
// descriptor out of child processes.
int openRead(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
}

QString errnoText(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// write may take fewer bytes than asked, so the loop goes on until all are written, and it retries
// EINTR. On any other error it returns false and leaves errno for the caller to report. A size of
// 0 returns true at once.
bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Copies in large steps: in the kernel with copy_file_range where the two
// files allow it, else through one 1 MiB buffer. Never holds a file whole.
class Copier {
public:
    // One copy step is 8 MiB, so tick (progress and cancel) runs about once per 8 MiB; within a
    // step the buffered path still moves 1 MiB at a time.
    static constexpr qint64 Chunk = 8 << 20;

    // Copies up to length bytes from in at offset to out's current position.
    // tick(n) runs after every chunk with the bytes of that chunk and may
    // cancel. Returns the bytes copied (fewer when in ends early), -1 after
    // an error or a cancel.
    qint64 copy(int in, qint64 offset, int out, qint64 length,
                const std::function<bool(qint64)> &tick)
    {
        // For example, a length of 20 MiB gives steps of 8, 8 and 4 MiB, and tick runs three times
        // with those sizes.
        qint64 done = 0;
        while (done < length) {
            const qint64 want = qMin(Chunk, length - done);
            const qint64 n = step(in, offset + done, out, want);
            if (n < 0)
                return -1;
            // The input ended before length; the caller compares the returned count with what it
            // wanted.
            if (n == 0)
                break; // end of the input
            done += n;
            if (tick && !tick(n)) {
                // cancelled stays set for the rest of this Copier's life; both callers return as
                // soon as they see it.
                cancelled = true;
                return -1;
            }
        }
        return done;
    }

    bool cancelled = false;
    // After an error: its number and whether reading or writing failed.
    enum class Side { None, Read, Write };
    int lastErrno = 0;
    Side failedSide = Side::None;

private:
    // copy_file_range gets its own offset variable, so the input's file position is never moved;
    // nullptr for the output makes it advance out's position, as write does.
    qint64 step(int in, qint64 offset, int out, qint64 want)
    {
#ifdef __linux__
        if (m_kernelCopy) {
            loff_t off = offset;
            qint64 total = 0;
            while (total < want) {
                const ssize_t n = ::copy_file_range(in, &off, out, nullptr, size_t(want - total), 0);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    // A step that already moved some bytes returns them; the next call starts with
                    // total 0 and reaches the fallback below.
                    if (total > 0)
                        return total; // the next step meets the error again
                    // Either these two files cannot be copied in the kernel
                    // (other file systems, special files), or one of them
                    // failed and the error does not say which: the buffer
                    // copies the first kind and tells reading from writing.
                    m_kernelCopy = false;
                    // m_kernelCopy stays false, so every later step of this Copier, including
                    // those for later files, uses the buffer.
                    return bufferedStep(in, offset, out, want);
                }
                // Zero bytes means the input ended.
                if (n == 0)
                    break;
                total += n;
            }
            return total;
        }
#endif
        return bufferedStep(in, offset, out, want);
    }

    // pread reads at an explicit offset, so the input's position is irrelevant, while the writes
    // go to out's current position. The 1 MiB buffer is allocated on first use and reused for
    // every step.
    qint64 bufferedStep(int in, qint64 offset, int out, qint64 want)
    {
        if (m_buffer.empty())
            m_buffer.resize(1 << 20);
        qint64 total = 0;
        while (total < want) {
            const size_t ask = size_t(qMin<qint64>(qint64(m_buffer.size()), want - total));
            const ssize_t n = ::pread(in, m_buffer.data(), ask, off_t(offset + total));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                lastErrno = errno;
                failedSide = Side::Read;
                return -1;
            }
            if (n == 0)
                break;
            // writeAll leaves errno from the failed write, and it is recorded here together with
            // the write side.
            if (!writeAll(out, m_buffer.data(), n)) {
                lastErrno = errno;
                failedSide = Side::Write;
                return -1;
            }
            total += n;
        }
        return total;
    }

    // Starts true and is turned off for good after the first failed kernel copy.
    bool m_kernelCopy = true;
    std::vector<char> m_buffer;
};

// Strips bytes of 32 or less (space and the control bytes, NUL included) from both ends, so magic
// bytes "CJFF" followed by NULs give "CJFF".
QString trimmedLatin(const QByteArray &chars)
{
    qsizetype b = 0, e = chars.size();
    while (b < e && std::uint8_t(chars.at(b)) <= 32)
        ++b;
    while (e > b && std::uint8_t(chars.at(e - 1)) <= 32)
        --e;
    return QString::fromLatin1(chars.mid(b, e - b));
}

// A null out means the caller does not want that text.
void setText(QString *out, const QString &text)
{
    if (out)
        *out = text;
}

} // namespace

// ---- Header ----------------------------------------------------------------

TCjfHeader TCjfHeader::make(int entryCount, int delaySeconds, bool musicEnabled,
                            bool fitToWindow, bool autoAdvance, bool loopShow)
{
    // The booleans are stored as single bytes, 0 or 1.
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

// The whole field is zeroed first, so unused bytes are 0. chars is cut to MagicFieldSize - 1 so
// that the length byte and the characters fit in the field.
void TCjfHeader::setMagic(const QByteArray &chars)
{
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
    // The bound keeps mid(1, len) inside the Size-byte array. For example, a length byte of 4 over
    // "CJFF" compares exactly "CJFF".
    const int len = qMin<int>(magic[0], Size - 1);
    // Thanks to the trimming, spaces or control bytes around the four letters still pass.
    return trimmedLatin(whole.mid(1, len)) == QLatin1String("CJFF");
}

// The layout: the magic field first, then the version at byte 28, the entry count at 32, the delay
// at 36, and the four flag bytes at 40 to 43. Every number is little-endian.
QByteArray TCjfHeader::toBytes() const
{
    QByteArray b(Size, '\0');
    char *p = b.data();
    std::memcpy(p, magic.data(), MagicFieldSize);
    // bit_cast keeps the float's exact bits, which are then written like any other 32-bit field.
    putU32(p + 28, std::bit_cast<std::uint32_t>(version));
    putU32(p + 32, std::uint32_t(entryCount));
    putU32(p + 36, std::uint32_t(delaySeconds));
    p[40] = char(musicEnabled);
    p[41] = char(fitToWindow);
    p[42] = char(autoAdvance);
    p[43] = char(loopShow);
    return b;
}

// p must point at Size readable bytes; nothing is checked here, and readDirectory tests magicOk
// and versionOk afterwards.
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

// ---- Entry -----------------------------------------------------------------

QByteArray utf8Cut(const QString &text, int maxBytes)
{
    // Example: "café" is 5 UTF-8 bytes (63 61 66 C3 A9). With maxBytes 4, byte 4 (A9) is a
    // continuation, so cut moves back to 3, where C3 starts a character, and the result is "caf".
    // b.at(cut) exists because b is longer than maxBytes.
    QByteArray b = text.toUtf8();
    if (b.size() <= maxBytes)
        return b;
    qsizetype cut = maxBytes;
    // Step back over continuation bytes so no character is split.
    while (cut > 0 && (std::uint8_t(b.at(cut)) & 0xC0) == 0x80)
        --cut;
    b.truncate(cut);
    return b;
}

QString decodeStoredText(const QByteArray &bytes)
{
    // With a stateless decoder, any invalid UTF-8 sets hasError, and the whole field is then
    // reread as Windows-1252; the two are never mixed within one field.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return fromCp1252(bytes);
}

// The name goes at byte 0 and the caption at 256, each with its length byte, and the size at 340.
// fileSize is stored in 32 bits, which is why CombineFiles refuses files above INT32_MAX.
QByteArray TCjfEntry::toBytes() const
{
    QByteArray b(Size, '\0');
    char *p = b.data();
    putPascal(p, utf8Cut(fileName, MaxNameBytes));
    putPascal(p + 256, utf8Cut(caption, MaxCaptionBytes));
    putU32(p + 340, std::uint32_t(fileSize));
    return b;
}

TCjfEntry TCjfEntry::fromBytes(const char *p)
{
    TCjfEntry e;
    const int nameLen = std::uint8_t(p[0]);        // at most 255: stays in its field
    // The caption length byte is clamped, so a larger value reads only MaxCaptionBytes bytes.
    const int capLen = qMin<int>(std::uint8_t(p[256]), MaxCaptionBytes);
    e.fileName = decodeStoredText(QByteArray(p + 1, nameLen));
    e.caption = decodeStoredText(QByteArray(p + 257, capLen));
    // A size with its top bit set comes out negative; readDirectory rejects such an entry.
    e.fileSize = std::int32_t(getU32(p + 340));
    return e;
}

// Matches C0 controls, DEL, C1 controls, format characters and line or paragraph separators.
// U+200C and U+200D are let through even though they are format characters.
bool isHiddenOrControl(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return true;
    if (c == 0x200C || c == 0x200D)
        return false;
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Other_Format || cat == QChar::Separator_Line
           || cat == QChar::Separator_Paragraph;
}

namespace {

// Calls f with each code point of text; a lone surrogate counts as a code
// point of its own.
template <typename F>
void forEachCodePoint(const QString &text, F f)
{
    // A high surrogate followed by a low one gives one code point, so D83D DE00 yields 0x1F600 in
    // a single call; a lone D83D is passed as 0xD83D.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        f(c);
    }
}

// The inverse of the pairing above: code points above 0xFFFF are split back into two UTF-16 units.
void appendCodePoint(QString &s, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        s.append(QChar(QChar::highSurrogate(c)));
        s.append(QChar(QChar::lowSurrogate(c)));
    } else {
        s.append(QChar(char16_t(c)));
    }
}

} // namespace

QString printableText(const QString &text)
{
    QString s;
    s.reserve(text.size());
    forEachCodePoint(text, [&](char32_t c) {
        switch (c) {
        case U'\\': s.append(QLatin1String("\\\\")); return;
        case U'\t': s.append(QLatin1String("\\t")); return;
        case U'\n': s.append(QLatin1String("\\n")); return;
        case U'\r': s.append(QLatin1String("\\r")); return;
        default: break;
        }
        if (isHiddenOrControl(c) || QChar::isSurrogate(c)) {
            s.append(c > 0xFFFF ? QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'))
                                : QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0')));
            return;
        }
        appendCodePoint(s, c);
    });
    return s;
}

// Hidden or control characters in the name part each become '_'. An empty result, "." or ".." is
// replaced by "unnamed" plus the one-based entry number, so entry 0 gets unnamed1.
QString safeLocalName(const QString &storedName, int entryIndex)
{
    QString name;
    forEachCodePoint(namePart(storedName), [&](char32_t c) {
        if (isHiddenOrControl(c))
            name.append(QLatin1Char('_'));
        else
            appendCodePoint(name, c);
    });
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("unnamed%1").arg(entryIndex + 1);
    // A name read as Windows-1252 may need more than 255 bytes in UTF-8,
    // more than a file name may have: shorten the stem, keep the extension.
    constexpr int maxBytes = 255;
    if (name.toUtf8().size() > maxBytes) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // The extension is kept only if the last dot is not the first character and at most 16
        // characters, dot included, follow it. For example, a 300-byte name ending in ".jpg" keeps
        // ".jpg" and cuts its stem to 251 bytes.
        QString ext = (dot > 0 && name.size() - dot <= 16) ? name.mid(dot) : QString();
        const QByteArray stem = utf8Cut(name.left(name.size() - ext.size()),
                                        maxBytes - int(ext.toUtf8().size()));
        name = QString::fromUtf8(stem) + ext;
    }
    return name;
}

// This is the text shown to the user; the detailed cause goes separately into the error text.
QString notValidCjfMessage()
{
    return QStringLiteral("Not a valid *.CJF file.");
}

QString unsupportedVersionMessage()
{
    return QStringLiteral("This program only supports version 1.00 of CJF files");
}

// ---- Writing ---------------------------------------------------------------

bool CombineFiles(const QStringList &paths, const QString &target, const TCjfHeader &header,
                  const TextList &slideCaptions, const CjfProgressFn &progress,
                  CjfWriteReport *report)
{
    CjfWriteReport local;
    // The report is optional, and a local one stands in when none is given. It is reset so that
    // nothing from an earlier call remains.
    CjfWriteReport &rep = report ? *report : local;
    rep = CjfWriteReport();
    // Records the reason and returns false, so that each check can end with return fail(...).
    auto fail = [&](const QString &why) {
        rep.error = why;
        return false;
    };

    const int n = int(paths.size());
    if (header.entryCount != n)
        return fail(QStringLiteral("the header counts %1 entries for %2 files").arg(header.entryCount).arg(n));
    if (n > MaxWriteEntries)
        return fail(QStringLiteral("more than %1 files").arg(MaxWriteEntries));

    // Directory pass: the sizes as they are now.
    QByteArray head = header.toBytes();
    // The header and the whole directory are built in memory, and every input is checked before
    // the output file is opened; a failing input stops the call before anything is written.
    head.reserve(TCjfHeader::Size + qsizetype(n) * TCjfEntry::Size);
    QList<qint64> sizes;
    sizes.reserve(n);
    qint64 total = 0;
    for (int i = 0; i < n; ++i) {
        Fd in(openRead(paths.at(i)));
        struct stat st {};
        if (!in.valid() || ::fstat(in.get(), &st) != 0)
            return fail(paths.at(i) + QStringLiteral(": ") + errnoText(errno));
        if (!S_ISREG(st.st_mode))
            return fail(paths.at(i) + QStringLiteral(": not a file"));
        if (st.st_size > INT32_MAX) // fileSize is a signed 32-bit field
            return fail(paths.at(i) + QStringLiteral(": larger than 2 GB, too large to store"));
        TCjfEntry e;
        // Readers cut stored names at '\' and ':' as well as '/', so a local
        // name holding them is stored with '_' instead: it unpacks whole.
        e.fileName = localName(paths.at(i));
        e.fileName.replace(QLatin1Char('\\'), QLatin1Char('_')).replace(QLatin1Char(':'), QLatin1Char('_'));
        // A slide beyond the end of slideCaptions gets a caption of a single space.
        e.caption = i < slideCaptions.count() ? slideCaptions.at(i) : QStringLiteral(" ");
        e.fileSize = std::int32_t(st.st_size);
        head.append(e.toBytes());
        sizes.append(st.st_size);
        total += st.st_size;
    }

    // Everything goes to a file beside the target; the target is replaced
    // only once the whole show is written and on disk.
    ReplacingFile out(target);
    if (!out.open())
        return fail(out.error());
    const int outFd = out.handle();
    if (!writeAll(outFd, head.constData(), head.size()))
        return fail(target + QStringLiteral(": ") + errnoText(errno));

    // A single Copier serves every file, so after one failed kernel copy all later files go
    // through the buffer.
    Copier copier;
    CjfProgress pr;
    pr.fileCount = n;
    pr.bytesTotal = total;
    // The output offset where file data starts, just after the header and directory; it is
    // advanced chunk by chunk for sync_file_range.
    qint64 outPos = head.size();
    for (int i = 0; i < n; ++i) {
        pr.fileIndex = i;
        pr.fileName = localName(paths.at(i));
        // Progress is reported before each file, with the bytes done so far; returning false
        // cancels the save.
        if (progress && !progress(pr)) {
            rep.cancelled = true;
            return fail(QStringLiteral("cancelled"));
        }
        Fd in(openRead(paths.at(i)));
        struct stat st {};
        if (!in.valid() || ::fstat(in.get(), &st) != 0)
            return fail(paths.at(i) + QStringLiteral(": ") + errnoText(errno));
        // The directory already holds the size: a file that changed since
        // would make the directory lie about every later entry.
        if (st.st_size != sizes.at(i))
            return fail(paths.at(i) + QStringLiteral(": changed while it was saved"));
        const qint64 got = copier.copy(in.get(), 0, outFd, sizes.at(i), [&](qint64 step) {
#ifdef __linux__
            // Start writing each chunk to disk now, so the flush at the end
            // has little left to wait for and a big save does not pile up
            // dirty pages.
            ::sync_file_range(outFd, outPos, step, SYNC_FILE_RANGE_WRITE);
#endif
            outPos += step;
            pr.bytesDone += step;
            return !progress || progress(pr);
        });
        // A cancel also makes copy return -1, so it is checked first and reported as a cancel
        // rather than as an error.
        if (copier.cancelled) {
            rep.cancelled = true;
            return fail(QStringLiteral("cancelled"));
        }
        // failedSide decides which path the message names: the target for a write error, the input
        // for a read error.
        if (got < 0)
            return fail((copier.failedSide == Copier::Side::Write ? target : paths.at(i))
                        + QStringLiteral(": ") + errnoText(copier.lastErrno));
        // A file that shrank after the directory pass copies fewer bytes than its entry claims.
        if (got != sizes.at(i))
            return fail(paths.at(i) + QStringLiteral(": changed while it was saved"));
    }
    if (!out.commit())
        return fail(out.error());
    return true;
}

// ---- Reading ---------------------------------------------------------------

qint64 CjfDirectory::available(int i) const
{
    // The bytes of entry i actually present in the file, clamped to between 0 and the stored size.
    // For example, with a file of 1000 bytes, an entry at 900 of size 300 gives 100, and one at
    // 1200 gives 0.
    const qint64 size = entries.at(i).fileSize;
    const qint64 left = fileSize - offsets.at(i);
    return qBound<qint64>(0, left, size);
}

namespace {

// message receives the text for the user and error the detail. dir.header is filled before the
// magic and version checks, so it is set even when they fail.
bool readDirectory(int fd, CjfDirectory &dir, QString *message, QString *error)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setText(error, errnoText(errno));
        return false;
    }
    dir = CjfDirectory();
    dir.fileSize = st.st_size;
    char head[TCjfHeader::Size];
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    if (got < 0) {
        setText(error, errnoText(errno));
        return false;
    }
    if (got < TCjfHeader::Size) {
        setText(message, notValidCjfMessage());
        setText(error, QStringLiteral("shorter than the 44-byte header"));
        return false;
    }
    dir.header = TCjfHeader::fromBytes(head);
    if (!dir.header.magicOk()) {
        setText(message, notValidCjfMessage());
        setText(error, QStringLiteral("no CJFF magic"));
        return false;
    }
    if (!dir.header.versionOk()) {
        setText(message, unsupportedVersionMessage());
        setText(error, QStringLiteral("version %1").arg(double(dir.header.version)));
        return false;
    }
    const std::int32_t count = dir.header.entryCount;
    // A count of zero or less is an empty show, and it succeeds.
    if (count <= 0)
        return true;
    // The count decides an allocation: it must fit the table and the file.
    const qint64 dirEnd = TCjfHeader::Size + qint64(count) * TCjfEntry::Size;
    if (count > MaxReadEntries || dirEnd > dir.fileSize) {
        setText(message, notValidCjfMessage());
        setText(error, count > MaxReadEntries
                           ? QStringLiteral("%1 entries, more than %2").arg(count).arg(MaxReadEntries)
                           : QStringLiteral("the directory of %1 entries does not fit the file").arg(count));
        return false;
    }
    // The whole directory is read into one buffer, and the loop retries short reads and EINTR.
    QByteArray raw(dirEnd - TCjfHeader::Size, Qt::Uninitialized);
    qint64 have = 0;
    while (have < raw.size()) {
        const ssize_t n = ::pread(fd, raw.data() + have, size_t(raw.size() - have),
                                  off_t(TCjfHeader::Size + have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setText(error, n < 0 ? errnoText(errno) : QStringLiteral("the file ended early"));
            return false;
        }
        have += n;
    }
    dir.entries.reserve(count);
    dir.offsets.reserve(count);
    // Entry data follows the directory back to back: sizes 10 and 20 give offsets dirEnd and
    // dirEnd + 10.
    qint64 offset = dirEnd;
    for (int i = 0; i < count; ++i) {
        TCjfEntry e = TCjfEntry::fromBytes(raw.constData() + qsizetype(i) * TCjfEntry::Size);
        if (e.fileSize < 0) {
            setText(message, notValidCjfMessage());
            setText(error, QStringLiteral("entry %1 has a negative size").arg(i + 1));
            // On a rejected entry the lists are emptied, so no partial directory is left behind.
            dir.entries.clear();
            dir.offsets.clear();
            return false;
        }
        dir.offsets.append(offset);
        offset += e.fileSize;
        dir.entries.append(std::move(e));
    }
    return true;
}

// Creates path afresh for writing. An existing entry of that name is removed
// first, so a link planted in the folder is replaced, never followed.
int createFresh(const QString &path)
{
    // After the unlink, O_EXCL together with O_NOFOLLOW makes open fail, instead of writing
    // through it, if something has taken the name again in between. The permissions 0666 are then
    // narrowed by the umask.
    const QByteArray p = QFile::encodeName(path);
    if (::unlink(p.constData()) != 0 && errno != ENOENT)
        return -1;
    return ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

} // namespace

bool ReadCjfDirectory(const QString &source, CjfDirectory &dir, QString *message, QString *error)
{
    // Only message is cleared here; error is written only when something fails.
    setText(message, QString());
    Fd in(openRead(source));
    if (!in.valid()) {
        setText(error, errnoText(errno));
        return false;
    }
    return readDirectory(in.get(), dir, message, error);
}

bool ExtractFiles(const QString &source, const QString &folder, TCjfHeader &header,
                  CjfShowLists lists, CjfReadReport *report, const CjfProgressFn &progress)
{
    CjfReadReport local;
    CjfReadReport &rep = report ? *report : local;
    // Reset so that fields from an earlier call do not remain.
    rep = CjfReadReport();

    Fd in(openRead(source));
    if (!in.valid()) {
        rep.error = source + QStringLiteral(": ") + errnoText(errno);
        return false;
    }
    CjfDirectory dir;
    const bool ok = readDirectory(in.get(), dir, &rep.message, &rep.error);
    // The header is passed out before the ok check, so the caller gets it even when, for example,
    // the version is refused.
    header = dir.header;
    if (!ok) {
        rep.error = source + QStringLiteral(": ") + rep.error;
        return false;
    }

    // The three lists are emptied before being refilled from this file's entries.
    lists.trackFiles.clear();
    lists.slideFiles.clear();
    lists.slideCaptions.clear();
    const int n = int(dir.entries.size());
    QStringList localNames;
    localNames.reserve(n);
    qint64 total = 0;
    for (int i = 0; i < n; ++i) {
        const TCjfEntry &e = dir.entries.at(i);
        const QString name = safeLocalName(e.fileName, i);
        const QString path = folder + QLatin1Char('/') + name;
        localNames.append(name);
        lists.slideCaptions.append(e.caption);
        // Sorted by the name the file really gets, which for any plain
        // stored name is the stored name itself.
        const QString upper = name.toUpper();
        // contains() matches anywhere in the upper-cased name, not only at its end, so "a.jpg.mid"
        // lands in both lists.
        if (upper.contains(QLatin1String(".JPG")))
            lists.slideFiles.append(path);
        if (upper.contains(QLatin1String(".MID")))
            lists.trackFiles.append(path);
        // The total counts the bytes actually present, not the stored sizes, so progress can reach
        // the total even for a cut-short file.
        total += dir.available(i);
    }

    Copier copier;
    CjfProgress pr;
    pr.fileCount = n;
    pr.bytesTotal = total;
    for (int i = 0; i < n; ++i) {
        pr.fileIndex = i;
        pr.fileName = localNames.at(i);
        if (progress && !progress(pr)) {
            rep.cancelled = true;
            rep.error = QStringLiteral("cancelled");
            return false;
        }
        const QString path = folder + QLatin1Char('/') + localNames.at(i);
        // Each output is created fresh. If two entries map to the same local name, the later one
        // unlinks and replaces the earlier file.
        Fd out(createFresh(path));
        if (!out.valid()) {
            rep.error = path + QStringLiteral(": ") + errnoText(errno);
            return false;
        }
        const qint64 want = dir.available(i);
        // An entry with nothing available skips the copy and leaves an empty file.
        const qint64 got = want == 0 ? 0 : copier.copy(in.get(), dir.offsets.at(i), out.get(), want,
                                                       [&](qint64 step) {
                                                           pr.bytesDone += step;
                                                           return !progress || progress(pr);
                                                       });
        if (got < 0) {
            out.reset();
            QFile::remove(path); // a half-written file is no use to anyone
            rep.cancelled = copier.cancelled;
            rep.error = copier.cancelled
                            ? QStringLiteral("cancelled")
                            : (copier.failedSide == Copier::Side::Write ? path : source)
                                  + QStringLiteral(": ") + errnoText(copier.lastErrno);
            return false;
        }
        // A cut-short entry is recorded with its stored size and the bytes written, and extraction
        // goes on and still succeeds.
        if (got < dir.entries.at(i).fileSize)
            rep.shortEntries.append({i, localNames.at(i), dir.entries.at(i).fileSize, got});
    }
    return true;
}

bool ExtractFiles(const QString &source, const QString &folder, TCjfHeader &header,
                  ShowDocument &doc, CjfReadReport *report, const CjfProgressFn &progress)
{
    // Routes the doc's slide, track and caption lists into the list-based overload.
    return ExtractFiles(source, folder, header,
                        CjfShowLists{doc.slideFiles, doc.trackFiles, doc.slideCaptions}, report,
                        progress);
}

} // namespace lumetra
