#include "cli/ExchangeCommandSupport.h"

#include "journal/MainListOrder.h"
#include "cli/CliPrompter.h"
#include "core/MainSettings.h"
#include "exchange/ExportDetails.h"
#include "journal/JournalStore.h"
#include "session/JournalStores.h"
#include "journal/JournalProperties.h"
#include "templates/ImportTemplate.h"

namespace ExchangeCommandSupport {

bool exportDetails(const CliOptions &options, ExportDetails &details, QString &error)
{
    details.bookIndex = options.value(QStringLiteral("--index"));
    details.oksoCode = options.value(QStringLiteral("--okso"));
    details.gakProtocol = options.value(QStringLiteral("--protocol"));
    const QString degree = options.value(QStringLiteral("--degree"));
    if (!degree.isEmpty()) {
        if (degree != QStringLiteral("Магистр") && degree != QStringLiteral("Бакалавр")) {
            error = QStringLiteral("Степень должна быть «Магистр» или «Бакалавр», а не «%1».").arg(degree);
            return false;
        }
        details.degree = degree;
    }
    return true;
}

Session::Session(CliIo &io)
    : io_(io), prompter_(std::make_unique<CliPrompter>(io.err))
{
}

Session::~Session()
{
    if (journal_)
        journal_->CloseJournal(false);
}

bool Session::open(const QString &fileName)
{
    journal_ = JournalStores::open(fileName, *prompter_, JournalStores::Access::Work);
    return bool(journal_);
}

bool Session::openForReading(const QString &fileName)
{
    journal_ = JournalStores::open(fileName, *prompter_, JournalStores::Access::Reading);
    return bool(journal_);
}

std::optional<TSettings> Session::journalTemplate(const QString &templateFile)
{
    if (!templateFile.isEmpty()) {
        const ImportTemplate::Read r = ImportTemplate::file(templateFile);
        if (!r.problem.isEmpty()) {
            io_.err << r.problem << '\n';
            return std::nullopt;
        }
        return r.card;
    }
    TSettings mainSettings;
    MainSettings::load(mainSettings);
    const ImportTemplate::Read r = ImportTemplate::journalTemplate(mainSettings, journal_->properties());
    if (!r.problem.isEmpty())
        io_.err << r.problem << '\n';
    return r.card;
}

QString Session::listOrder() const
{
    return MainListOrder::selectStatement(journal_->properties().GetValue(QLatin1String(JournalProperties::sort)));
}

bool Session::save()
{
    return journal_->save();
}

} // namespace ExchangeCommandSupport
