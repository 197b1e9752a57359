// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/ui/imagechecklist.h"

#include "browser/checklistmodel.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace lumetra {

ImageCheckList::ImageCheckList(QWidget *parent)
    : QListView(parent)
    , m_model(new CheckListModel(this))
{
    setModel(m_model);
    setObjectName(QStringLiteral("clb1"));
    // Uniform rows let the view lay out 10,000 names without measuring each.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int ImageCheckList::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void ImageCheckList::selectRow(int row)
{
    if (row < 0 || row >= m_model->count())
        return;
    setCurrentIndex(m_model->index(row));
}

void ImageCheckList::mousePressEvent(QMouseEvent *event)
{
    // A click on an item's box selects the item as well, as a click anywhere
    // on the row does (the view alone would only toggle the box).
    const QModelIndex index = indexAt(event->position().toPoint());
    // A click below the last item keeps the selection (and the preview), as
    // the classic check list does.
    if (!index.isValid()) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && index != currentIndex())
        setCurrentIndex(index);
    QListView::mousePressEvent(event);
}

void ImageCheckList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace lumetra
