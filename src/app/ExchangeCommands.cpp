#include "app/ExchangeCommands.h"

#include "app/DialogRunner.h"
#include "app/ExchangeProgressDialog.h"
#include "app/TCsvPreviewForm.h"
#include "app/MainListView.h"
#include "journal/MainListOrder.h"
#include "app/TExcelImportForm.h"
#include "app/TExportForm.h"
#include "app/TMainForm.h"
#include "cards/DeclensionAdapter.h"
#include "cards/JournalMarkLists.h"
#include "core/Prompter.h"
#include "exchange/CsvExport.h"
#include "exchange/CsvImporter.h"
#include "exchange/DbfExport.h"
#include "exchange/EditorCard.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "exchange/ExcelImport.h"
#include "exchange/IsecubExport.h"
#include "exchange/IsecubImport.h"
#include "journal/JournalStore.h"
#include "journal/JournalProperties.h"
#include "templates/ImportTemplate.h"
#include "templates/TemplateFolder.h"

#include <QAction>

#include <optional>

namespace {

const QString csvOpenFilter = QStringLiteral("Файлы CSV (*.csv);;Все файлы (*)");
const QString csvSaveFilter = QStringLiteral("Файл CSV (*.csv)");
const QString dbfSaveFilter = QStringLiteral("Файл DBaseIII (*.dbf)");

TSettings journalTemplate(TMainForm &main)
{
    QString error;
    TSettings templ = TemplateFolder::readJournalTemplate(main.mainSettings(), main.journal().properties(), &error);
    if (!error.isEmpty())
        main.prompter().message(error);
    return templ;
}

// The journal's template for an import. When it is missing or refused the user is told
// so and chooses whether to import without it; nothing when the user declines.
std::optional<TSettings> importTemplate(TMainForm &main)
{
    const ImportTemplate::Read r = ImportTemplate::journalTemplate(main.mainSettings(), main.journal().properties());
    if (r.problem.isEmpty())
        return r.card;
    const auto answer = main.prompter().ask(r.problem + QStringLiteral("\n\nПродолжить импорт без шаблона?"),
                                            QStringLiteral("Импорт"), QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return std::nullopt;
    return r.card;
}

} // namespace

ExchangeCommands::ExchangeCommands(TMainForm &mainForm)
    : QObject(&mainForm)
    , main_(mainForm)
    , exportForm_(new TExportForm(&mainForm))
    , excelImportForm_(new TExcelImportForm(&mainForm))
{
    setObjectName(QStringLiteral("ExchangeCommands"));
    const QList<std::pair<const char *, void (ExchangeCommands::*)()>> handlers{
        {"ImportCSV", &ExchangeCommands::ImportCSVExecute},     {"ImportCSVDF", &ExchangeCommands::ImportCSVDFExecute},
        {"CsvExport", &ExchangeCommands::CsvExportExecute},     {"ExportCSVFio", &ExchangeCommands::ExportCSVFioExecute},
        {"Export2Dbf", &ExchangeCommands::Export2DbfExecute},   {"ExportToIni", &ExchangeCommands::ExportToIniExecute},
        {"Action26", &ExchangeCommands::Action26Execute},       {"Action16", &ExchangeCommands::Action16Execute},
    };
    for (const auto &[name, slot] : handlers)
        if (QAction *a = main_.action(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, slot);
}

QString ExchangeCommands::listOrder() const
{
    return MainListOrder::selectStatement(main_.journal().properties().GetValue(JournalProperties::sort));
}

void ExchangeCommands::finishImport(const ImportResult &result)
{
    // Cards written before a failure or a cancel are whole: the list shows them.
    main_.LoadMainList();
    main_.prompter().message(result.ok() ? result.summary() : result.message());
}

void ExchangeCommands::finishExport(const ExportResult &result)
{
    if (!result.error.isEmpty())
        main_.prompter().message(result.error);
    else if (result.written() && !result.changes.isEmpty())
        main_.prompter().message(result.changesText());
}

void ExchangeCommands::importCsv(CsvLayout layout)
{
    if (!main_.journal().isOpen())
        return;
    const QString file = main_.prompter().openFileName(csvOpenFilter);
    if (file.isEmpty())
        return;
    // The user sees the file as it will be read before anything is written.
    TCsvPreviewForm preview(&main_);
    preview.setMemory(&main_.mainSettings());
    try {
        preview.prepare(file, ExchangeTextFile::readLines(file), layout);
    } catch (const ExchangeError &e) {
        main_.prompter().message(e.text() + QStringLiteral("\nВыпускники не импортированы."));
        return;
    }
    if (main_.dialogRunner().exec(preview) != QDialog::Accepted)
        return;
    preview.rememberColumns();
    const std::optional<TSettings> templ = importTemplate(main_);
    if (!templ)
        return;
    DeclensionAdapter declension(main_.prompter());
    CsvImporter importer(main_.journal().workQuery(), declension, [&] { return EditorCard::fromTemplate(*templ); });
    importer.setColumns(preview.columns());
    importer.setDuplicateRule(ImportDuplicates::askingRule(main_.prompter(), QStringLiteral("строка")));
    ExchangeProgressDialog progress(&main_);
    finishImport(importer.ImportCsv(file, layout, &progress,
                                    preview.firstLineIsHeader() ? CsvImporter::FirstLine::Header
                                                                : CsvImporter::FirstLine::Graduate));
}

void ExchangeCommands::exportCsv(CsvLayout layout)
{
    if (!main_.journal().isOpen())
        return;
    const QString file = main_.prompter().saveFileName(csvSaveFilter, lastCsvName_);
    if (file.isEmpty())
        return;
    exportForm_->setDialogRunner(&main_.dialogRunner());
    ExchangeProgressDialog progress(&main_);
    const ExportResult result =
        CsvExport::ExportCsv(main_.journal().workQuery(), listOrder(), file, layout, *exportForm_, &progress);
    lastCsvName_ = result.fileName;
    finishExport(result);
}

void ExchangeCommands::Export2DbfExecute()
{
    if (!main_.journal().isOpen())
        return;
    const QString file = main_.prompter().saveFileName(dbfSaveFilter, lastDbfName_);
    if (file.isEmpty())
        return;
    exportForm_->setDialogRunner(&main_.dialogRunner());
    ExchangeProgressDialog progress(&main_);
    const ExportResult result =
        DbfExport::Export2Dbf(main_.journal().workQuery(), listOrder(), file, *exportForm_, &progress);
    lastDbfName_ = result.fileName;
    finishExport(result);
}

void ExchangeCommands::ExportToIniExecute()
{
    if (!main_.journal().isOpen())
        return;
    const QString file = main_.prompter().saveFileName(csvSaveFilter, lastIniName_);
    if (file.isEmpty())
        return;
    JournalMarkLists marks;
    marks.LoadJournalMarkLists(journalTemplate(main_));
    ExchangeProgressDialog progress(&main_);
    const ExportResult result =
        IsecubExport::ExportToIni(main_.journal().workQuery(), listOrder(), marks, file, &progress);
    lastIniName_ = result.fileName;
    // The export walks the list to its end, and the selection ends there with it.
    if (result.error.isEmpty() && main_.mainList()->rowCount() > 0)
        main_.mainList()->selectRow(main_.mainList()->rowCount() - 1);
    finishExport(result);
}

void ExchangeCommands::Action26Execute()
{
    if (!main_.journal().isOpen())
        return;
    const QString file = main_.prompter().openFileName(csvOpenFilter);
    if (file.isEmpty())
        return;
    DeclensionAdapter declension(main_.prompter());
    IsecubImport importer(main_.journal().workQuery(), declension);
    ExchangeProgressDialog progress(&main_);
    finishImport(importer.importFile(file, &progress));
}

void ExchangeCommands::Action16Execute()
{
    if (!main_.journal().isOpen())
        return;
    const std::optional<TSettings> templ = importTemplate(main_);
    if (!templ)
        return;
    excelImportForm_->setMemory(&main_.mainSettings());
    excelImportForm_->prepare(ExcelImport::readFieldList(), *templ, &main_.journal().workQuery(), &main_.prompter());
    main_.dialogRunner().exec(*excelImportForm_);
    if (excelImportForm_->importedCount() > 0)
        main_.LoadMainList();
}
