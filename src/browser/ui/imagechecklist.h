// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QListView>

namespace lumetra {

class CheckListModel;

// The check list (clb1): one row per image name with its check box. Enter is
// reported as enterPressed (clb1KeyPress) instead of opening an editor; the
// space bar and a click on a box toggle the mark as the user's own toggle.
class ImageCheckList : public QListView {
    Q_OBJECT
public:
    explicit ImageCheckList(QWidget *parent = nullptr);

    CheckListModel *checkModel() const { return m_model; }
    // The selected row, or -1.
    int selectedRow() const;
    void selectRow(int row);

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    CheckListModel *m_model;
};

} // namespace lumetra
