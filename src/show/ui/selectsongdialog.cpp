#include "show/ui/selectsongdialog.h"

namespace lumetra {

TfmSelectSong::TfmSelectSong(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmSelectSong"));
    setWindowTitle(QStringLiteral("Select Audio Tracks"));
}

} // namespace lumetra
