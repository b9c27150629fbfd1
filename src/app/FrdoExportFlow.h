#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class GraduateSelection;
class JournalSession;
class QWidget;

// "Файл → Экспорт → В ФИС ФРДО…": the ticked graduates (all when none is ticked), and
// every graduate of other journals the user adds, into one workbook of the federal
// register, filling the office's template or the built-in one. The
// register's checks come first, in the findings window of the check before printing;
// errors stop the export unless the user chooses to write the file anyway.
class FrdoExportFlow : public QObject {
    Q_OBJECT
public:
    using CardOpener = std::function<void(int row, const QString &fieldKey, int listRow)>;

    FrdoExportFlow(JournalSession &session, GraduateSelection &list, QWidget *parent, CardOpener openCard);

public slots:
    void ExportFrdoExecute();

private:
    // Journals the user adds to the open one's upload: chosen one by one, or a whole folder.
    QStringList otherJournals(const QString &openJournal);

    JournalSession &session_;
    GraduateSelection &list_;
    QWidget *parent_;
    CardOpener openCard_;
    QString lastTemplate_;
    QString lastFile_;
};
