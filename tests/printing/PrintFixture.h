#pragma once

#include "core/TSettings.h"
#include "printing/LoadedCard.h"
#include "printing/StudentsRowSource.h"

#include <QDate>
#include <QHash>
#include <QStringList>

// Graduates held in memory for the printing tests: journal rows, one card per row,
// journal properties and settings, the default mark lists.
struct PrintFixture {
    StudentsRowSource students;
    QList<TSettings> cards;
    TSettings properties;
    TSettings settings;
    QStringList marks{"2. неудовлетворительно", "3. удовлетворительно", "4. хорошо", "5. отлично",
                      "6. зачтено", "7. не выполнял(а)", "8. не защищал(а)", "9. освобожден"};
    QStringList entranceTests{"1. сдал", "2. сдала", "3. не предусмотрены"};
    int loads = 0;

    static TSettings card(std::initializer_list<std::pair<const char *, QString>> values)
    {
        TSettings s;
        for (const auto &[k, v] : values)
            s.SetValue(QString::fromUtf8(k), v);
        return s;
    }

    // Rows of `students` with the given columns; every other column is absent.
    void setRows(const QStringList &columns, const QList<QVariantList> &rows, const QList<TSettings> &rowCards)
    {
        students.setRows(columns, rows);
        cards = rowCards;
    }

    LoadedCard::Loader loader()
    {
        return [this](int position) {
            ++loads;
            return cards.value(position - 1);
        };
    }
};
