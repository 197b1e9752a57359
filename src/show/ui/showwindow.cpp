#include "show/ui/showwindow.h"

namespace lumetra {

TfmShow::TfmShow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fmShow"));
    setWindowTitle(QStringLiteral("Lumetra"));
}

} // namespace lumetra
