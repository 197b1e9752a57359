#pragma once
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class QImageReader;

namespace lumetra {

// Loads JPEG files through QImageReader with the format forced to JPEG (a PNG
// named .jpg is refused) and EXIF orientation applied, so sizes and pixels are
// those of the upright picture.
class JpegLoader {
public:
    JpegLoader();
    ~JpegLoader();
    JpegLoader(const JpegLoader &) = delete;
    JpegLoader &operator=(const JpegLoader &) = delete;

    // Opens the file and reads its header only. False when it is missing,
    // unreadable or not a JPEG image.
    bool open(const QString &path);
    // The upright image's size, valid after a successful open.
    QSize size() const { return m_size; }
    // Decodes the image opened last at the given upright size; libjpeg scales
    // in the DCT domain on the way, so a large photo shown small is never
    // decoded whole. An empty size decodes at full size. A null image on
    // failure.
    QImage read(const QSize &size = QSize());
    QString errorString() const { return m_error; }

    // Qt refuses to decode more than its allocation limit, 128 MB by default
    // (a photo of about 32 megapixels), and the limit holds for every reader
    // of the program at once. Raises it to `megabytes` when it is lower;
    // never lowers it, so no decode elsewhere loses room it had.
    static void raiseAllocationLimit(int megabytes);

    // Convenience: open and read in one go.
    static QImage load(const QString &path, const QSize &size = QSize());

    // Qt refuses by default to allocate more than 128 MB for one image (a
    // photo of about 32 megapixels decoded whole). Every read raises the
    // limit to what the decode needs, up to this bound, so a 100-megapixel photo
    // shown at its natural size decodes while a file that claims to be a
    // 60000 x 60000 picture is refused unless it is shown reduced.
    static constexpr int MaxDecodeMB = 2048;
    // The limit, in megabytes, of a read of an image of this upright size at
    // the given size (empty: the full size). A reduced read allocates what
    // libjpeg's 1/2, 1/4 or 1/8 scale gives before the last step to the exact
    // size. Above MaxDecodeMB the read fails.
    static int allocationLimitMB(const QSize &fullSize, const QSize &target = QSize());

private:
    QString m_path;
    // The reader that read the header goes on to decode: one open and one
    // header parse per image.
    std::unique_ptr<QImageReader> m_reader;
    QSize m_size;
    bool m_rotated = false; // stored sideways: the header's size is transposed
    QString m_error;
};

} // namespace lumetra
