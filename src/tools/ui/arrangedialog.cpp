#include "tools/ui/arrangedialog.h"

namespace lumetra {

TfmArrange::TfmArrange(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmArrange"));
    setWindowTitle(QStringLiteral("Arrange Slides"));
}

} // namespace lumetra
