#include "app/FrdoExportFlow.h"

#include "app/DialogRunner.h"
#include "app/MainListOrder.h"
#include "app/MainListView.h"
#include "app/TMainForm.h"
#include "app/TPrintCheckForm.h"
#include "core/Prompter.h"
#include "frdo/FrdoExport.h"
#include "journal/JournalFile.h"
#include "journal/JournalProperties.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>

FrdoExportFlow::FrdoExportFlow(TMainForm &mainForm, CardOpener openCard)
    : QObject(&mainForm), main_(mainForm), openCard_(std::move(openCard))
{
    setObjectName(QStringLiteral("FrdoExportFlow"));
    if (QAction *a = main_.action(QStringLiteral("ExportFrdo")))
        connect(a, &QAction::triggered, this, &FrdoExportFlow::ExportFrdoExecute);
}

void FrdoExportFlow::ExportFrdoExecute()
{
    JournalFile &journal = main_.journal();
    if (!journal.isOpen())
        return;
    Prompter &prompter = main_.prompter();

    const auto answer = prompter.ask(
        QStringLiteral("Заполнить шаблон, полученный в ФИС ФРДО (книгу Excel)?\n\n"
                       "«Да» - выбрать файл шаблона, «Нет» - взять встроенный шаблон программы."),
        QStringLiteral("Экспорт в ФИС ФРДО"), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return;
    QString templ;
    if (answer == QMessageBox::Yes) {
        templ = prompter.openFileName(QStringLiteral("Книги Excel (*.xlsx *.xls);;Все файлы (*)"));
        if (templ.isEmpty())
            return;
        lastTemplate_ = templ;
    }

    TGradixZQuery &q = journal.workQuery();
    const QString select = MainListOrder::selectStatement(journal.properties().GetValue(JournalProperties::sort));
    const QList<FrdoExport::Choice> choices = FrdoExport::choices(q, select, main_.mainList()->checkedRows());
    if (choices.isEmpty()) {
        prompter.message(QStringLiteral("В журнале нет выпускников."));
        return;
    }
    FrdoExport exporter(q);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool prepared = exporter.prepare(templ, choices);
    QApplication::restoreOverrideCursor();
    if (!prepared) {
        prompter.message(exporter.error());
        return;
    }

    if (!exporter.findings().isEmpty()) {
        TPrintCheckForm form(&main_);
        form.setMode(TPrintCheckForm::Mode::BeforeExport);
        form.setWindowTitle(QStringLiteral("Проверка перед экспортом в ФИС ФРДО"));
        form.setFindings(exporter.findings(), int(exporter.graduates().size()));
        int row = -1, listRow = 0;
        QString fieldKey;
        connect(&form, &TPrintCheckForm::cardRequested, &form, [&](int r, const QString &key, int lr) {
            row = r;
            fieldKey = key;
            listRow = lr;
        });
        const bool writeAnyway = main_.dialogRunner().exec(form) == QDialog::Accepted;
        if (row >= 0 && openCard_)
            openCard_(row, fieldKey, listRow);
        if (!writeAnyway)
            return;
    }

    const QString proposed = lastFile_.isEmpty() ? QStringLiteral("ФИС ФРДО.xlsx") : lastFile_;
    QString file = prompter.saveFileName(QStringLiteral("Книга Excel (*.xlsx)"), proposed);
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".xlsx");
    lastFile_ = file;
    if (!exporter.write(file)) {
        prompter.message(exporter.error());
        return;
    }
    prompter.message(exporter.doneMessage(file));
}
