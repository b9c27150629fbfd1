#pragma once

#include "declension/Sex.h"

#include <QString>

class FullName;

// Guesses the sex from a full name: the patronymic first (including "оглы" and "кызы"), then
// the first name, then the surname. Each gives a firm or a weak sign; firm signs that
// disagree, weak signs that disagree with no firm one, or no sign at all give Sex::Unknown.
// A first name is a firm sign when it is a known name of one sex; the ending of an unknown
// one is a weak sign that counts only where the surname agrees.
class SexGuesser {
public:
    static Sex guess(const QString &fullName);
    static Sex guess(const FullName &name);

    struct Sign {
        Sex sex = Sex::Unknown;
        bool firm = false;
    };
    static Sign fromPatronymic(const FullName &name);
    static Sign fromFirstName(const QString &firstName);
    static Sign fromSurname(const QString &surname);
};
