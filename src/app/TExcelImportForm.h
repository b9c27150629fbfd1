#pragma once

#include "core/TSettings.h"

#include <QDialog>
#include <QList>
#include <memory>
#include <optional>

class DeclensionAdapter;
class DialogRunner;
class ExcelImport;
class Prompter;
class QPushButton;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class TGradixZQuery;

// "Импорт из Excel": the user names a workbook and its first row, types for every field
// and discipline the number of its spreadsheet column, fetches the graduates into the
// preview ("Заполнить"), corrects them there if needed and imports them ("Импорт"), one
// card per preview column. The rules live in ExcelImport and TExcel.
class TExcelImportForm : public QDialog {
    Q_OBJECT
public:
    explicit TExcelImportForm(QWidget *parent = nullptr);
    ~TExcelImportForm() override;

    // Rebuilds the window for an opening (FormShow): the field list, the journal's
    // template, `workQuery` for "Импорт", the prompter for file choices and messages.
    void prepare(const TSettings &fieldList, const TSettings &journalTemplate, TGradixZQuery *workQuery,
                 Prompter *prompter);
    // Where the column numbers of the last import are kept and offered at the next opening.
    void setMemory(TSettings *memory) { memory_ = memory; }
    // Graduates written by the last "Импорт".
    int importedCount() const { return imported_; }

    QLineEdit *Edit1 = nullptr;
    QSpinBox *SpinEdit1 = nullptr;
    QTableWidget *FieldsGrid = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    // "По заголовкам": the row above the first row names the columns; every field and
    // discipline it names gets its column number.
    QPushButton *HeaderButton = nullptr;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void HeaderButtonClick();

private:
    void setupGrid(QTableWidget *grid);
    void offerRememberedColumns();
    void rememberColumns();

    Prompter *prompter_ = nullptr;
    TSettings *memory_ = nullptr;
    std::unique_ptr<DeclensionAdapter> declension_;
    std::unique_ptr<ExcelImport> import_;
    TGradixZQuery *workQuery_ = nullptr;
    int imported_ = 0;
    // Where the preview was fetched from, for messages naming a cell.
    int fetchedRow_ = 0;
    QList<std::optional<int>> fetchedColumns_;
};
