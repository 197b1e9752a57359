// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/volumes.h"

#include <QComboBox>
#include <functional>

namespace lumetra {

// The drive box (drlb1): the mounted volumes by root path and label. The list
// is read again each time it opens, so volumes plugged in or taken away since
// show up or go.
class DriveBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveBox(QWidget *parent = nullptr);

    using VolumeSource = std::function<QList<Volume>()>;
    // Where the volumes come from (the machine's, unless a test says otherwise).
    void setVolumeSource(VolumeSource source);

    void refresh();
    // Shows the volume that holds the path, without raising a change.
    void showVolumeOf(const QString &path);
    QString currentRoot() const;
    QString rootAt(int index) const;

    void showPopup() override;

signals:
    // The user picked a volume.
    void volumeChosen(const QString &root);

private:
    VolumeSource m_source;
    QString m_shownPath;
};

} // namespace lumetra
