// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the code-drawn icons into a hicolor icon tree at build time:
//   lumetra-render-icons OUTDIR ICON_NAME SIZE...
// writes OUTDIR/hicolor/NxN/apps/ICON_NAME.png and
// OUTDIR/hicolor/NxN/mimetypes/application-x-lumetra-show.png for each size,
// so the installed PNGs are the very picture the window shows.
#include "common/ui/appicons.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <cstdio>

namespace {

bool save(const QImage &image, const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG")) {
        std::fprintf(stderr, "lumetra-render-icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: lumetra-render-icons OUTDIR ICON_NAME SIZE...\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
    const QString iconName = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLatin1(argv[i]).toInt(&ok);
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "lumetra-render-icons: bad size %s\n", argv[i]);
            return 2;
        }
        const QString dir = out + QStringLiteral("%1x%1/").arg(size);
        if (!save(lumetra::renderIcon(lumetra::paintApplicationIcon, size),
                  dir + QStringLiteral("apps/") + iconName + QStringLiteral(".png"))
            || !save(lumetra::renderIcon(lumetra::paintShowFileIcon, size),
                     dir + QStringLiteral("mimetypes/application-x-lumetra-show.png")))
            return 1;
    }
    return 0;
}
