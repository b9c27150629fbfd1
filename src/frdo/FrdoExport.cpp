/*
 * Takes an upload from chosen list rows to a filled workbook. Rows become card ids in choices(),
 * and addJournal() queues them with the query that can read them; prepare() then reads the
 * template and the cards and collects the findings, and write() hands that same template and those
 * graduates to the workbook writer. Failures come back as false with the text in error_. write()
 * works on whatever the last prepare() left behind, so it belongs after one that returned true.
 */
#include "frdo/FrdoExport.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "frdo/FrdoCheck.h"
#include "frdo/FrdoWorkbookWriter.h"
#include "journal/FrdoStore.h"
#include "journal/JournalError.h"
#include "journal/OutputTarget.h"
#include "journal/TGradixZQuery.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// The ids are gathered in the order of the select, so an id's index is its main-list row. With ids
// 7, 12, 30 and rows {2, 0, 5} the result is row 2 with card 30, then row 0 with card 7: the order
// of `rows` is kept, 5 is dropped, and a row given twice is chosen twice.
QList<FrdoExport::Choice> FrdoExport::choices(TGradixZQuery &q, const QString &selectSql, const QList<int> &rows)
{
    QStringList ids;
    for (q.open(selectSql); !q.eof(); q.next())
        ids << q.text(QStringLiteral("id"));
    q.close();
    QList<Choice> chosen;
    if (rows.isEmpty()) {
        for (int r = 0; r < ids.size(); ++r)
            chosen << Choice{r, ids.at(r)};
    } else {
        for (int r : rows)
            if (r >= 0 && r < ids.size())
                chosen << Choice{r, ids.at(r)};
    }
    return chosen;
}

void FrdoExport::addJournal(TGradixZQuery &q, const QString &name, const QList<Choice> &choices)
{
    journals_ << Journal{&q, name, choices};
}

bool FrdoExport::prepare(const QString &templateFile, const QList<Choice> &choices, const QDate &today)
{
    // The one-journal constructor adds its journal with no choices, and this is where they arrive.
    // Without a journal there is no query to read the cards with, and the choices are not used.
    if (!journals_.isEmpty())
        journals_.first().choices = choices;
    return prepare(templateFile, today);
}

bool FrdoExport::prepare(const QString &templateFile, const QDate &today)
{
    // Results of an earlier run go first, so a failure does not leave old findings on show. The
    // journals stay, which lets the same export be prepared again with another template.
    error_.clear();
    graduates_.clear();
    graduateJournals_.clear();
    findings_.clear();
    findingJournals_.clear();
    // Only an empty name selects the built-in template; a named file that is missing is an error,
    // not a reason to fall back.
    const QString path = templateFile.isEmpty() ? FrdoTemplate::builtInPath() : templateFile;
    if (!QFileInfo::exists(path)) {
        error_ = templateFile.isEmpty()
            ? QStringLiteral("Встроенный шаблон ФИС ФРДО не найден: %1. Переустановите программу или выберите "
                             "шаблон, полученный в ФИС ФРДО.").arg(QDir::toNativeSeparators(path))
            : QStringLiteral("Файл шаблона «%1» не найден.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // Each finding travels with its journal's index until the sort is done; two separate lists
    // would lose their pairing there.
    QList<std::pair<int, PrintFinding>> found;
    try {
        template_ = FrdoTemplate::read(path);
        for (int j = 0; j < journals_.size(); ++j) {
            const TSettings defaults = FrdoStore::loadDefaults(*journals_.at(j).q);
            for (const Choice &c : journals_.at(j).choices) {
                FrdoGraduate g = FrdoGraduate::read(*journals_.at(j).q, c.cardId, c.row, defaults);
                g.journal = journals_.at(j).name;
                for (const PrintFinding &f : FrdoCheck::check(g, template_, today))
                    found << std::pair{j, f};
                graduates_ << g;
                graduateJournals_ << j;
            }
        }
    } catch (const ExchangeError &e) {
        error_ = e.text();
        return false;
    } catch (const JournalError &e) {
        error_ = e.text();
        return false;
    }
    // A column the register requires and the program cannot fill would be refused row by
    // row: better to say so than to guess.
    const bool anyDuplicate = std::any_of(graduates_.cbegin(), graduates_.cend(),
                                          [](const FrdoGraduate &g) { return g.duplicate; });
    // This waits until the cards are read, because the answer depends on whether the upload holds
    // a duplicate.
    if (const QStringList unfillable = template_.unfillableRequired(anyDuplicate); !unfillable.isEmpty()) {
        error_ = QStringLiteral("В шаблоне есть обязательные столбцы, которые программа не знает и заполнить не "
                                "может: %1. Вероятно, реестр изменил шаблон. Выгрузка не сделана: обновите программу "
                                "или заполните эти столбцы вручную.\n%2")
                     .arg(unfillable.join(QStringLiteral("; ")), changesMessage());
        return false;
    }
    // The index returned here counts graduates of the whole upload. With journals of 2 and 3
    // graduates graduateJournals_ is 0, 0, 1, 1, 1, so a finding at index 3 belongs to journal 1.
    for (const auto &[index, f] : FrdoCheck::duplicates(graduates_, template_))
        found << std::pair{graduateJournals_.at(index), f};
    // The comparison treats two errors, or two non-errors, as equal, so only a stable sort keeps
    // the order found within each kind: warning 1, error 1, warning 2, error 2 become error 1,
    // error 2, warning 1, warning 2.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.second.isError() && !b.second.isError(); });
    for (const auto &[j, f] : found) {
        findings_ << f;
        findingJournals_ << j;
    }
    return true;
}

bool FrdoExport::write(const QString &fileName)
{
    // Both calls answer with an empty text for success, so error_ serves as the result as well as
    // the message.
    error_ = OutputTarget::refusal(fileName);
    if (!error_.isEmpty())
        return false;
    error_ = FrdoWorkbookWriter::write(fileName, template_, graduates_);
    return error_.isEmpty();
}

QString FrdoExport::changesMessage() const
{
    const FrdoTemplate::Changes ch = template_.changes();
    if (ch.isEmpty())
        return {};
    QStringList parts;
    if (!ch.added.isEmpty())
        parts << QStringLiteral("новые столбцы, которые программа не знает и оставляет пустыми: %1")
                     .arg(ch.added.join(QStringLiteral("; ")));
    if (!ch.missing.isEmpty())
        parts << QStringLiteral("нет столбцов: %1").arg(ch.missing.join(QStringLiteral("; ")));
    if (!ch.moved.isEmpty())
        parts << QStringLiteral("столбцы на других местах (заполнены по заголовкам): %1")
                     .arg(ch.moved.join(QStringLiteral("; ")));
    return QStringLiteral("Заголовки шаблона отличаются от известных программе шаблона ФИС ФРДО: ")
           + parts.join(QStringLiteral(";\n")) + u'.';
}

QString FrdoExport::doneMessage(const QString &fileName) const
{
    QString text = QStringLiteral("Файл «%1» записан: выпускников - %2.")
                       .arg(ExchangeTextFile::displayName(fileName))
                       .arg(graduates_.size());
    if (const QString changes = changesMessage(); !changes.isEmpty())
        text += u'\n' + changes;
    return text;
}
