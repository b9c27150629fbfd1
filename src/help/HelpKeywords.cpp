/*
 * Holds the tables that link window pages to help keywords, and the rules that turn a keyword into
 * topic file names. F1 goes through keywordOrContext, while hints go through topicName and
 * templateTopicName. The two list functions at the end are built from the same tables, so a page
 * added there appears in them as well.
 */
#include "help/HelpKeywords.h"

namespace HelpKeywords {

QList<Page> cardEditorPages()
{
    return {
        {QStringLiteral("Студент"), QStringLiteral("general")},
        {QStringLiteral("Курсовые"), QStringLiteral("kurs")},
        {QStringLiteral("Практика"), QStringLiteral("pract")},
        {QStringLiteral("Госэкзамены"), QStringLiteral("gos")},
        {QStringLiteral("Дисциплины"), QStringLiteral("disc")},
        {QStringLiteral("Факультативные дисциплины"), QString()},
        {QStringLiteral("Дополнительные сведения"), QStringLiteral("dopsved")},
        {QStringLiteral("Примечания"), QStringLiteral("prim")},
        {QStringLiteral("Настройки шаблона"), QStringLiteral("templset")},
    };
}

QList<Page> settingsPages()
{
    return {
        {QStringLiteral("Основные настройки"), QStringLiteral("settings_main")},
        {QStringLiteral("Настройка печатных макетов"), QStringLiteral("settings_blanks")},
    };
}

QString topicName(const QString &keyword)
{
    // A name that already has an ending passes unchanged, while "kurs" becomes "kurs.htm".
    if (keyword.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)
        || keyword.endsWith(QLatin1String(".html"), Qt::CaseInsensitive))
        return keyword;
    return keyword + QStringLiteral(".htm");
}

QString templateTopicName(const QString &keyword)
{
    return keyword + QStringLiteral("_1.htm");
}

QString contextKeyword(int context)
{
    return context == CardEditorContext ? QStringLiteral("students") : QString();
}

QString keywordOrContext(const QString &keyword, int context)
{
    // In the card editor, a page without a keyword gives "students"; with an unknown context the
    // result is empty as well.
    return keyword.isEmpty() ? contextKeyword(context) : keyword;
}

QStringList hintTopics()
{
    QStringList topics{MainFormTopic};
    for (const Page &page : cardEditorPages())
        topics << topicName(page.keyword) << templateTopicName(page.keyword);
    // Settings pages have no template mode, so each adds one topic where a card page adds two.
    for (const Page &page : settingsPages())
        topics << topicName(page.keyword);
    topics << KorrectorTopic;
    return topics;
}

QStringList f1Keywords()
{
    QStringList keywords{MainFormKeyword,    KorrectorKeyword,         contextKeyword(CardEditorContext),
                         StartChoiceKeyword, WizardKeyword,            JournalPropertiesKeyword,
                         CsvPreviewKeyword,  PreviewKeyword,           DesignerKeyword};
    // The card page without a keyword is skipped, as its fallback "students" is already in the
    // list: 9 window keywords, 8 card pages and 2 settings pages make 19.
    for (const Page &page : cardEditorPages() + settingsPages())
        if (!page.keyword.isEmpty())
            keywords << page.keyword;
    return keywords;
}

} // namespace HelpKeywords
