#pragma once

#include "exchange/CsvLayout.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Импорт из файла CSV": before anything is written the user sees the file's
// first lines as they will be read, each column headed by its meaning, the code
// page and the number of lines, and says whether the first line is a header
// ("Первая строка — заголовок", ticked when it looks like one). "Импортировать"
// accepts.
class TCsvPreviewForm : public QDialog {
    Q_OBJECT
public:
    explicit TCsvPreviewForm(QWidget *parent = nullptr);

    // Fills the window for one file; `lines` are the file's lines as the import
    // reads them.
    void prepare(const QString &fileName, const QStringList &lines, CsvLayout layout);
    bool firstLineIsHeader() const;

    QLabel *FileLabel = nullptr;
    QTableWidget *Table = nullptr;
    QCheckBox *HeaderCheckBox = nullptr;
    QPushButton *ImportButton = nullptr;

private:
    // The first row is shown struck out and grey while it counts as a header.
    void markHeaderRow();
};
