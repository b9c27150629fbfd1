#pragma once

#include <QList>
#include <QLocale>
#include <QMarginsF>
#include <QString>

class Report;
class ReportMemo;
class ReportObject;

// One row of the field grid: the cell texts as the user sees and types them, and
// the row's mark.
struct LayoutFieldRow {
    QString field;
    QString x, y, width, height;   // millimetres, locale form
    QString font;
    QString size;                  // whole points
    QString wrap;                  // "Да" or "Нет"
    bool marked = false;
    bool qrCode = false;           // a QR code: place and size only, no font
    QString band;                  // where a field of a band prints: "Шапка таблицы", "Строка"

    QString cell(int column) const;
    void setCell(int column, const QString &text);
    bool operator==(const LayoutFieldRow &) const = default;
};

// The rules of the field grid of the layouts page: which objects of a layout are
// listed, how they read into rows and how rows are written back, what a cell
// accepts while typed, and how the spin buttons step marked or selected rows.
// Numbers are shown and read in the form of the given locale (a decimal comma on
// Russian systems).
class LayoutFieldGrid {
public:
    enum Column { MarkColumn, FieldColumn, XColumn, YColumn, WidthColumn, HeightColumn,
                  FontColumn, SizeColumn, WrapColumn, ColumnCount };

    static inline const QString Yes = QStringLiteral("Да");
    static inline const QString No = QStringLiteral("Нет");

    explicit LayoutFieldGrid(const QLocale &locale = QLocale());

    // Memos standing directly on a page, in layout order; memos inside bands are not listed.
    static QList<ReportMemo *> listedFields(const Report &report);
    // What the grid lists: those memos and the QR codes standing on a page, in layout order.
    // With `withBands`, the memos of the bands too (the layouts of whole-journal lists).
    static QList<ReportObject *> listedObjects(const Report &report, bool withBands = false);
    // Whether read and apply take the memos of bands too.
    void setListsBands(bool withBands) { m_withBands = withBands; }
    // The memo's text without line breaks and other control characters.
    static QString fieldText(const ReportMemo &memo);

    // One row per listed field; one empty row for a layout without listed fields.
    QList<LayoutFieldRow> read(const Report &report) const;

    // Writes the rows into the listed fields they match by field text (the last
    // matching row wins). Empty cells among X to Шрифт become "0" in `rows` first.
    // A size that is not a whole number stops it with `error` set: the fields
    // before that row are already changed.
    bool apply(QList<LayoutFieldRow> &rows, Report &report, QString *error) const;

    // The first page's margins in millimetres; zero margins for a report without pages.
    static QMarginsF margins(const Report &report);
    static void setMargins(Report &report, const QMarginsF &marginsMm);

    // Millimetres from layout units, one decimal.
    QString formatUnits(double units) const;
    QString formatMm(double mm) const;
    // A number in locale form, or one once every "." is the locale decimal separator.
    bool parseMm(const QString &text, double *mm) const;
    bool parseWhole(const QString &text, int *value) const;

    static bool isMmColumn(int column);
    static bool isStepColumn(int column);   // the columns with a spin button
    // What a character typed into `column` becomes: "." and "," are the decimal
    // separator in the millimetre columns.
    QChar typedCharacter(int column, QChar typed) const;
    // Whether an edited cell text becomes the last accepted text; an empty text is
    // kept without being accepted.
    bool acceptsText(int column, const QString &text) const;

    // Spin button on `column`: every marked row when any is marked, else `selectedRow`.
    // Millimetres step by 0.1 and sizes by 1; sizes never drop below 0, nor do
    // millimetres of the selected row, while marked rows may go negative.
    void step(QList<LayoutFieldRow> &rows, int column, bool up, int selectedRow) const;

    static QString toggledWrap(const QString &wrap) { return wrap == Yes ? No : Yes; }

    const QLocale &locale() const { return m_locale; }

private:
    QString sizeError(const QString &text) const;

    QLocale m_locale;
    bool m_withBands = false;
};
