#include "tools/ui/viewwindow.h"

namespace lumetra {

TfmView::TfmView(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmView"));
    setWindowTitle(QStringLiteral("View Image"));
}

} // namespace lumetra
