/*
 * Makes cards in memory, derives one table row from each card, and hands both to PrintCheck.
 * setCards() fills the rows and the end year, so it has to run before inputs(). The check then
 * reads a graduate two ways: printed fields from the rows, and the whole card through a loader
 * that looks into `cards`. That loader points back at the journal, so the journal must stay in
 * place and outlive any check built on it.
 */
#pragma once

#include "cards/CardKeys.h"
#include "core/TSettings.h"
#include "print_check/PrintCheck.h"
#include "printing/StudentsRowSource.h"

#include <QList>
#include <QVariantList>

// A journal held in memory for the check: cards, and the graduates' rows that the
// layouts' dataset fields read, made from the cards.
struct CheckJournal {
    // Changing a card here after setCards() leaves the row in `students` with the old values; call
    // setCards() again instead.
    QList<TSettings> cards;
    StudentsRowSource students;
    TSettings properties;
    TSettings settings;

    // A card with nothing a check would find. `n` makes its names and numbers its own.
    static TSettings cleanCard(int n)
    {
        // Surnames repeat after 18 cards: n = 0 and n = 18 both give "Иванов". The document and
        // registration numbers grow with n, so cards with different n do not clash as duplicates.
        static const QStringList surnames{"Иванов", "Петров", "Сидоров", "Кузнецов", "Смирнов", "Попов",
                                          "Васильев", "Соколов", "Морозов", "Волков", "Лебедев", "Козлов",
                                          "Новиков", "Егоров", "Павлов", "Орлов", "Зайцев", "Жуков"};
        const QString surname = surnames.value(n % surnames.size());
        TSettings c;
        auto set = [&c](const char *k, const QString &v) { c.SetValue(QString::fromLatin1(k), v); };
        set("FIOEdit", surname + QStringLiteral(" Иван Петрович"));
        set("DFIOEdit", surname + QStringLiteral("у Ивану Петровичу"));
        set("SexBox", QStringLiteral("М"));
        set("BirthDayEdit", QStringLiteral("15.03.1990"));
        set("DiplomSNEdit", QStringLiteral("107704 %1").arg(1000 + n, 7, 10, QLatin1Char('0')));
        set("DiplomRegNumEdit", QStringLiteral("%1").arg(100 + n));
        set("ReshDateEdit", QStringLiteral("20.06.2012"));
        set("VidDateEdit", QStringLiteral("30.06.2012"));
        set("UzInYear", QStringLiteral("2007"));
        set("SpecialnostEdit", QStringLiteral("080507 Менеджмент организации"));
        set("KvalifyEdit", QStringLiteral("Менеджер"));
        set("ExcellentCB", QStringLiteral("0"));
        set("VKRBallEdit", QStringLiteral("3"));   // position 3: "отлично"
        set("GAKBallEdit", QStringLiteral("3"));
        // Disciplines: name, credits, hours, classroom hours, mark code.
        set("DiscCount", QStringLiteral("3"));
        // The marks 5, 4 and 3 are chosen together: the 3 keeps a card without honours from being
        // reported as deserving them.
        const QStringList disc[] = {{"История", "3", "108", "54", "5"},
                                    {"Философия", "2,5", "90", "36", "4"},
                                    {"Экономика", "4", "144", "72", "3"}};
        // cellKey counts rows and columns from 1, so disc[1][4], the "4", becomes the mark in row
        // 2, column 5.
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 5; ++col)
                c.SetValue(CardKeys::cellKey(CardKeys::ListId::Disc, r + 1, col + 1), disc[r][col]);
        set("FacDiscCount", QStringLiteral("0"));
        set("PractCount", QStringLiteral("1"));
        set("Pract_1_1", QStringLiteral("Преддипломная практика"));
        set("Pract_1_2", QStringLiteral("6"));
        set("Pract_1_3", QStringLiteral("4"));
        set("Pract_1_4", QStringLiteral("5"));
        set("KursCount", QStringLiteral("1"));
        set("Kurs_1_1", QStringLiteral("Менеджмент"));
        set("Kurs_1_2", QStringLiteral("5"));
        set("GosCount", QStringLiteral("1"));
        set("Gos_1_1", QStringLiteral("Государственный экзамен по специальности"));
        set("Gos_1_2", QStringLiteral("5"));
        set("PrimCount", QStringLiteral("0"));
        return c;
    }

    void setCards(const QList<TSettings> &all)
    {
        cards = all;
        // Each pair is the dataset column and the card key that feeds it.
        static const QList<std::pair<QString, QString>> columns{
            {"FIO", "FIOEdit"},           {"dat_FIO", "DFIOEdit"},          {"diplom_regnum", "DiplomRegNumEdit"},
            {"diplom_sn", "DiplomSNEdit"}, {"specialnost", "SpecialnostEdit"}, {"kvalify", "KvalifyEdit"},
            {"resh_date", "ReshDateEdit"}, {"vid_date", "VidDateEdit"},     {"birth_date", "BirthDayEdit"},
        };
        // Names and row values are matched by place, so both loops must walk `columns` in the same
        // order, after the id.
        QStringList names{QStringLiteral("id")};
        for (const auto &c : columns)
            names << c.first;
        QList<QVariantList> rows;
        for (int i = 0; i < cards.size(); ++i) {
            // Braces make a list holding one number; parentheses would make a list of i + 1 empty
            // values.
            QVariantList row{i + 1};
            for (const auto &c : columns)
                row << cards[i].GetValue(c.second);
            rows << row;
        }
        students.setRows(names, rows);
        properties.SetValue(QStringLiteral("end_year"), QStringLiteral("2012"));
    }

    PrintCheck::Inputs inputs()
    {
        // Positions count from 1. One outside the list gives an empty card, because QList::value()
        // returns a default value there.
        return {students, [this](int position) { return cards.value(position - 1); }, properties, settings,
                CardKeys::defaultMarkList(), CardKeys::defaultEntranceList()};
    }

    QList<int> allRows() const
    {
        // Row numbers count from 0, unlike the loader's positions.
        QList<int> rows;
        for (int i = 0; i < cards.size(); ++i)
            rows << i;
        return rows;
    }
};
