// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ui/arrangedialog.h"

#include "common/ui/previewpanel.h"
#include "document/showdocument.h"
#include "platform/ui/centre.h"
#include "tools/arrangerules.h"

#include "help/ui/contexthelp.h"
#include "help/helpcontext.h"
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QShowEvent>
#include <QLineEdit>
#include <QPushButton>

namespace lumetra {

namespace {
// Returns a copy of the base font with its size set in pixels rather than points, and bold. The
// position label, the position box and the count label all use it.
QFont boldFont(const QFont &base, int pixels)
{
    QFont f = base;
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}
} // namespace

// Places every control at fixed coordinates: the preview pane at the top, then the position label,
// the box and the count, then one row of three buttons at y 280. Only a reference to the document
// is kept, so the document must outlive the dialog.
TfmArrange::TfmArrange(ShowDocument &doc, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_doc(doc)
{
    setObjectName(QStringLiteral("fmArrange"));
    setWindowTitle(tr("Arrange Slides"));
    // Modal to the window that opened it: the help window stays usable.
    setWindowModality(Qt::WindowModal);
    setFixedSize(224, 319);

    pnPreview = new PreviewPanel(this);
    pnPreview->move(11, 8);

    Label1 = new QLabel(tr("Slide Position"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(boldFont(font(), 16));
    Label1->setGeometry(11, 203, 202, 20);

    // "1" matches arrangeIndex 0. FormShow sets both back to these values on every showing.
    edPos = new QLineEdit(QStringLiteral("1"), this);
    setHelpContext(edPos, HelpContext::ArrangePosition);
    edPos->setObjectName(QStringLiteral("edPos"));
    edPos->setFont(boldFont(font(), 27));
    edPos->setGeometry(11, 226, 80, 40);
    // A typed position is applied only when the box loses the focus, and eventFilter is where that
    // is caught.
    edPos->installEventFilter(this);

    lbPos2 = new QLabel(this);
    lbPos2->setObjectName(QStringLiteral("lbPos2"));
    lbPos2->setTextFormat(Qt::PlainText);
    lbPos2->setFont(boldFont(font(), 16));
    lbPos2->setGeometry(99, 236, 114, 22);

    // Creates one button on the common row and connects its click to a member handler. The pointer
    // is taken by reference so that the lambda fills the named member.
    auto button = [this](QPushButton *&b, const char *name, const QString &caption, int x, int w,
                         void (TfmArrange::*handler)()) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // No default button: Enter in the position box does nothing.
        b->setAutoDefault(false);
        b->setGeometry(x, 280, w, 28);
        connect(b, &QPushButton::clicked, this, handler);
    };
    button(btBack, "btBack", QStringLiteral("<<"), 11, 48, &TfmArrange::btBackClick);
    button(btForward, "btForward", QStringLiteral(">>"), 63, 48, &TfmArrange::btForwardClick);
    button(btClose, "btClose", tr("&OK"), 138, 75, &TfmArrange::btCloseClick);
    // Skipped by the Tab key, but a click still takes the focus (and so ends
    // the typing in the position box).
    btClose->setFocusPolicy(Qt::ClickFocus);
    setHelpContext(btBack, HelpContext::ArrangeStep);
    setHelpContext(btForward, HelpContext::ArrangeStep);
    setHelpContext(btClose, HelpContext::ArrangeOk);
    // Tab runs from the box to "<<" and then to ">>". OK is left out of this order by its
    // click-only focus policy.
    setTabOrder(edPos, btBack);
    setTabOrder(btBack, btForward);
}

// Centring runs only for a showing the program asks for, not for one the window system sends.
// FormShow runs in both cases, so the dialog returns to the first slide either way.
void TfmArrange::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        centreOnScreen(*this, parentWidget());
    FormShow();
}

// Puts the focus on ">>" so that typing in the box starts only when the user enters it. With no
// slides the preview is not touched, but the index and the box still go back to the first
// position.
void TfmArrange::FormShow()
{
    const int count = m_doc.slideFiles.count();
    lbPos2->setText(ArrangeRules::countText(count));
    btForward->setFocus(Qt::OtherFocusReason);
    edPos->setText(QStringLiteral("1"));
    if (count > 0)
        LoadPreview(m_doc.slideFiles.at(0));
    arrangeIndex = 0;
}

// Does nothing on an empty document, so at() is never reached with no slides. stepIndex chooses
// the new index; the box shows it one-based, so index 2 shows "3".
void TfmArrange::step(int delta)
{
    const int count = m_doc.slideFiles.count();
    if (count <= 0)
        return;
    arrangeIndex = ArrangeRules::stepIndex(arrangeIndex, delta, count);
    LoadPreview(m_doc.slideFiles.at(arrangeIndex));
    edPos->setText(QString::number(arrangeIndex + 1));
}

void TfmArrange::btBackClick() { step(-1); }
void TfmArrange::btForwardClick() { step(+1); }
void TfmArrange::btCloseClick() { accept(); }

// ArrangeRules::exchange reads the typed text against the displayed index and makes any change to
// the document itself. This method only brings the dialog in line with the outcome.
void TfmArrange::edPosExit()
{
    using ArrangeRules::Outcome;
    const ArrangeRules::Result r = ArrangeRules::exchange(m_doc, arrangeIndex, edPos->text());
    switch (r.outcome) {
    case Outcome::NotNumber:
        // Back to the box once the focus change under way has ended.
        QMetaObject::invokeMethod(
            this, [this] { edPos->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
        break;
    case Outcome::OutOfRange:
        // The typed number is replaced by the current one-based position, and nothing is
        // exchanged.
        edPos->setText(QString::number(arrangeIndex + 1));
        break;
    case Outcome::Same:
        break;
    case Outcome::Exchanged:
        // The dialog follows the displayed slide to its new index r.index and reloads that slide's
        // preview. The box keeps the text the user typed.
        arrangeIndex = r.index;
        LoadPreview(m_doc.slideFiles.at(arrangeIndex));
        break;
    }
}

bool TfmArrange::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edPos && event->type() == QEvent::FocusOut) {
        // Only a move to another control of this dialog ends the typing; a
        // switch to another window or a menu does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // At FocusOut this is the widget taking the focus. If it is null, or the box itself,
        // nothing is applied.
        QWidget *next = QApplication::focusWidget();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && next
            && next != edPos && isAncestorOf(next))
            edPosExit();
    }
    // The event is always passed on and never consumed, so the box still handles its own focus
    // change.
    return QDialog::eventFilter(watched, event);
}

bool TfmArrange::LoadPreview(const QString &path)
{
    // The result is whatever ShowPreview returns for this path.
    return pnPreview->ShowPreview(path, -1);
}

} // namespace lumetra
