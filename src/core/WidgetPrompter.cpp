/*
 * Shows questions, messages and file choices as modal Qt dialogs over the current parent widget.
 * Both kinds of message box get their button texts replaced before they are run, and each call
 * returns only when the user has closed the dialog.
 */
#include "core/WidgetPrompter.h"

#include "core/ProgramIdentity.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>

namespace {
// Russian texts on the standard buttons whether or not Qt's translations are installed.
void setRussianButtonTexts(QMessageBox &box)
{
    static const QList<std::pair<QMessageBox::StandardButton, const char *>> texts = {
        {QMessageBox::Ok, "OK"},         {QMessageBox::Cancel, "Отмена"},
        {QMessageBox::Yes, "Да"},        {QMessageBox::No, "Нет"},
        {QMessageBox::Abort, "Прервать"}, {QMessageBox::Retry, "Повторить"},
        {QMessageBox::Ignore, "Пропустить"}, {QMessageBox::Close, "Закрыть"},
    };
    for (const auto &[button, text] : texts) {
        // box.button gives null for a button the box does not have, so one table serves every
        // combination. The buttons must be added before this runs.
        if (QAbstractButton *b = box.button(button))
            b->setText(QString::fromUtf8(text));
    }
}

QString applicationTitle()
{
    return ProgramIdentity::title();
}
} // namespace

QMessageBox::StandardButton WidgetPrompter::ask(const QString &text, const QString &caption,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(QMessageBox::Question, caption, text, buttons, parent_);
    box.setDefaultButton(defaultButton);
    setRussianButtonTexts(box);
    const int result = box.exec();
    // The box has standard buttons only, so the value from exec is one of them, also when the box
    // is dismissed with Escape.
    return static_cast<QMessageBox::StandardButton>(result);
}

void WidgetPrompter::message(const QString &text)
{
    QMessageBox box(QMessageBox::Information, applicationTitle(), text, QMessageBox::Ok, parent_);
    setRussianButtonTexts(box);
    box.exec();
}

QString WidgetPrompter::openFileName(const QString &filter)
{
    // Cancelling gives a null string here and in saveFileName, so callers have to test for an
    // empty name.
    return QFileDialog::getOpenFileName(parent_, QStringLiteral("Открыть"), QString(), filter);
}

QString WidgetPrompter::saveFileName(const QString &filter, const QString &proposed)
{
    return QFileDialog::getSaveFileName(parent_, QStringLiteral("Сохранить как"), proposed, filter);
}
