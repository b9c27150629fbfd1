#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One thing found on a card that would spoil a blank if it went into the printer.
struct PrintFinding {
    Q_GADGET

public:
    enum class Severity { Error, Warning };
    // What kind of fault it is; the window and the tests tell findings apart by it.
    enum class Rule {
        EmptyField,         // a printed field is empty or holds the empty date
        BadDate,            // a printed date field that is not a date
        DateOrder,          // issue before the commission's decision
        Age,                // younger than 14 or older than 90 on the date of issue
        EntryYear,          // admitted after the year of graduation
        NoMark,             // a list row without a mark
        NoVolume,           // a list row without hours, credit units or duration
        HonoursNotAllowed,  // "С отличием" ticked against the marks
        HonoursDeserved,    // the marks allow honours, not ticked
        DuplicateRegNumber,
        DuplicateDocumentNumber,
        LatinLetters,       // Latin look-alikes inside Cyrillic words
        Blanks,             // double or edge blanks in a name
        SexPatronymic,      // the sex disagrees with the patronymic
        Overflow,           // the text does not fit its field on the layout
        IssueDeadline,      // issue before the expulsion order or more than 10 days after it
        NoTotal,            // a programme total printed empty or zero
        NotANumber,         // a printed length that is not a number
        MarkOutsideList,    // a mark position the journal's mark list does not have
        PreviousEducation,  // the previous education document or its year printed empty
        RegisterOrder,      // register book lines and registration numbers cannot agree
        QrCode,             // the QR code cannot be made of its text
        Snils,              // a СНИЛС of the wrong form or checksum
        FutureDate,         // a date that has not come yet
        NumberForm,         // a series, number or code of the wrong form
        DuplicateOriginal,  // a duplicate without the original document's data
        Unprintable,        // a value the layout prints cannot be worked out from the card
        TotalsDisagree,     // classroom hours above the programme's total
        Units,              // volumes kept in a unit the document does not count in
        NotInList,          // a value outside the list a file format allows
        NotAllowed,         // a value where the file format wants none
        TooLong,            // more characters than the file format's column takes
        Characters,         // characters the file format's column does not take
        DuplicateInUpload,  // the same document or person twice in one upload
    };
    Q_ENUM(Severity)
    Q_ENUM(Rule)

    int row = -1;           // the graduate's row in the main list, from 0
    QString graduate;       // the full name as the card holds it
    QString fieldKey;       // card key of the field; a list's count key for a list row
    int listRow = 0;        // row of that list, from 1; 0 for a field of the student tab
    QString field;          // where the card editor shows it: "Рег. номер", "Дисциплины, строка 3"
    Severity severity = Severity::Error;
    Rule rule = Rule::EmptyField;
    QString text;           // a plain sentence for the user
    double overflowMm = 0;  // for an overflow: how much room the text lacks

    bool isError() const { return severity == Severity::Error; }
    // "ошибка" or "предупреждение".
    QString severityWord() const;
    // One line for reports: "<graduate>: <field>: <severity>: <text>".
    QString line() const;
};

using PrintFindings = QList<PrintFinding>;

namespace PrintFindingOrder {
// Errors first, then warnings; within each, graduates in list order and their findings
// in the order they were found.
void sort(PrintFindings &findings);
bool hasError(const PrintFindings &findings);
} // namespace PrintFindingOrder
