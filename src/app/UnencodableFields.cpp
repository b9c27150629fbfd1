/*
 * Checks a dialog's texts against the code page in one pass and asks a single question about all
 * the misfits together. Text is read and written through the control's real type, found by
 * qobject_cast. The result is true only when no field had to be reported.
 */
#include "app/UnencodableFields.h"

#include "core/Prompter.h"
#include "core/UnencodableText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

QString textOf(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memo->toPlainText();
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentText();
    return {};
}

// A combo box that is not editable is left unchanged, as is a control of another type.
void setTextOf(QWidget *w, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        memo->setPlainText(text);
    else if (auto *box = qobject_cast<QComboBox *>(w); box && box->isEditable())
        box->setEditText(text);
}

} // namespace

bool fieldsFitTheCodePage(const QString &where, const QList<UnencodableField> &fields, Prompter &prompter)
{
    QStringList lines;
    QList<QWidget *> misfits;
    for (const UnencodableField &f : fields) {
        const QString text = textOf(f.control);
        if (UnencodableText::fits(text))
            continue;
        lines << UnencodableText::describe(f.caption, text);
        misfits << f.control;
    }
    if (misfits.isEmpty())
        return true;
    if (prompter.ask(UnencodableText::replaceQuestion(where, lines), QString::fromUtf8(UnencodableText::replaceCaption),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes) {
        for (QWidget *w : misfits)
            setTextOf(w, UnencodableText::proposal(textOf(w)));
    }
    // Refuses even after a replacement, so the caller can keep its dialog open with the new text
    // in view; its next attempt checks the fields again.
    misfits.first()->setFocus();
    return false;
}
