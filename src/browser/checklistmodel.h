// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "document/showdocument.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QVector>

namespace lumetra {

// The items of the browser's check list: file names with a check mark each.
// Marks set through setChecked/setAllChecked/setItems are the program's own
// and raise nothing; a mark changed through the view (setData with the check
// state role: a click on the box, the space bar) is the user's and raises
// userToggled. A whole listing goes in as one reset, so a folder of 10,000
// images costs one signal, not 10,000.
class CheckListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CheckListModel(QObject *parent = nullptr);

    void setItems(const QStringList &names, const QVector<bool> &marks);
    void clear();

    int count() const { return int(m_names.size()); }
    const QString &name(int row) const { return m_names.at(row); }
    const QStringList &names() const { return m_names; }
    bool isChecked(int row) const { return m_marks.at(row); }
    bool allChecked() const;
    void setChecked(int row, bool on);
    void setAllChecked(bool on);
    // The items with their marks, for SyncSelection.
    QVector<CheckItem> checkItems() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void userToggled(int row);

private:
    QStringList m_names;
    QVector<bool> m_marks;
};

} // namespace lumetra
