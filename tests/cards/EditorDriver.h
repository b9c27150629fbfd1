#pragma once

#include "cards/CardCellDelegate.h"
#include "cards/CardGrid.h"
#include "cards/TStudentsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QTest>

// Drives the card editor through its controls as a user would.
namespace EditorDriver {

// Types text key by key; QTest's own keyClicks knows Latin-1 only.
inline void keys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 32 && c.unicode() < 127)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline QLineEdit *lineEdit(TStudentsForm &form, const char *key)
{
    return qobject_cast<QLineEdit *>(form.field(key));
}

// Types `text` into a student field, replacing what it holds.
inline void type(TStudentsForm &form, const char *key, const QString &text)
{
    QWidget *w = form.field(key);
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        keys(edit, text);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(w)) {
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        const QStringList lines = text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(memo, Qt::Key_Return);
            keys(memo, lines.at(i));
        }
    } else if (auto *box = qobject_cast<QComboBox *>(w)) {
        box->setCurrentIndex(box->findText(text) >= 0 ? box->findText(text) : text.toInt());
        emit box->activated(box->currentIndex());
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
        if (check->isChecked() != (text == "1"))
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(4, check->height() / 2));
    }
}

// Opens the cell editor of data row `row`, column `column`.
inline QLineEdit *editCell(CardGrid *grid, int row, int column)
{
    grid->setCurrentCell(row - 1, column);
    grid->editItem(grid->item(row - 1, column));
    return grid->cellDelegate()->openEditor();
}

// Types into the cell (replacing its text) and presses Enter; returns the cell's text.
inline QString typeIntoCell(CardGrid *grid, int row, int column, const QString &text)
{
    QLineEdit *editor = editCell(grid, row, column);
    if (!editor)
        return QStringLiteral("<no editor>");
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    keys(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
    return grid->cellText(row, column);
}

// Types the keys into the cell as it stands (no replacing) and commits.
inline QString keysIntoCell(CardGrid *grid, int row, int column, const QString &keys)
{
    QLineEdit *editor = editCell(grid, row, column);
    if (!editor)
        return QStringLiteral("<no editor>");
    editor->end(false);
    EditorDriver::keys(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on a queued call
    return grid->cellText(row, column);
}

} // namespace EditorDriver
