#include "tools/ui/captiondialog.h"

namespace lumetra {

TfmCaption::TfmCaption(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmCaption"));
    setWindowTitle(QStringLiteral("Edit Slide Caption"));
}

} // namespace lumetra
