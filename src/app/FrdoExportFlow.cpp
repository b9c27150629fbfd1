/*
 * Runs the export as one chain of questions: template, graduates, other journals, checks, file
 * name, and then the write. Backing out of the template, findings or file name step ends it with
 * nothing written, while declining other journals just exports the open one. The exporter numbers
 * the journals in the order they are added, the open one being 0, and the row offsets kept beside
 * it follow the same numbering. The last file name is remembered for the next run.
 */
#include "app/FrdoExportFlow.h"

#include "app/DialogRunner.h"
#include "app/TPrintCheckForm.h"
#include "core/Prompter.h"
#include "frdo/FrdoExport.h"
#include "journal/GraduateSelection.h"
#include "journal/JournalProperties.h"
#include "journal/JournalStore.h"
#include "journal/MainListOrder.h"
#include "session/JournalSession.h"
#include "session/JournalStores.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

FrdoExportFlow::FrdoExportFlow(JournalSession &session, GraduateSelection &list, QWidget *parent, CardOpener openCard)
    : QObject(parent), session_(session), list_(list), parent_(parent), openCard_(std::move(openCard))
{
    setObjectName(QStringLiteral("FrdoExportFlow"));
}

QStringList FrdoExportFlow::otherJournals(const QString &openJournal)
{
    Prompter &prompter = session_.prompter();
    QStringList files;
    // Paths are compared in absolute form, so the open journal and a journal picked twice are left
    // out.
    const QString own = QFileInfo(openJournal).absoluteFilePath();
    auto add = [&](const QString &file) {
        const QString path = QFileInfo(file).absoluteFilePath();
        if (path != own && !files.contains(path))
            files << path;
    };
    if (prompter.ask(QStringLiteral("Добавить в ту же книгу выпускников других журналов (например, всех групп "
                                    "выпуска)?\n\nЖурналы будут прочитаны такими, как сохранены; открытые в другой "
                                    "программе не занимаются и не меняются."),
                     QStringLiteral("Экспорт в ФИС ФРДО"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return files;
    // Cancelling the file dialog ends the loop but keeps the journals gathered so far.
    for (;;) {
        const QString file = prompter.openFileName(QStringLiteral("Журналы (*.db3);;Все файлы (*)"));
        if (file.isEmpty())
            break;
        const QDir folder = QFileInfo(file).absoluteDir();
        const QStringList all = folder.entryList({QStringLiteral("*.db3")}, QDir::Files, QDir::Name);
        // The count includes the open journal if it lies in this folder; add() then drops it, so a
        // folder of three journals adds two.
        if (all.size() > 1
            && prompter.ask(QStringLiteral("Добавить все журналы папки «%1» (%2)?")
                                .arg(QDir::toNativeSeparators(folder.path()))
                                .arg(all.size()),
                            QStringLiteral("Экспорт в ФИС ФРДО"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   == QMessageBox::Yes) {
            for (const QString &name : all)
                add(folder.filePath(name));
        } else {
            add(file);
        }
        // The extra one is the open journal: two added files are reported as 3.
        if (prompter.ask(QStringLiteral("Журналов в выгрузке: %1. Добавить ещё журнал?").arg(files.size() + 1),
                         QStringLiteral("Экспорт в ФИС ФРДО"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            break;
    }
    return files;
}

void FrdoExportFlow::ExportFrdoExecute()
{
    JournalStore &journal = session_.journal();
    if (!journal.isOpen())
        return;
    Prompter &prompter = session_.prompter();

    const auto answer = prompter.ask(
        QStringLiteral("Заполнить шаблон, полученный в ФИС ФРДО (книгу Excel)?\n\n"
                       "«Да» - выбрать файл шаблона, «Нет» - взять встроенный шаблон программы."),
        QStringLiteral("Экспорт в ФИС ФРДО"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return;
    // Stays empty when the user answers "Нет", which is how prepare() is told to use the built-in
    // template.
    QString templ;
    if (answer == QMessageBox::Yes) {
        templ = prompter.openFileName(QStringLiteral("Книги Excel (*.xlsx);;Все файлы (*)"));
        if (templ.isEmpty())
            return;
        lastTemplate_ = templ;
    }

    TGradixZQuery &q = journal.workQuery();
    const QString select = session_.listStatement();
    // The ticks matter just for the open journal; the others are passed an empty list of rows,
    // which takes all their graduates.
    const QList<FrdoExport::Choice> choices = FrdoExport::choices(q, select, list_.checkedRows());
    if (choices.isEmpty()) {
        prompter.message(QStringLiteral("В журнале нет выпускников."));
        return;
    }
    FrdoExport exporter;
    exporter.addJournal(q, QFileInfo(journal.name()).completeBaseName(), choices);
    // Other groups of the year go into the same workbook, read as last saved.
    std::vector<std::unique_ptr<JournalStore>> others;
    // The findings window tells graduates by their row: another journal's rows follow the
    // open journal's list, so that no two graduates share one.
    QList<int> rowOffsets{0};
    // Counted over the whole list, not the ticked rows, because findings carry list rows. With 30
    // graduates in the open journal and 20 in the next, the offsets are 0, 30 and 50, even if 5
    // are ticked.
    int nextOffset = int(FrdoExport::choices(q, select, {}).size());
    for (const QString &file : otherJournals(journal.name())) {
        others.push_back(JournalStores::open(file, prompter, JournalStores::Access::Reading));
        // One journal that fails to open ends the whole export, not just its own part.
        if (!others.back())
            return;
        JournalStore &other = *others.back();
        // Each added journal is read in the order its own sort property names, not that of the
        // open journal.
        const QString order =
            MainListOrder::selectStatement(other.properties().GetValue(QLatin1String(JournalProperties::sort)));
        const QList<FrdoExport::Choice> otherChoices = FrdoExport::choices(other.workQuery(), order, {});
        exporter.addJournal(other.workQuery(), QFileInfo(file).completeBaseName(), otherChoices);
        rowOffsets << nextOffset;
        nextOffset += int(otherChoices.size());
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool prepared = exporter.prepare(templ);
    // Override cursors stack, so this must match the call above on both outcomes, and it comes
    // before a message can appear.
    QApplication::restoreOverrideCursor();
    if (!prepared) {
        prompter.message(exporter.error());
        return;
    }

    if (!exporter.findings().isEmpty()) {
        TPrintCheckForm form(parent_);
        form.setMode(TPrintCheckForm::Mode::BeforeExport);
        form.setWindowTitle(QStringLiteral("Проверка перед экспортом в ФИС ФРДО"));
        // A shifted copy for the window; the exporter's own findings keep the rows of their
        // journals.
        PrintFindings shown = exporter.findings();
        for (int i = 0; i < shown.size(); ++i)
            shown[i].row += rowOffsets.value(exporter.journalOf(i));
        form.setFindings(shown, int(exporter.graduates().size()));
        // -1 means that no card was asked for. The handler below writes these locals by reference,
        // which works because exec() returns before they go out of scope.
        int row = -1, listRow = 0;
        QString fieldKey;
        // The request is just noted here, and the card opens after exec() has returned. The open
        // journal's offset is 0, so its shifted rows equal the original ones and can be compared
        // directly; a row from another journal lies past the end of that list and finds no match.
        connect(&form, &TPrintCheckForm::cardRequested, &form, [&](int r, const QString &key, int lr) {
            // Only a card of the open journal can be opened here.
            for (int i = 0; i < exporter.findings().size(); ++i)
                if (exporter.journalOf(i) == 0 && exporter.findings().at(i).row == r) {
                    row = r;
                    fieldKey = key;
                    listRow = lr;
                    return;
                }
            prompter.message(QStringLiteral("Эта карточка - в другом журнале: откройте тот журнал и исправьте её там."));
        });
        const bool writeAnyway = session_.dialogRunner()->exec(form) == QDialog::Accepted;
        // The requested card comes first even if the user chose to write anyway; the export then
        // goes on after openCard_ returns.
        if (row >= 0 && openCard_)
            openCard_(row, fieldKey, listRow);
        if (!writeAnyway)
            return;
    }

    const QString proposed = lastFile_.isEmpty() ? QStringLiteral("ФИС ФРДО.xlsx") : lastFile_;
    QString file = prompter.saveFileName(QStringLiteral("Книга Excel (*.xlsx)"), proposed);
    if (file.isEmpty())
        return;
    // The suffix is appended, not replaced: "a.xls" becomes "a.xls.xlsx", while "A.XLSX" stays as
    // it is.
    if (QFileInfo(file).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".xlsx");
    // Kept before writing, so the same name is proposed again after a failed write.
    lastFile_ = file;
    if (!exporter.write(file)) {
        prompter.message(exporter.error());
        return;
    }
    prompter.message(exporter.doneMessage(file));
}
