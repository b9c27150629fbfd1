#pragma once

#include <QList>
#include <QString>

class Prompter;
class QWidget;

// Before a dialog's texts are written in Windows-1251: the fields (line edits, memos,
// editable combo boxes) holding characters the code page lacks are named to the user,
// who may have them replaced by the proposals. False while any such character is left;
// the first such field gets the focus.
struct UnencodableField {
    QString caption;
    QWidget *control;
};
bool fieldsFitTheCodePage(const QString &where, const QList<UnencodableField> &fields, Prompter &prompter);
