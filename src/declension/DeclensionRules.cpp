/*
 * Loads declension rules from JSON layers and picks the rule for one part of a name. Each layer is
 * appended to the same per-part lists of exceptions and suffixes, so the order of layers and of
 * rules within them is the order of precedence. A lookup goes through the exceptions, then the
 * suffixes, and takes the first rule whose gender, tags and text fit. Words must be passed through
 * normalized first, because the rule tests are stored in that form.
 */
#include "declension/DeclensionRules.h"

#include "declension/EmbeddedRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// fromJson fills m_parts by position in this array and find reads it by NamePart value, so the two
// orders must agree.
const char *const partKeys[] = {"lastname", "firstname", "middlename"};

// On false the rule may be half filled and must be discarded; the error says why.
bool parseRule(const QJsonObject &object, DeclensionRule &rule, QString &error)
{
    const QString gender = object.value("gender").toString();
    if (gender == "male")
        rule.gender = DeclensionRule::Gender::Male;
    else if (gender == "female")
        rule.gender = DeclensionRule::Gender::Female;
    else if (gender == "androgynous")
        rule.gender = DeclensionRule::Gender::Both;
    else {
        error = QStringLiteral("unknown gender \"%1\"").arg(gender);
        return false;
    }
    const QJsonArray tests = object.value("test").toArray();
    const QJsonArray mods = object.value("mods").toArray();
    // A missing or mistyped key reads as an empty array, so it is rejected here too. The five mods
    // are required because the loop below reads exactly five.
    if (tests.isEmpty() || mods.size() != 5) {
        error = QStringLiteral("a rule needs tests and five mods");
        return false;
    }
    for (const QJsonValue &t : tests)
        rule.tests.append(DeclensionRules::normalized(t.toString()));
    for (int i = 0; i < 5; ++i)
        rule.mods[i] = mods.at(i).toString();
    // Tags are optional; without them the rule applies at any position.
    for (const QJsonValue &tag : object.value("tags").toArray())
        rule.tags.append(tag.toString());
    return true;
}

bool genderFits(DeclensionRule::Gender gender, Sex sex)
{
    switch (gender) {
    case DeclensionRule::Gender::Both: return true;
    case DeclensionRule::Gender::Male: return sex == Sex::Male;
    case DeclensionRule::Gender::Female: return sex == Sex::Female;
    }
    return false;
}

bool tagsFit(const QStringList &tags, bool beforeLastPart)
{
    for (const QString &tag : tags) {
        // An unknown tag rules the rule out rather than being ignored. With "first_word" the rule
        // fits only a part that another one follows.
        if (tag != QLatin1String("first_word") || !beforeLastPart)
            return false;
    }
    return true;
}

} // namespace

QString DeclensionRules::normalized(const QString &word)
{
    // Lower case comes first, so that a capital "Ё" also ends up as "е".
    QString result = word.toLower();
    result.replace(QChar(0x0451), QChar(0x0435));   // ё -> е
    return result;
}

std::optional<DeclensionRules> DeclensionRules::fromJson(const QList<QByteArray> &layers, QString *error)
{
    DeclensionRules rules;
    QString fault;
    // Appends the rules of one group, or describes the first bad one in `fault`.
    auto appendGroup = [&fault](const QJsonObject &part, const char *partKey, const char *group,
                                QList<DeclensionRule> &target) {
        for (const QJsonValue &value : part.value(group).toArray()) {
            DeclensionRule rule;
            if (!parseRule(value.toObject(), rule, fault)) {
                // Puts the place before the reason, as in: lastname suffixes: unknown gender "x".
                fault = QStringLiteral("%1 %2: %3").arg(partKey, group, fault);
                return false;
            }
            target.append(rule);
        }
        return true;
    };
    for (const QByteArray &layer : layers) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(layer, &parseError);
        bool ok = doc.isObject();
        if (!ok)
            fault = parseError.errorString();
        // The loop ends at the first failure, and the rules read so far are thrown away with the
        // local object. A missing name part is no error and adds nothing.
        for (int p = 0; ok && p < 3; ++p) {
            const QJsonObject part = doc.object().value(partKeys[p]).toObject();
            ok = appendGroup(part, partKeys[p], "exceptions", rules.m_parts[p].exceptions)
                 && appendGroup(part, partKeys[p], "suffixes", rules.m_parts[p].suffixes);
        }
        if (!ok) {
            if (error)
                *error = fault;
            return std::nullopt;
        }
    }
    return rules;
}

const DeclensionRules &DeclensionRules::builtIn()
{
    static const DeclensionRules rules = [] {
        QString error;
        // The overrides are the first layer, so they win over base rules of the same group. An
        // exception in the base still beats an overriding suffix, since find searches all
        // exceptions first.
        std::optional<DeclensionRules> parsed =
            fromJson({EmbeddedRules::overrides(), EmbeddedRules::base()}, &error);
        // qFatal ends the program, so the dereference below has a value.
        if (!parsed)
            qFatal("Built-in declension rules are damaged: %s", qPrintable(error));
        return *std::move(parsed);
    }();
    return rules;
}

// The pointer refers into this object's lists and is valid only as long as they are unchanged;
// null means that no rule fits.
const DeclensionRule *DeclensionRules::find(NamePart part, const QString &normalizedWord, Sex sex,
                                            bool beforeLastPart) const
{
    const PartRules &rules = m_parts[static_cast<int>(part)];
    // Exceptions match the whole word, suffixes only its end.
    for (const DeclensionRule &rule : rules.exceptions) {
        if (genderFits(rule.gender, sex) && tagsFit(rule.tags, beforeLastPart)
            && rule.tests.contains(normalizedWord))
            return &rule;
    }
    for (const DeclensionRule &rule : rules.suffixes) {
        if (!genderFits(rule.gender, sex) || !tagsFit(rule.tags, beforeLastPart))
            continue;
        for (const QString &test : rule.tests) {
            // The first fitting rule wins, not the longest ending, so a longer ending must stand
            // before a shorter one that it contains.
            if (normalizedWord.endsWith(test))
                return &rule;
        }
    }
    return nullptr;
}
