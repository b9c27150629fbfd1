/*
 * Holds the fixed description of the card's lists and answers lookups in it. The tables are built
 * at first use and stay for the whole run, so the references handed out remain valid. rowTables is
 * derived from all(), so a list added there is included without a second edit.
 */
#include "journal/CardListTables.h"

namespace CardListTables {

int ListTable::markCell() const
{
    // Cells count from 1, which leaves 0 free for "none": course works give 2, disciplines 5,
    // practices 4 and notes 0.
    for (int i = 0; i < cells.size(); ++i)
        if (cells.at(i).kind == CellKind::Mark)
            return i + 1;
    return 0;
}

int ListTable::cellOf(const char *column) const
{
    for (int i = 0; i < cells.size(); ++i)
        if (qstrcmp(cells.at(i).column, column) == 0)
            return i + 1;
    return 0;
}

const QList<ListTable> &all()
{
    using K = CellKind;
    // These two cells are copied into five of the lists, so a change here reaches all of them
    // except notes.
    static const Cell name{"name", K::Text, "Наименование", 400};
    static const Cell mark{"ball", K::Mark, "Оценка", 50};
    static const QList<ListTable> lists = {
        {ListId::Kurs, "kursovie", "KursCount", "Kurs", "kurs", "курсовые работы", {name, mark}},
        {ListId::Gos, "gos_eks", "GosCount", "Gos", "Gos", "государственные экзамены", {name, mark}},
        {ListId::Disc, "disciplines", "DiscCount", "Disc", "Disc", "дисциплины",
         {name, {"zach_edinitsy_f", K::Real, "Зач. единицы", 80}, {"time_all", K::Whole, "Всего", 45},
          {"time_aud", K::Whole, "Ауд.", 45}, mark}},
        {ListId::FacDisc, "facdisciplines", "FacDiscCount", "FacDisc", "FacDisc", "факультативные дисциплины",
         {name, {"zach_edinitsy_f", K::Real, "Зач. единицы", 80}, {"time_all", K::Whole, "Всего", 45},
          {"time_aud", K::Whole, "Ауд.", 45}, mark}},
        {ListId::Pract, "praktika", "PractCount", "Pract", "pract", "практики",
         {name, {"long", K::Text, "Зач. единицы", 50}, {"long_time_f", K::Real, "Длительность", 50}, mark}},
        {ListId::Prim, "notes", "PrimCount", "Prim", "Prim", "примечания", {{"note", K::Text, "Примечание", 400}}},
    };
    return lists;
}

const ListTable &of(ListId id)
{
    for (const ListTable &l : all())
        if (l.id == id)
            return l;
    // Each ListId needs its row in all(); an id without one would run into undefined behaviour
    // here.
    Q_UNREACHABLE();
}

const QList<RowTable> &rowTables()
{
    static const QList<RowTable> tables = [] {
        QList<RowTable> t;
        for (const ListTable &l : all())
            t.append(RowTable{l.table, l.caption});
        t.append(RowTable{"frdo", "сведения для ФИС ФРДО"});
        return t;
    }();
    return tables;
}

} // namespace CardListTables
