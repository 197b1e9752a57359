// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QIODevice>
#include <QString>

#include <memory>

namespace lumetra {

// Where the bytes of a file are: a file of its own, or a stretch of a larger
// one, as a show's .cjf holds its slides and tracks one after another. A
// stretch is read where it lies, with nothing unpacked.
struct FilePart {
    QString path;      // the file that holds the bytes
    qint64 offset = 0; // where they begin in it
    qint64 size = -1;  // how many there are; -1: all to the file's end

    static FilePart whole(const QString &path) { return FilePart{path, 0, -1}; }
    bool isWhole() const { return size < 0; }
    bool operator==(const FilePart &) const = default;
};

// A read-only device over a part of a file: position 0 is the part's first
// byte, and reads end at the part's end (or the file's, when the file is
// shorter than the part). Seekable.
class FilePartDevice : public QIODevice {
public:
    explicit FilePartDevice(const FilePart &part);
    ~FilePartDevice() override;

    // ReadOnly only; false (errorString() says why) when the file cannot be
    // opened or is not a regular file.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    FilePart m_part;
    int m_fd = -1;
    qint64 m_size = 0; // the bytes of the part the file really holds
};

// A device opened for reading on the part: the file itself for a whole file.
// Check isOpen(); errorString() says why it is not.
std::unique_ptr<QIODevice> openFilePart(const FilePart &part);

} // namespace lumetra
