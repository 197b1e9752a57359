// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/ui/selectsongdialog.h"

#include "document/showdocument.h"
#include "document/tracknames.h"
#include "help/helpcontext.h"
#include "help/ui/contexthelp.h"
#include "platform/mididevice.h"
#include "platform/threadhandover.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace lumetra {

namespace {
// The grid's row height in pixels. The header, which holds the top row, is one pixel taller.
constexpr int kRowHeight = 18;
// These are the widths of the grid's three columns. The grid's minimum width is taken from the
// first two plus 24.
constexpr int kColumnWidths[] = {35, 139, 106};
// The item data that holds a song's line.
constexpr int SongLineRole = Qt::UserRole + 1;

// A library item: its file name, and under a song's name its line, smaller
// and in the muted colour of the palette.
class TrackItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // An item without a song line is drawn by the standard delegate. An item with one is drawn in
    // two passes: first its whole cell's background and selection with no text, then its name over
    // just the top strip, and last the song line under it in a smaller font.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString line = index.data(SongLineRole).toString();
        if (line.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem top = option;
        initStyleOption(&top, index);
        // The name's strip is the font's height plus 2. With a 16-pixel font, the strip is 18
        // pixels and the song line starts 18 pixels below the item's top. sizeHint uses the same
        // sum.
        const int nameHeight = top.fontMetrics.height() + 2;
        // The selection's background spans both lines.
        QStyleOptionViewItem whole = top;
        whole.text.clear();
        const QWidget *widget = option.widget;
        // Without a widget in the option, the application's style draws the item.
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &whole, painter, widget);
        top.rect.setHeight(nameHeight);
        // Without these two lines, the name's pass would paint the background over the top strip
        // again and draw a second focus frame inside the first.
        top.backgroundBrush = Qt::NoBrush;
        top.state &= ~QStyle::State_HasFocus;
        style->drawControl(QStyle::CE_ItemViewItem, &top, painter, widget);

        QFont small = option.font;
        small.setPointSizeF(small.pointSizeF() * 0.85);
        const QFontMetrics fm(small);
        // The song line is inset 6 pixels on the left and 2 on the right, and runs from under the
        // name to the item's bottom.
        const QRect lineRect = option.rect.adjusted(6, nameHeight, -2, 0);
        painter->save();
        painter->setFont(small);
        const bool selected = option.state & QStyle::State_Selected;
        // On a selected item, the line takes the highlighted text colour so it stays readable on
        // the selection.
        painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                                 : option.palette.color(QPalette::PlaceholderText));
        // A line too long for the list is cut with an ellipsis at its end.
        painter->drawText(lineRect, Qt::AlignLeft | Qt::AlignTop, fm.elidedText(line, Qt::ElideRight, lineRect.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (!index.data(SongLineRole).toString().isEmpty()) {
            QFont small = option.font;
            small.setPointSizeF(small.pointSizeF() * 0.85);
            // The height must match what paint draws: name height + 2 + small height + 2. With a
            // 16-pixel font and a 14-pixel small font this gives 34. Changing 0.85 or the +2 in
            // one method means changing it in the other.
            size.setHeight(option.fontMetrics.height() + 2 + QFontMetrics(small).height() + 2);
        }
        return size;
    }
};
} // namespace

// Members are built in their declaration order, so audioDir is set before the rest. The stop flag
// is shared so the pool's task can keep reading it through its own copy.
TfmSelectSong::TfmSelectSong(ShowDocument &doc, const QString &exeDir, MidiDevice &preview,
                             QWidget *parent, SongDecoderMaker songs)
    : QDialog(parent), audioDir(trackLibraryDir(exeDir)), m_doc(doc), m_preview(preview),
      m_tracks(doc, exeDir), m_songs(std::move(songs)),
      m_stopProbes(std::make_shared<std::atomic_bool>(false)), m_handOver(new ThreadHandOver(this))
{
    // One song at a time: a library is read from one disk.
    m_probes.setMaxThreadCount(1);
    // FormCreate: the library folder exists from here on (failure ignored).
    createTrackLibrary(exeDir);
    // The controls are built only after the library folder has been created.
    buildControls();
}

