// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/querymusicselect.h"

#include "show/ui/selectsongdialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumetra {

TfmQueryMusicSelect::TfmQueryMusicSelect(TfmSelectSong &selectSong, QWidget *parent)
    : QDialog(parent), m_selectSong(selectSong)
{
    setObjectName(QStringLiteral("fmQueryMusicSelect"));
    setWindowTitle(tr("Advisory"));
    // Modal to the window that opened it: the help window stays usable.
    setWindowModality(Qt::WindowModal);
    setModal(true);

    // The message is split over three labels, one per line, stacked with no spacing between them.
    Label1 = new QLabel(tr("Music tracks have been enabled, but no music tracks have"), this);
    Label2 = new QLabel(tr("been selected.  You may select tracks now, or continue without"), this);
    Label3 = new QLabel(tr("musical effects."), this);
    btSelect = new QPushButton(tr("Select &Music Tracks"), this);
    btContinue = new QPushButton(tr("&Continue without Music"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    btSelect->setObjectName(QStringLiteral("btSelect"));
    btContinue->setObjectName(QStringLiteral("btContinue"));
    connect(btSelect, &QPushButton::clicked, this, &TfmQueryMusicSelect::btSelectClick);
    connect(btContinue, &QPushButton::clicked, this, &TfmQueryMusicSelect::btContinueClick);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(0);
    for (QLabel *l : {Label1, Label2, Label3})
        column->addWidget(l);
    column->addSpacing(8);
    // The stretch takes any height that the fixed size adds beyond the layout's own need, which
    // keeps the buttons at the bottom.
    column->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // The stretches on both sides centre the pair of buttons.
    buttons->addStretch(1);
    buttons->addWidget(btSelect);
    buttons->addWidget(btContinue);
    buttons->addStretch(1);
    column->addLayout(buttons);
    // The designed size, or more where the system's font needs it.
    setFixedSize(sizeHint().expandedTo(QSize(308, 77)));
}

void TfmQueryMusicSelect::btSelectClick()
{
    // This dialog is hidden first so that only the track dialog shows while it runs. exec blocks
    // until the track dialog closes.
    hide();
    m_selectSong.exec();
    // This dialog is accepted whatever the track dialog returned, so the caller goes on either
    // way.
    accept();
}

void TfmQueryMusicSelect::btContinueClick()
{
    // Accepting changes nothing, so the show goes on without tracks.
    accept();
}

} // namespace lumetra
