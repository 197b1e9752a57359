// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/ui/drivebox.h"

#include "common/ui/icons.h"

#include <QDir>
#include <QSignalBlocker>

namespace lumetra {

DriveBox::DriveBox(QWidget *parent)
    : QComboBox(parent)
    , m_source(&mountedVolumes)
{
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    // QComboBox raises activated only for a user's pick, not for setCurrentIndex by code. A row
    // whose stored root is empty is ignored.
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString root = rootAt(index);
        if (!root.isEmpty())
            emit volumeChosen(root);
    });
}

void DriveBox::setVolumeSource(VolumeSource source)
{
    m_source = std::move(source);
    // The list is rebuilt at once, so it reflects the new source without waiting for the popup.
    refresh();
}

void DriveBox::refresh()
{
    // Blocks the box's signals while clear and addItem rebuild it, so the rebuild raises no change
    // notices.
    const QSignalBlocker block(this);
    clear();
    const QIcon icon = Icons::drive();
    for (const Volume &v : m_source()) {
        QString text = QDir::toNativeSeparators(v.root);
        // The label is added only when it says something the root does not. For example, root
        // "/media/usb" with label "USB" shows "/media/usb  [USB]".
        if (!v.label.isEmpty() && v.label != v.root)
            text += QStringLiteral("  [%1]").arg(v.label);
        // The item data keeps the root as given; rootAt returns it, while the text shows native
        // separators.
        addItem(icon, text, v.root);
    }
    // clear dropped the current index, so the volume of the last shown path is chosen again.
    if (!m_shownPath.isEmpty())
        showVolumeOf(m_shownPath);
}

void DriveBox::showVolumeOf(const QString &path)
{
    // Remembered so that refresh can restore the choice after rebuilding the rows.
    m_shownPath = path;
    // The volume whose root is the longest prefix of the path.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = rootAt(i);
        // A root holds the path when it equals it, is "/", or is a prefix followed by a separator.
        // The separator test keeps "/media/usb" from matching "/media/usb2/x". Among "/" and
        // "/srv", the longer "/srv" wins for "/srv/img".
        const bool holds = path == root || root == QLatin1String("/")
                        || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    const QSignalBlocker block(this);
    // best stays -1 when no root holds the path, leaving no item current.
    setCurrentIndex(best);
}

QString DriveBox::currentRoot() const
{
    return rootAt(currentIndex());
}

QString DriveBox::rootAt(int index) const
{
    return index >= 0 && index < count() ? itemData(index).toString() : QString();
}

void DriveBox::showPopup()
{
    // The volumes are read again on each opening, before the list drops down.
    refresh();
    QComboBox::showPopup();
}

} // namespace lumetra
