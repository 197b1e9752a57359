// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/ui/captiondialog.h"

#include "document/showdocument.h"
#include "platform/ui/centre.h"
#include "tools/captionrules.h"

#include "help/ui/contexthelp.h"
#include "help/helpcontext.h"
#include <QFrame>
#include <QLabel>
#include <QShowEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace lumetra {

// Refuses typing beyond the caption's room (75 characters, and what the show
// file keeps whole) the way a classic edit box refuses a 76th character,
// while a longer caption set by code (one read from a show file) is shown
// whole and stays whole until the user shortens it. QLineEdit's own maximum
// length would cut such a caption as soon as it is set.
class CaptionRoomValidator : public QValidator {
public:
    explicit CaptionRoomValidator(QLineEdit *edit)
        : QValidator(edit)
        , m_room(CaptionRules::roomFor(QString()))
    {
        // What the user removes is not given back.
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString &t) { m_room = CaptionRules::roomFor(t); });
    }

    // Code is about to set this text: it stands whole.
    void allow(const QString &text) { m_room = CaptionRules::roomFor(text); }

    State validate(QString &input, int &) const override
    {
        return CaptionRules::fits(input, m_room) ? Acceptable : Invalid;
    }

private:
    CaptionRules::Room m_room;
};

TfmCaption::TfmCaption(ShowDocument &doc, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_doc(doc)
{
    setObjectName(QStringLiteral("fmCaption"));
    setHelpContext(this, HelpContext::Caption);
    setWindowTitle(tr("Edit Caption"));
    // Modal to the window that opened it: the help window stays usable.
    setWindowModality(Qt::WindowModal);
    setFixedSize(488, 60);

    edCaption = new QLineEdit(this);
    setHelpContext(edCaption, HelpContext::Caption);
    edCaption->setObjectName(QStringLiteral("edCaption"));
    QFont big = edCaption->font();
    big.setPixelSize(15);
    big.setBold(true);
    edCaption->setFont(big);
    edCaption->setGeometry(5, 4, 477, 26);
    m_validator = new CaptionRoomValidator(edCaption);
    edCaption->setValidator(m_validator);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setGeometry(5, 34, 300, 22);
    lbCaption = new QLabel(tr("Caption for Slide #"), Bevel1);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    lbCaption->setTextFormat(Qt::PlainText);
    lbCaption->setGeometry(6, 2, 288, 18);

    btOK = new QPushButton(tr("&OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    // Not the default button: Enter in the box does not close the editor.
    btOK->setAutoDefault(false);
    btOK->setDefault(false);
    btOK->setGeometry(407, 33, 75, 24);
    connect(btOK, &QPushButton::clicked, this, &TfmCaption::btOKClick);
}

void TfmCaption::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        centreOnScreen(*this, parentWidget());
    FormShow();
}

void TfmCaption::FormShow()
{
    lbCaption->setText(CaptionRules::label(editIndex));
    const QString stored = editIndex >= 0 && editIndex < m_doc.slideCaptions.count()
        ? m_doc.slideCaptions.at(editIndex)
        : QString();
    const QString text = CaptionRules::boxText(stored);
    m_validator->allow(text);
    edCaption->setText(text);
    edCaption->setFocus(Qt::OtherFocusReason);
}

void TfmCaption::FormClose()
{
    if (editIndex < 0 || editIndex >= m_doc.slideCaptions.count())
        return;
    m_doc.slideCaptions.put(editIndex, CaptionRules::storedText(edCaption->text()));
}

void TfmCaption::btOKClick()
{
    accept();
}

void TfmCaption::done(int result)
{
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

} // namespace lumetra
