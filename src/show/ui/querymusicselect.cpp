#include "show/ui/querymusicselect.h"

namespace lumetra {

TfmQueryMusicSelect::TfmQueryMusicSelect(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmQueryMusicSelect"));
    setWindowTitle(QStringLiteral("Lumetra"));
}

} // namespace lumetra
