// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QIcon>
#include <QPixmap>

namespace lumetra {

// The program's glyphs, drawn once in code so that they stay sharp at any
// scale and need no image plug-in.
struct Icons {
    static QIcon folderOpen();
    static QIcon folderClosed();
    static QIcon drive();
    static QIcon view();
    static QIcon caption();
    static QIcon arrange();
    static QIcon open();
    static QIcon save();
    static QIcon begin();
    static QIcon audio();
    static QIcon application();
    // The picture the preview pane shows when there is nothing to preview.
    static QPixmap noPreview();
};

} // namespace lumetra