// The flag is set first, so a running task returns at its next song instead of working through its
// whole list. clear then drops the queued tasks, and waitForDone blocks until the running one has
// ended.
TfmSelectSong::~TfmSelectSong()
{
    // A song being read is finished; the others are not begun.
    m_stopProbes->store(true);
    m_probes.clear();
    m_probes.waitForDone();
}

void TfmSelectSong::buildControls()
{
    setObjectName(QStringLiteral("fmSelectSong"));
    setWindowTitle(tr("Select Audio Tracks"));
    // Modal to the window that opened it: the help window stays usable.
    setWindowModality(Qt::WindowModal);
    // This adds the title bar's context help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    setModal(true);
    // The dialog's size is fixed.
    setFixedSize(391, 296);

    Label1 = new QLabel(tr("Selected Tracks"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(tr("Available Audio Tracks"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    lbxMusicFiles = new QListWidget(this);
    lbxMusicFiles->setObjectName(QStringLiteral("lbxMusicFiles"));
    setHelpContext(lbxMusicFiles, HelpContext::TrackLibrary);
    lbxMusicFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxMusicFiles->setDragEnabled(true);
    lbxMusicFiles->setDragDropMode(QAbstractItemView::DragOnly);
    lbxMusicFiles->setItemDelegate(new TrackItemDelegate(lbxMusicFiles));
    lbxMusicFiles->setUniformItemSizes(false);
    // Return and Enter reach the list itself, and mouse presses reach its viewport. Both are taken
    // in eventFilter.
    lbxMusicFiles->installEventFilter(this);
    lbxMusicFiles->viewport()->installEventFilter(this);
    // On the change of selection, not of the current row: a mouse press makes
    // the item current before it selects it, a key does both at once.
    connect(lbxMusicFiles, &QListWidget::itemSelectionChanged, this, [this] {
        // m_selectingByCode is set while FormShow or btPreviewClick selects an item, so a
        // selection made by code does not restart a preview.
        if (!m_selectingByCode)
            lbxMusicFilesClick();
    });
    connect(lbxMusicFiles, &QListWidget::itemDoubleClicked, this,
            [this] { lbxMusicFilesDblClick(); });

    // The table starts one row short of MinRows because the header serves as row 0. writeGrid sets
    // the real count.
    stgTracks = new QTableWidget(TrackSelection::MinRows - 1, 3, this);
    stgTracks->setObjectName(QStringLiteral("stgTracks"));
    setHelpContext(stgTracks, HelpContext::TrackGrid);
    stgTracks->setFocusPolicy(Qt::NoFocus); // not a tab stop
    stgTracks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid is display only: there is no focus, no editing and no selection. It changes only by
    // drops, double-clicks, Enter and Clear.
    stgTracks->setSelectionMode(QAbstractItemView::NoSelection);
    stgTracks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stgTracks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    stgTracks->verticalHeader()->hide();
    stgTracks->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    stgTracks->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView *top = stgTracks->horizontalHeader();
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setSectionsClickable(false);
    top->setHighlightSections(false);
    top->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The header is one pixel taller than a row.
    top->setFixedHeight(kRowHeight + 1);
    for (int c = 0; c < 3; ++c) {
        stgTracks->setColumnWidth(c, kColumnWidths[c]);
        // Every header item is created here, so writeGrid and cell can use horizontalHeaderItem
        // without a null check.
        stgTracks->setHorizontalHeaderItem(c, new QTableWidgetItem);
    }
    // A drop anywhere on the grid, the fixed top row included.
    for (QWidget *target : {stgTracks->viewport(), top->viewport()}) {
        target->setAcceptDrops(true);
        // These filters send the grid's drag events to eventFilter, which takes them before the
        // table's own drop handling.
        target->installEventFilter(this);
    }

    btReset = new QPushButton(tr("&Clear Selections"), this);
    btReset->setObjectName(QStringLiteral("btReset"));
    btPreview = new QPushButton(tr("&Preview"), this);
    btPreview->setObjectName(QStringLiteral("btPreview"));
    setHelpContext(btPreview, HelpContext::TrackPreview);
    btClxPreview = new QPushButton(tr("&Stop"), this);
    btClxPreview->setObjectName(QStringLiteral("btClxPreview"));
    setHelpContext(btClxPreview, HelpContext::TrackPreview);
    btClxPreview->hide();
    btDone = new QPushButton(tr("&Ok"), this);
    btDone->setObjectName(QStringLiteral("btDone"));
    for (QPushButton *b : {btReset, btPreview, btClxPreview, btDone})
        b->setAutoDefault(false); // Enter in the list chooses a track
    connect(btReset, &QPushButton::clicked, this, &TfmSelectSong::btResetClick);
    connect(btPreview, &QPushButton::clicked, this, &TfmSelectSong::btPreviewClick);
    connect(btClxPreview, &QPushButton::clicked, this, &TfmSelectSong::btClxPreviewClick);
    connect(btDone, &QPushButton::clicked, this, &TfmSelectSong::btDoneClick);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    grid->addWidget(Label1, 0, 0);
    // The grid spans rows 1–5 of column 0, and the bevel spans all six rows. Row 4 is a gap of at
    // least 8 pixels between Clear and Ok, and row 1's stretch gives the list the spare height.
    grid->addWidget(stgTracks, 1, 0, 5, 1);
    grid->addWidget(Bevel1, 0, 1, 6, 1);
    grid->addWidget(Label2, 0, 2);
    grid->addWidget(lbxMusicFiles, 1, 2);
    grid->addWidget(btPreview, 2, 2);
    grid->addWidget(btClxPreview, 2, 2); // in the same place
    grid->addWidget(btReset, 3, 2);
    grid->addWidget(btDone, 5, 2);
    grid->setRowStretch(1, 1);
    grid->setRowMinimumHeight(4, 8);
    grid->setColumnStretch(0, 1);
    // The grid is kept wide enough for its first two columns plus 24.
    stgTracks->setMinimumWidth(kColumnWidths[0] + kColumnWidths[1] + 24);
    lbxMusicFiles->setMinimumWidth(130);
    // The grid starts filled from the empty selection, before the dialog is first shown.
    writeGrid();
}

// ---- The grid ------------------------------------------------------------------

void TfmSelectSong::writeGrid()
{
    // The track selection's row 0 goes into the header, and its rows 1..n-1 go into table rows
    // 0..n-2. With 5 rows, the table has 4 rows, and track row 3 lands in table row 2.
    const int rows = m_tracks.rowCount();
    stgTracks->setRowCount(rows - 1);
    const QBrush fixed = palette().button();
    for (int r = 0; r < rows; ++r) {
        // Only the number and name columns are written; the third column stays empty.
        for (int c = 0; c < 2; ++c) {
            const QString text = c == 0 ? m_tracks.number(r) : m_tracks.name(r);
            if (r == 0) {
                stgTracks->horizontalHeaderItem(c)->setText(text);
                continue;
            }
            QTableWidgetItem *item = stgTracks->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                // Items are only enabled, not selectable or editable. Each gets the button brush
                // when it is created, so both written columns look fixed.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixed); // the fixed columns
                stgTracks->setItem(r - 1, c, item);
            }
            item->setText(text);
        }
    }
}

QString TfmSelectSong::cell(int row, int column) const
{
    // Row 0 is read from the header. A table cell without an item reads as empty.
    if (row == 0)
        return stgTracks->horizontalHeaderItem(column)->text();
    const QTableWidgetItem *item = stgTracks->item(row - 1, column);
    return item ? item->text() : QString();
}

int TfmSelectSong::gridRowCount() const
{
    // The count includes the header's row.
    return stgTracks->rowCount() + 1;
}

void TfmSelectSong::FillTrackGrid(const TextList &list)
{
    // Each change goes to m_tracks first and the grid is rewritten from it, so the grid is only a
    // view of the selection.
    m_tracks.fill(list);
    writeGrid();
}

void TfmSelectSong::AddTrack(const QString &name)
{
    m_tracks.addTrack(name);
    writeGrid();
}

void TfmSelectSong::btResetClick()
{
    m_tracks.clear();
    writeGrid();
}

// ---- Showing and closing ---------------------------------------------------------

void TfmSelectSong::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show that the program asks for reads the library again; a show that comes from the
    // window system does not.
    if (!event->spontaneous())
        FormShow();
}

void TfmSelectSong::FormShow()
{
    // The library is read afresh: tracks imported since the last showing appear.
    m_selectingByCode = true;
    lbxMusicFiles->clear();
    lbxMusicFiles->addItems(listTrackLibrary(audioDir));
    // Known lines are applied here at once, and the rest are read on the pool.
    describeSongs();
    btPreview->setEnabled(lbxMusicFiles->count() > 0);
    // The grid is reloaded from the document's trackFiles on every showing.
    FillTrackGrid(m_doc.trackFiles);
    if (lbxMusicFiles->count() > 0)
        m_preview.prepare(); // a preview may follow: the synthesizer loads meanwhile
    lbxMusicFiles->setFocus();
    if (lbxMusicFiles->count() > 0)
        lbxMusicFiles->setCurrentRow(0);
    m_selectingByCode = false;
}

// ---- The songs' lines -------------------------------------------------------------

QString TfmSelectSong::songText(int row) const
{
    const QListWidgetItem *item = lbxMusicFiles->item(row);
    // A row out of range gives an empty string.
    return item ? item->data(SongLineRole).toString() : QString();
}

void TfmSelectSong::describeSongs()
{
    // A new listing number is taken here. songDescribed compares it with the number that each read
    // carried.
    ++m_listing;
    struct Wanted {
        QString name, path;
        qint64 size;
        QDateTime modified;
    };
    QList<Wanted> wanted;
    for (int row = 0; row < lbxMusicFiles->count(); ++row) {
        QListWidgetItem *item = lbxMusicFiles->item(row);
        const QString name = item->text();
        // Names that isSongName rejects get no line and are never read.
        if (!isSongName(name))
            continue;
        const QString path = m_tracks.libraryPath(name);
        const QFileInfo fi(path);
        const auto known = m_songLines.constFind(path);
        // A cached line is reused only while the file's size and modification time both still
        // match. Otherwise the song is read again.
        if (known != m_songLines.cend() && known->size == fi.size() && known->modified == fi.lastModified()) {
            item->setData(SongLineRole, known->text);
            item->setToolTip(known->text);
        } else if (m_songs) {
            wanted.append({name, path, fi.size(), fi.lastModified()});
        }
    }
    if (wanted.isEmpty())
        return;
    // Songs of an earlier listing that are still being read are left.
    m_probes.clear();
    const int listing = m_listing;
    // The task holds its own copies of the list, the maker, the stop flag and the hand-over.
    // `this` is used only inside the callback posted back.
    startOnPool(m_probes, [wanted, listing, songs = m_songs, stop = m_stopProbes,
                           handOver = m_handOver, this] {
        for (const Wanted &w : wanted) {
            // The stop flag is checked before each song, so the destructor waits for at most one
            // song's read.
            if (stop->load())
                return;
            QString text;
            // Each song gets a fresh decoder. A maker that returns none, or a failed open, leaves
            // the text empty. close is called even when open failed.
            if (std::unique_ptr<SongDecoder> decoder = songs()) {
                if (decoder->open(w.path, 48000)) {
                    const SongInfo info = decoder->info();
                    text = songListingText(info.title, info.artist, info.seconds);
                }
                decoder->close();
            }
            // The dialog waits for this task before it goes, so the hand-over
            // is there to take the line.
            handOver->post([this, listing, w, text] {
                songDescribed(listing, w.name, w.path, w.size, w.modified, text);
            });
        }
    });
}

void TfmSelectSong::songDescribed(int listing, const QString &name, const QString &path, qint64 size,
                                  const QDateTime &modified, const QString &text)
{
    // A song that cannot be read is listed by its name only (the preview
    // and the show say why it does not play); it is read again next time.
    if (text.isEmpty())
        return;
    // The line is cached even when it belongs to an earlier listing, so the next showing reuses it
    // without reading the song again.
    m_songLines.insert(path, {size, modified, text});
    // A line from an earlier listing touches no item, since the list may have been rebuilt since
    // that listing.
    if (listing != m_listing)
        return;
    // Items are looked up by exact, case-sensitive name, because rows may have moved. Every item
    // with that name gets the line.
    const QList<QListWidgetItem *> items = lbxMusicFiles->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    for (QListWidgetItem *item : items) {
        item->setData(SongLineRole, text);
        item->setToolTip(text);
    }
}

void TfmSelectSong::done(int result)
{
    // FormClose runs before the base class ends exec, so the status bar is updated by the time the
    // caller goes on.
    FormClose();
    QDialog::done(result);
}

void TfmSelectSong::FormClose()
{
    // The main window's status bar counts the new choice.
    emit m_doc.statusBarUpdate();
}

void TfmSelectSong::btDoneClick()
{
    // The preview is stopped and Preview is shown again, so the next showing starts with nothing
    // playing.
    m_preview.close();
    showPreviewButton(true);
    accept();
}

// ---- Choosing --------------------------------------------------------------------

QString TfmSelectSong::selectedName() const
{
    const QListWidgetItem *item = lbxMusicFiles->currentItem();
    // The current item counts only while it is also selected. Between a mouse press and its
    // selection, this gives an empty name.
    return item && item->isSelected() ? item->text() : QString();
}

void TfmSelectSong::lbxMusicFilesDblClick()
{
    const QString name = selectedName();
    // With nothing selected, nothing is added.
    if (!name.isEmpty())
        AddTrack(name);
}

void TfmSelectSong::lbxMusicFilesKeyPress(QChar key)
{
    // Only a carriage return adds the track; any other key is ignored here.
    if (key == QChar(13))
        lbxMusicFilesDblClick();
}

void TfmSelectSong::lbxMusicFilesMouseDown(const QPoint &pos)
{
    // A press below the last item begins nothing.
    if (const QListWidgetItem *item = lbxMusicFiles->itemAt(pos))
        dragName = item->text();
}

bool TfmSelectSong::stgTracksDragOver(const QObject *source) const
{
    // A drag whose source is not a widget of this application has a null source and is refused.
    return source && source == lbxMusicFiles;
}

void TfmSelectSong::stgTracksDragDrop(const QObject *source)
{
    // Always appended at the end, whatever row it was dropped on.
    if (stgTracksDragOver(source) && !dragName.isEmpty())
        AddTrack(dragName);
}

bool TfmSelectSong::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbxMusicFiles && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and Enter are consumed, so they add a track and no other handler acts on them.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lbxMusicFilesKeyPress(QChar(13));
            return true;
        }
    } else if (watched == lbxMusicFiles->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The press is not consumed, so the list still selects the item and can start the drag.
        lbxMusicFilesMouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
    } else if (watched == stgTracks->viewport() || watched == stgTracks->horizontalHeader()->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *e = static_cast<QDragMoveEvent *>(event);
            // Accepting the enter event is what lets the later move and drop events arrive. A
            // refused source shows the no-drop cursor.
            if (stgTracksDragOver(e->source()))
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            if (stgTracksDragOver(e->source())) {
                stgTracksDragDrop(e->source());
                e->acceptProposedAction();
            } else {
                e->ignore();
            }
            // All three drag events are consumed, so the table never handles a drop itself.
            return true;
        }
        default:
            break;
        }
    }
    // Every other event goes to the base class.
    return QDialog::eventFilter(watched, event);
}

