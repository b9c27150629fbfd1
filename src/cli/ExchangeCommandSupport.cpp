#include "cli/ExchangeCommandSupport.h"

#include "app/MainListOrder.h"
#include "cli/CliPrompter.h"
#include "core/MainSettings.h"
#include "exchange/ExportDetails.h"
#include "journal/JournalFile.h"
#include "journal/JournalProperties.h"
#include "templates/TemplateFolder.h"

#include <QFileInfo>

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
    : io_(io), prompter_(std::make_unique<CliPrompter>(io.err)), journal_(std::make_unique<JournalFile>(*prompter_))
{
}

Session::~Session()
{
    journal_->CloseJournal(false);
}

bool Session::open(const QString &fileName)
{
    return journal_->openFile(fileName);
}

TSettings Session::journalTemplate(const QString &templateFile)
{
    QString error;
    TSettings templ;
    if (!templateFile.isEmpty()) {
        if (!QFileInfo(templateFile).isFile())
            io_.err << "Файл шаблона не найден: " << templateFile << '\n';
        templ.LoadSection(templateFile, QString::fromLatin1(TemplateFolder::section));
        return templ;
    }
    TSettings mainSettings;
    MainSettings::load(mainSettings);
    templ = TemplateFolder::readJournalTemplate(mainSettings, journal_->properties(), &error);
    if (!error.isEmpty())
        io_.err << error << '\n';
    return templ;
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
