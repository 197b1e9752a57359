// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/checklistmodel.h"

namespace lumetra {

CheckListModel::CheckListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void CheckListModel::setItems(const QStringList &names, const QVector<bool> &marks)
{
    Q_ASSERT(names.size() == marks.size());
    beginResetModel();
    m_names = names;
    m_marks = marks;
    // Keeps one mark per name even when the assert is compiled out: missing marks become false and
    // extra ones are dropped.
    m_marks.resize(m_names.size());
    endResetModel();
}

void CheckListModel::clear()
{
    setItems({}, {});
}

// An empty list counts as all checked.
bool CheckListModel::allChecked() const
{
    for (bool m : m_marks)
        if (!m)
            return false;
    return true;
}

void CheckListModel::setChecked(int row, bool on)
{
    // Rows out of range and marks already in that state return quietly, raising no signal.
    if (row < 0 || row >= count() || m_marks.at(row) == on)
        return;
    m_marks[row] = on;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void CheckListModel::setAllChecked(bool on)
{
    // Without this guard, an empty list would make index(count() - 1) ask for row -1.
    if (m_marks.isEmpty())
        return;
    m_marks.fill(on);
    // One dataChanged covers every row, and userToggled is never raised.
    emit dataChanged(index(0), index(count() - 1), {Qt::CheckStateRole});
}

QVector<CheckItem> CheckListModel::checkItems() const
{
    QVector<CheckItem> items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items.append({m_names.at(i), m_marks.at(i)});
    return items;
}

int CheckListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant CheckListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole: // the whole name, when the list cuts it off
        return m_names.at(index.row());
    case Qt::CheckStateRole:
        return m_marks.at(index.row()) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool CheckListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= count())
        return false;
    // Any check state but Qt::Checked, partly checked included, clears the mark.
    const bool on = value.toInt() == Qt::Checked;
    const int row = index.row();
    // An unchanged mark still reports success but raises nothing, so userToggled fires only on a
    // real change.
    if (m_marks.at(row) == on)
        return true;
    m_marks[row] = on;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // Raised after dataChanged, so the view already shows the new mark when listeners run.
    emit userToggled(row);
    return true;
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable
         | Qt::ItemNeverHasChildren;
}

} // namespace lumetra