// ---- Preview ---------------------------------------------------------------------

void TfmSelectSong::showPreviewButton(bool preview)
{
    // Both buttons sit in the same grid cell, and only one of them is shown. A hidden Preview
    // button is the sign that a preview is playing.
    btClxPreview->setVisible(!preview);
    btPreview->setVisible(preview);
}

void TfmSelectSong::btPreviewClick()
{
    if (lbxMusicFiles->count() == 0)
        return;
    // With nothing selected, the first row is selected by code, without running
    // lbxMusicFilesClick.
    if (selectedName().isEmpty()) {
        m_selectingByCode = true;
        lbxMusicFiles->setCurrentRow(0);
        m_selectingByCode = false;
    }
    // The path is kept so lbxMusicFilesClick can tell whether a new selection is a different
    // track.
    previewPath = m_tracks.libraryPath(selectedName());
    // If the track fails to open, the device is closed and Preview stays shown.
    if (m_preview.open(previewPath)) {
        m_preview.play();
        showPreviewButton(false);
    } else {
        m_preview.close();
        showPreviewButton(true);
    }
}

void TfmSelectSong::btClxPreviewClick()
{
    m_preview.close();
    showPreviewButton(true);
}

void TfmSelectSong::lbxMusicFilesClick()
{
    // While a preview plays, the selected track takes its place.
    if (!btPreview->isHidden() || selectedName().isEmpty())
        return;
    // Selecting the track that is already playing does not restart it. A different track closes
    // the current preview, and btPreviewClick starts the new one and records its path.
    if (m_tracks.libraryPath(selectedName()) != previewPath) {
        m_preview.close();
        btPreviewClick();
    }
}

} // namespace lumetra
