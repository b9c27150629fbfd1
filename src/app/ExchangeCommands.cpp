/*
 * Carries graduates between the open journal and outside files. Each command does nothing without
 * an open journal; most then ask for a file, run the matching importer or exporter on the
 * journal's work query with a progress window, and pass the result to finishImport() or
 * finishExport(). The Excel import differs: its form does the work and the command looks only at
 * how many cards were imported. The last export names are remembered here for the next save
 * dialog.
 */
#include "app/ExchangeCommands.h"

#include "app/DialogRunner.h"
#include "app/ExchangeProgressDialog.h"
#include "app/TCsvPreviewForm.h"
#include "app/TExcelImportForm.h"
#include "app/TExportForm.h"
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
#include "journal/GraduateSelection.h"
#include "journal/JournalStore.h"
#include "session/JournalSession.h"
#include "templates/ImportTemplate.h"


#include <optional>

namespace {

const QString csvOpenFilter = QStringLiteral("Файлы CSV (*.csv);;Все файлы (*)");
const QString csvSaveFilter = QStringLiteral("Файл CSV (*.csv)");
const QString dbfSaveFilter = QStringLiteral("Файл DBaseIII (*.dbf)");

// The journal's template for an import. When it is missing or refused the user is told
// so and chooses whether to import without it; nothing when the user declines.
std::optional<TSettings> importTemplate(JournalSession &main)
{
    const ImportTemplate::Read r = ImportTemplate::journalTemplate(main.mainSettings(), main.journal().properties());
    if (r.problem.isEmpty())
        return r.card;
    const auto answer = main.prompter().ask(r.problem + QStringLiteral("\n\nПродолжить импорт без шаблона?"),
                                            QStringLiteral("Импорт"), QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return std::nullopt;
    // An empty optional stops the import, while a card that came with a problem is still handed on
    // once the user agrees. Callers must therefore test the optional, not the card's contents.
    return r.card;
}

} // namespace

// `parent` owns this object and is also the parent given to the windows. The export and Excel
// forms are made once and used again by later commands; the CSV preview is made anew for each
// import.
ExchangeCommands::ExchangeCommands(JournalSession &session, GraduateSelection &list, QWidget *parent)
    : QObject(parent)
    , session_(session)
    , list_(list)
    , parent_(parent)
    , exportForm_(new TExportForm(parent))
    , excelImportForm_(new TExcelImportForm(parent))
{
    setObjectName(QStringLiteral("ExchangeCommands"));
}

DialogRunner &ExchangeCommands::dialogs() const
{
    return *session_.dialogRunner();
}

void ExchangeCommands::finishImport(const ImportResult &result)
{
    // Cards written before a failure or a cancel are whole: the list shows them.
    session_.cardsWritten();
    session_.prompter().message(result.ok() ? result.summary() : result.message());
}

void ExchangeCommands::finishExport(const ExportResult &result)
{
    // An error hides any list of changes. A file written without changes, or an export that ended
    // with neither file nor error, gives no message.
    if (!result.error.isEmpty())
        session_.prompter().message(result.error);
    else if (result.written() && !result.changes.isEmpty())
        session_.prompter().message(result.changesText());
}

void ExchangeCommands::importCsv(CsvLayout layout)
{
    if (!session_.journal().isOpen())
        return;
    const QString file = session_.prompter().openFileName(csvOpenFilter);
    if (file.isEmpty())
        return;
    // The user sees the file as it will be read before anything is written.
    TCsvPreviewForm preview(parent_);
    preview.setMemory(&session_.mainSettings());
    try {
        preview.prepare(file, ExchangeTextFile::readLines(file), layout);
    } catch (const ExchangeError &e) {
        session_.prompter().message(e.text() + QStringLiteral("\nВыпускники не импортированы."));
        return;
    }
    if (dialogs().exec(preview) != QDialog::Accepted)
        return;
    // Remembered as soon as the preview is accepted, so the column choice is kept even if the user
    // then declines to import without a template.
    preview.rememberColumns();
    const std::optional<TSettings> templ = importTemplate(session_);
    if (!templ)
        return;
    DeclensionAdapter declension(session_.prompter());
    // The lambda holds `templ` by reference and makes a new card from it on each call. `templ` and
    // `declension` are declared before the importer so that they outlive it.
    CsvImporter importer(session_.journal().workQuery(), declension, [&] { return EditorCard::fromTemplate(*templ); });
    importer.setColumns(preview.columns());
    importer.setDuplicateRule(ImportDuplicates::askingRule(session_.prompter(), QStringLiteral("строка")));
    ExchangeProgressDialog progress(parent_);
    finishImport(importer.ImportCsv(file, layout, &progress,
                                    preview.firstLineIsHeader() ? CsvImporter::FirstLine::Header
                                                                : CsvImporter::FirstLine::Graduate));
}

void ExchangeCommands::exportCsv(CsvLayout layout)
{
    if (!session_.journal().isOpen())
        return;
    const QString file = session_.prompter().saveFileName(csvSaveFilter, lastCsvName_);
    if (file.isEmpty())
        return;
    exportForm_->setDialogRunner(&dialogs());
    ExchangeProgressDialog progress(parent_);
    const ExportResult result =
        CsvExport::ExportCsv(session_.journal().workQuery(), session_.listStatement(), file, layout, *exportForm_, &progress);
    // The name is taken from the result, not from `file`, and is set whether or not the export
    // succeeded. Both CSV layouts share it.
    lastCsvName_ = result.fileName;
    finishExport(result);
}

void ExchangeCommands::Export2DbfExecute()
{
    if (!session_.journal().isOpen())
        return;
    const QString file = session_.prompter().saveFileName(dbfSaveFilter, lastDbfName_);
    if (file.isEmpty())
        return;
    exportForm_->setDialogRunner(&dialogs());
    ExchangeProgressDialog progress(parent_);
    const ExportResult result =
        DbfExport::Export2Dbf(session_.journal().workQuery(), session_.listStatement(), file, *exportForm_, &progress);
    lastDbfName_ = result.fileName;
    finishExport(result);
}

void ExchangeCommands::ExportToIniExecute()
{
    if (!session_.journal().isOpen())
        return;
    // This export uses the CSV filter too, but its last name is kept apart from that of the plain
    // CSV exports.
    const QString file = session_.prompter().saveFileName(csvSaveFilter, lastIniName_);
    if (file.isEmpty())
        return;
    JournalMarkLists marks;
    marks.LoadJournalMarkLists(session_.journalTemplate());
    ExchangeProgressDialog progress(parent_);
    const ExportResult result =
        IsecubExport::ExportToIni(session_.journal().workQuery(), session_.listStatement(), marks, file, &progress);
    lastIniName_ = result.fileName;
    // The export walks the list to its end, and the selection ends there with it.
    if (result.error.isEmpty() && list_.rowCount() > 0)
        list_.selectRow(list_.rowCount() - 1);
    finishExport(result);
}

void ExchangeCommands::Action26Execute()
{
    if (!session_.journal().isOpen())
        return;
    const QString file = session_.prompter().openFileName(csvOpenFilter);
    if (file.isEmpty())
        return;
    DeclensionAdapter declension(session_.prompter());
    // This import uses neither the journal's template nor a preview: the chosen file goes straight
    // to the importer.
    IsecubImport importer(session_.journal().workQuery(), declension);
    ExchangeProgressDialog progress(parent_);
    finishImport(importer.importFile(file, &progress));
}

void ExchangeCommands::Action16Execute()
{
    if (!session_.journal().isOpen())
        return;
    const std::optional<TSettings> templ = importTemplate(session_);
    if (!templ)
        return;
    excelImportForm_->setMemory(&session_.mainSettings());
    excelImportForm_->prepare(ExcelImport::readFieldList(), *templ, &session_.journal().workQuery(), &session_.prompter());
    // The dialog's result is not used, since cards may have been written whichever way the form is
    // closed. The count of imported cards decides whether the session is told.
    dialogs().exec(*excelImportForm_);
    if (excelImportForm_->importedCount() > 0)
        session_.cardsWritten();
}
