// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and opening a show of about 1 GB (40 files of 25 MB), beside plain
// copies of the same bytes in the same run. The goal is at least 0.8 of the
// plain copy's throughput. A save flushes the show to disk before it replaces
// the old one, so its fair comparison is the plain copy that is flushed too;
// an open unpacks 40 files, as does the last plain copy.
//
// The files go to a scratch folder under $LUMETRA_BENCH_DIR, or beside this
// binary (not /tmp, which is often a small RAM disk); it is removed at the end.
#include "document/textlist.h"
#include "showfile/cjfformat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

using namespace lumetra;

namespace {

constexpr int kFiles = 40;
constexpr qint64 kFileSize = 25 * 1000 * 1000;
constexpr qint64 kTotal = kFiles * kFileSize;

struct Scratch {
    std::unique_ptr<QTemporaryDir> dir;
    QStringList sources;
    QString show; // a saved show of the sources, for the open benchmarks
};
Scratch g;

QString scratchPath(const QString &name)
{
    return g.dir->filePath(name);
}

bool makeSources()
{
    QByteArray block(1 << 20, Qt::Uninitialized);
    quint32 x = 12345;
    for (int f = 0; f < kFiles; ++f) {
        const QString path = scratchPath(QStringLiteral("src/slide%1.jpg").arg(f, 2, 10, QLatin1Char('0')));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return false;
        for (qint64 left = kFileSize; left > 0;) {
            for (char &c : block) {
                x = x * 1103515245u + 12345u;
                c = char(x >> 23);
            }
            const qint64 n = qMin<qint64>(left, block.size());
            if (out.write(block.constData(), n) != n)
                return false;
            left -= n;
        }
        g.sources.append(path);
    }
    g.show = scratchPath(QStringLiteral("show.cjf"));
    return CombineFiles(g.sources, g.show, TCjfHeader::make(kFiles, 10, true, true, true, true), TextList{});
}

void syncFile(const std::filesystem::path &p)
{
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The plain copy: each of the 40 files to another folder, as cp does.
void plainCopyFiles(benchmark::State &state, bool sync)
{
    const std::filesystem::path out = scratchPath(QStringLiteral("copy")).toStdString();
    for (auto _ : state) {
        std::filesystem::create_directories(out);
        for (const QString &s : g.sources) {
            const std::filesystem::path from = s.toStdString();
            const auto to = out / from.filename();
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
            if (sync)
                syncFile(to);
        }
        state.PauseTiming();
        std::filesystem::remove_all(out);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kTotal);
}

void BM_PlainCopy_Files(benchmark::State &state) { plainCopyFiles(state, false); }
void BM_PlainCopy_FilesFsync(benchmark::State &state) { plainCopyFiles(state, true); }

// Save: CombineFiles writes beside the target, flushes to disk and renames.
void BM_CombineFiles_Save(benchmark::State &state)
{
    const QString target = scratchPath(QStringLiteral("saved.cjf"));
    const TCjfHeader header = TCjfHeader::make(kFiles, 10, true, true, true, true);
    for (auto _ : state) {
        if (!CombineFiles(g.sources, target, header, TextList{})) {
            state.SkipWithError("CombineFiles failed");
            break;
        }
        state.PauseTiming();
        QFile::remove(target);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kTotal);
}

// The plain copy for an open: the .cjf as one file.
void BM_PlainCopy_Show(benchmark::State &state)
{
    const std::filesystem::path from = g.show.toStdString();
    const std::filesystem::path to = scratchPath(QStringLiteral("copy.cjf")).toStdString();
    for (auto _ : state) {
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        state.PauseTiming();
        std::filesystem::remove(to);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kTotal);
}

// The plain copy in the shape of an open: the same byte ranges of the .cjf
// into 40 files with sendfile, with no checks and no names to work out.
void BM_PlainCopy_ShowTo40Files(benchmark::State &state)
{
    const QString work = scratchPath(QStringLiteral("plain40"));
    const int in = ::open(QFile::encodeName(g.show).constData(), O_RDONLY | O_CLOEXEC);
    for (auto _ : state) {
        QDir().mkpath(work);
        off_t offset = TCjfHeader::Size + kFiles * TCjfEntry::Size;
        for (int f = 0; f < kFiles; ++f) {
            const QByteArray name = QFile::encodeName(work + QStringLiteral("/f%1").arg(f));
            const int out = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            for (qint64 left = kFileSize; left > 0;) {
                const ssize_t n = ::sendfile(out, in, &offset, size_t(left));
                if (n <= 0)
                    break;
                left -= n;
            }
            ::close(out);
        }
        state.PauseTiming();
        QDir(work).removeRecursively();
        state.ResumeTiming();
    }
    ::close(in);
    state.SetBytesProcessed(state.iterations() * kTotal);
}

// Open: ExtractFiles unpacks the 40 files into a working folder.
void BM_ExtractFiles_Open(benchmark::State &state)
{
    const QString work = scratchPath(QStringLiteral("work"));
    for (auto _ : state) {
        QDir().mkpath(work);
        TextList slides, tracks, captions;
        TCjfHeader header;
        if (!ExtractFiles(g.show, work, header, CjfShowLists{slides, tracks, captions})) {
            state.SkipWithError("ExtractFiles failed");
            break;
        }
        state.PauseTiming();
        QDir(work).removeRecursively();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kTotal);
}

} // namespace

BENCHMARK(BM_PlainCopy_Files)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopy_FilesFsync)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CombineFiles_Save)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopy_Show)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCopy_ShowTo40Files)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExtractFiles_Open)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    const QByteArray base = qgetenv("LUMETRA_BENCH_DIR");
    const QString parent = base.isEmpty()
        ? QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath()
        : QString::fromLocal8Bit(base);
    g.dir = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/bench_cjf-XXXXXX"));
    if (!g.dir->isValid() || !makeSources()) {
        fprintf(stderr, "bench_cjf: cannot prepare %lld bytes under %s\n", kTotal, qPrintable(parent));
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g.dir.reset(); // removes every scratch file
    return 0;
}
