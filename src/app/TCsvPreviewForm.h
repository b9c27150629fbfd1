#pragma once

#include "exchange/CsvLayout.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TSettings;

// "Импорт из файла CSV": before anything is written the user sees the file's
// first lines as they will be read, each column headed by its meaning, the code
// page and the number of lines, and says whether the first line is a header
// ("Первая строка — заголовок", ticked when it looks like one). A header that names
// its columns ("Фамилия;Имя;Дата рождения") sets their meanings; in "Столбцы файла"
// the user sets any column's meaning from a list, sees the columns that are not
// imported and a warning for each column whose values do not fit its meaning. The
// meanings chosen are remembered for files of the same layout. "Импортировать"
// accepts.
class TCsvPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TCsvPreviewForm(QWidget *parent = nullptr);

    // Where the meanings chosen are remembered (the main settings); none: not remembered.
    void setMemory(TSettings *memory) { memory_ = memory; }
    // Fills the window for one file; `lines` are the file's lines as the import
    // reads them.
    void prepare(const QString &fileName, const QStringList &lines, CsvLayout layout);
    bool firstLineIsHeader() const;
    // The meaning of each column of the file (CsvColumns codes, empty: not imported).
    QStringList columns() const;

    // Remembers the meanings for files of this layout (after "Импортировать").
    void rememberColumns();

    QLabel *FileLabel = nullptr;
    QTableWidget *ColumnsTable = nullptr; // one row per column of the file
    QTableWidget *Table = nullptr;
    QLabel *WarningLabel = nullptr;
    QCheckBox *HeaderCheckBox = nullptr;
    QPushButton *ImportButton = nullptr;

    QComboBox *meaningBox(int column) const;

private:
    // The first row is shown struck out and grey while it counts as a header.
    void markHeaderRow();
    // The meanings a file of this layout starts with: remembered, named by the header,
    // or by position.
    QStringList startingColumns() const;
    void setColumns(const QStringList &codes);
    // Captions, notes and warnings after a meaning changed.
    void refresh();
    QString memoryKey() const;

    TSettings *memory_ = nullptr;
    QStringList lines_;
    CsvLayout layout_ = CsvLayout::OneField;
    int columnCount_ = 0;
};
