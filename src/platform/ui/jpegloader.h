// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/decodebudget.h"
#include "platform/filepart.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

class QIODevice;
class QImageReader;

namespace lumetra {

// Loads JPEG files through QImageReader with the format forced to JPEG (a PNG
// named .jpg is refused) and EXIF orientation applied, so sizes and pixels are
// those of the upright picture.
class JpegLoader {
public:
    // A loader that decodes within `budget`; by default the program's one
    // budget, as set at start-up (currentDecodeBudget()).
    explicit JpegLoader(DecodeBudget budget = currentDecodeBudget());
    ~JpegLoader();
    JpegLoader(const JpegLoader &) = delete;
    JpegLoader &operator=(const JpegLoader &) = delete;

    // Opens the file and reads its header only. False when it is missing,
    // unreadable or not a JPEG image; errorString() then names the cause.
    bool open(const QString &path);
    // The same for an image whose bytes are a part of a larger file (a
    // slide read where it lies in a show's .cjf).
    bool open(const FilePart &part);
    // The upright image's size, valid after a successful open.
    QSize size() const { return m_size; }
    // Decodes the image opened last at the given upright size; libjpeg scales
    // in the DCT domain on the way, so a large photo shown small is never
    // decoded whole. An empty size decodes at full size. A null image on
    // failure, also when the decode would take more than the budget.
    QImage read(const QSize &size = QSize());
    QString errorString() const { return m_error; }
    // What the picture may take when decoded: the loader's budget, less what
    // libjpeg keeps of the file opened last beside the picture (the whole
    // image's coefficients of a progressive file).
    const DecodeBudget &budget() const { return m_available; }
    // From the next open on, the file's bytes stop coming once `flag` is set
    // (by any thread), so that a decode nobody wants any more ends within a
    // few kilobytes; what read() returns then is meaningless and the caller,
    // which set the flag, throws it away. The flag must outlive the loader.
    void abortWhen(const std::atomic_bool *flag) { m_abort = flag; }

    // Convenience: open and read in one go.
    static QImage load(const QString &path, const QSize &size = QSize());

    // Qt refuses to allocate more than its allocation limit for one image,
    // 128 MB by default (a photo of about 32 megapixels decoded whole), and
    // the limit holds for every reader of the program at once. The program
    // sets it once, at start-up, from its decode budget; nothing else
    // changes it.
    static void useDecodeBudget(const DecodeBudget &budget);
    // The budget Qt's limit holds now: the program's, once set.
    static DecodeBudget currentDecodeBudget();

private:
    // The cause of a failed open or read, from the file's bytes when they
    // tell it, else the decoder's own words.
    QString failure(const QString &decoderError) const;
    // A reader of the file at m_part, JPEG forced, turned upright.
    std::unique_ptr<QImageReader> makeReader();

    DecodeBudget m_budget;
    DecodeBudget m_available;
    FilePart m_part;
    // The reader's file, when it can be aborted (it outlives the reader).
    std::unique_ptr<QIODevice> m_file;
    // The reader that read the header goes on to decode: one open and one
    // header parse per image.
    std::unique_ptr<QImageReader> m_reader;
    const std::atomic_bool *m_abort = nullptr;
    QSize m_size;
    bool m_rotated = false; // stored sideways: the header's size is transposed
    QString m_error;
};

} // namespace lumetra
