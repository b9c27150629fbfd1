#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TMainForm;

// "Файл → Экспорт → В ФИС ФРДО…": the ticked graduates (all when none is ticked) into
// the federal register's workbook, from the office's template or the built-in one. The
// register's checks come first, in the findings window of the check before printing;
// errors stop the export unless the user chooses to write the file anyway.
class FrdoExportFlow : public QObject {
    Q_OBJECT
public:
    using CardOpener = std::function<void(int row, const QString &fieldKey, int listRow)>;

    FrdoExportFlow(TMainForm &mainForm, CardOpener openCard);

public slots:
    void ExportFrdoExecute();

private:
    TMainForm &main_;
    CardOpener openCard_;
    QString lastTemplate_;
    QString lastFile_;
};
