#include "tools/ui/printpreview.h"

namespace lumetra {

TfmPreview::TfmPreview(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
}

} // namespace lumetra
