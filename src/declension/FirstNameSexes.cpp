#include "declension/FirstNameSexes.h"

#include "declension/DeclensionRules.h"
#include "declension/EmbeddedRules.h"

#include <QRegularExpression>

FirstNameSexes FirstNameSexes::fromModule(const QByteArray &module)
{
    FirstNameSexes result;
    const QString text = QString::fromUtf8(module);
    static const QRegularExpression list(QStringLiteral(R"((FEMALE|MALE)\]\s*=\s*new Set\(\[([^\]]*)\]\))"));
    static const QRegularExpression quoted(QStringLiteral(R"('([^']+)')"));
    for (auto lists = list.globalMatch(text); lists.hasNext();) {
        const QRegularExpressionMatch one = lists.next();
        const Answer sex = one.captured(1) == QLatin1String("MALE") ? Answer::Male : Answer::Female;
        for (auto names = quoted.globalMatch(one.capturedView(2)); names.hasNext();) {
            const QString name = DeclensionRules::normalized(names.next().captured(1));
            auto found = result.m_names.find(name);
            if (found == result.m_names.end())
                result.m_names.insert(name, sex);
            else if (*found != sex)
                *found = Answer::Both;
        }
    }
    return result;
}

const FirstNameSexes &FirstNameSexes::builtIn()
{
    static const FirstNameSexes names = fromModule(EmbeddedRules::firstNameSexes());
    return names;
}

FirstNameSexes::Answer FirstNameSexes::find(const QString &normalizedName) const
{
    return m_names.value(normalizedName, Answer::NotListed);
}
