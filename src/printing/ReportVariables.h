#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

class LoadedCard;
class Prompter;
struct PrintValueError;
class StudentsRowSource;
class TSettings;

// The variables layouts name in brackets ([Фамилия], [Дата_выдачи_месяц], ...),
// worked out from the graduate's journal row, the card loaded for printing, the
// journal properties and the program's settings.
class ReportVariables {
public:
    struct Sources {
        StudentsRowSource &students;
        LoadedCard &card;
        const TSettings &journalProperties;
        const TSettings &settings;            // "gradix.ini": the reverse-side flags
        const QStringList &marks;             // journal mark list, codes 2 to 9
        const QStringList &entranceTests;     // journal entrance-test list, codes 1 to 3
    };

    ReportVariables(const Sources &sources, Prompter &prompter);

    // The engine's variable callback. Sets `value` for the names this program knows
    // and leaves it untouched for any other. A value that cannot be worked out is
    // told to the user and printed empty; preparation goes on.
    void frxReport1GetValue(const QString &name, QVariant &value);

    // The value of a known name without the message: raises PrintValueError.
    // Invalid for a name the program does not know.
    QVariant valueOf(const QString &name);

    // Where a value that cannot be worked out is told; the prompter by default. The
    // document printer sends it through the report, which shows each distinct message
    // once per preparation although a layout with TotalPages# is run twice.
    void setErrorSink(std::function<void(const QString &message)> sink) { m_errorSink = std::move(sink); }
    // Works out a text with bracketed names as a layout's text would print; [QR_код]
    // answers the QR code's text of "gradix.ini" through it. Without one the text is
    // given as it stands.
    void setTextExpander(std::function<QString(const QString &text)> expander) { m_expand = std::move(expander); }

    static inline const QString OnReverseSide = QStringLiteral("Приведены на обороте");

    // A value that could not be worked out, as told to the user: "Иванов И. И.: не
    // выбрана оценка выпускной работы". `cardKey` is the card field to mend (a list's
    // count key for a list; empty for a journal property), `row` the graduate's row.
    struct Problem {
        int row = -1;
        QString cardKey;
        QString what;      // the message without the graduate's name
        QString message;
    };
    // Every problem told since the last takeProblems(), repeats included.
    QList<Problem> takeProblems() { return std::exchange(m_problems, {}); }
    // What is told of the value of `name` that raised `error`, without the graduate's
    // name: Problem::what. The check before printing names the same fault so.
    static QString problemText(const QString &name, const PrintValueError &error);

private:
    QVariant rowValue(const QString &name);
    QVariant propertyValue(const QString &name);
    QVariant cardValue(const QString &name);
    QVariant numberedValue(const QString &name);
    QVariant listValue(const QString &name);
    void tellError(const QString &name, const PrintValueError &error);

    Sources m_src;
    Prompter &m_prompter;
    std::function<void(const QString &message)> m_errorSink;
    std::function<QString(const QString &text)> m_expand;
    bool m_expandingQrText = false;
    QList<Problem> m_problems;
};
