#pragma once

#include <QString>

#include <functional>

class QLineEdit;

// Text pasted into a one-line field, from a spreadsheet cell or a letter, brings line
// breaks, tabs and runs of spaces with it ("Кузьмин  Дмитрий Алексеевич\r\n"). A field
// given this takes a paste (Ctrl+V, Shift+Ins, "Вставить" of its menu) as one line:
// breaks and tabs become spaces, runs of spaces one space, and the ends are trimmed.
namespace SingleLinePaste {

QString cleaned(const QString &pasted);

// `insert` puts the cleaned text in (by default, QLineEdit::insert at the cursor).
void install(QLineEdit *edit, std::function<void(const QString &)> insert = {});

} // namespace SingleLinePaste
