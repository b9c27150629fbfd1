#include "frdo/FrdoExport.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTextFile.h"
#include "frdo/FrdoCheck.h"
#include "frdo/FrdoWorkbookWriter.h"
#include "journal/JournalError.h"
#include "journal/OutputTarget.h"
#include "journal/TGradixZQuery.h"

#include <QDir>
#include <QFileInfo>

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

bool FrdoExport::prepare(const QString &templateFile, const QList<Choice> &choices, const QDate &today)
{
    error_.clear();
    graduates_.clear();
    findings_.clear();
    const QString path = templateFile.isEmpty() ? FrdoTemplate::builtInPath() : templateFile;
    if (templateFile.isEmpty() && !QFileInfo::exists(path)) {
        error_ = QStringLiteral("Встроенный шаблон ФИС ФРДО не найден: %1. Переустановите программу или выберите "
                                "шаблон, полученный в ФИС ФРДО.").arg(QDir::toNativeSeparators(path));
        return false;
    }
    try {
        template_ = FrdoTemplate::read(path);
        for (const Choice &c : choices) {
            graduates_ << FrdoGraduate::read(q_, c.cardId, c.row);
            findings_ << FrdoCheck::check(graduates_.last(), template_, today);
        }
    } catch (const ExchangeError &e) {
        error_ = e.text();
        return false;
    } catch (const JournalError &e) {
        error_ = e.text();
        return false;
    }
    PrintFindingOrder::sort(findings_);
    return true;
}

bool FrdoExport::write(const QString &fileName)
{
    error_ = OutputTarget::refusal(fileName);
    if (!error_.isEmpty())
        return false;
    error_ = FrdoWorkbookWriter::write(fileName, template_, graduates_);
    return error_.isEmpty();
}

QString FrdoExport::doneMessage(const QString &fileName) const
{
    QString text = QStringLiteral("Файл «%1» записан: выпускников - %2.")
                       .arg(ExchangeTextFile::displayName(fileName))
                       .arg(graduates_.size());
    const QStringList unknown = template_.unknownHeaders();
    if (!unknown.isEmpty())
        text += QStringLiteral("\nСтолбцы шаблона, которые программа не знает, оставлены пустыми: %1.")
                    .arg(unknown.join(QStringLiteral("; ")));
    return text;
}
