#pragma once

#include "exchange/CsvLayout.h"

#include <QObject>
#include <QString>

class TExcelImportForm;
class TExportForm;
class DialogRunner;
class GraduateSelection;
class JournalSession;
class QWidget;
struct ImportResult;
struct ExportResult;

// The import and export commands of the main window: CSV import and export in both
// layouts, the dBase export, the Excel import and the exchange with the outside
// information system. They ask through the session's prompter and dialog runner and call
// the exchange classes; a long job shows a progress dialog that can be cancelled.
class ExchangeCommands : public QObject {
    Q_OBJECT
public:
    // The commands' windows are children of `parent`, which owns the commands.
    ExchangeCommands(JournalSession &session, GraduateSelection &list, QWidget *parent);

    TExportForm *exportForm() const { return exportForm_; }
    TExcelImportForm *excelImportForm() const { return excelImportForm_; }

public slots:
    void ImportCSVExecute() { importCsv(CsvLayout::OneField); }
    void ImportCSVDFExecute() { importCsv(CsvLayout::SeparateFields); }
    void CsvExportExecute() { exportCsv(CsvLayout::OneField); }
    void ExportCSVFioExecute() { exportCsv(CsvLayout::SeparateFields); }
    void Export2DbfExecute();
    void ExportToIniExecute();
    void Action26Execute();
    void Action16Execute();

private:
    void importCsv(CsvLayout layout);
    void exportCsv(CsvLayout layout);
    void finishImport(const ImportResult &result);
    void finishExport(const ExportResult &result);
    DialogRunner &dialogs() const;

    JournalSession &session_;
    GraduateSelection &list_;
    QWidget *parent_;
    TExportForm *exportForm_;
    TExcelImportForm *excelImportForm_;
    QString lastCsvName_;
    QString lastDbfName_;
    QString lastIniName_;
};
