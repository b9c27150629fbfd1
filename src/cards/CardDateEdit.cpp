/*
 * Reads typed, pasted or calendar-picked text as a date and keeps the field's colour in step with
 * the result. The text is the only record of the date: date() and state() parse it afresh on each
 * call. A text change runs showState(), while the end of editing runs normalise(), which rewrites
 * a valid date in card form. Pasting a date and picking one both go through setDate(), so they
 * follow the same path as typing.
 */
#include "cards/CardDateEdit.h"

#include "cards/SingleLinePaste.h"
#include "core/JournalDate.h"

#include <QAction>
#include <QCalendarWidget>
#include <QIcon>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

const QColor impossibleColour(255, 200, 200);

// The theme's calendar icon, or a small drawn one where the desktop has no theme.
QIcon calendarIcon()
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("x-office-calendar"));
    if (!themed.isNull())
        return themed;
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(190, 60, 60));
    // Three rows of four day marks, at x 3, 6, 9, 12 and y 7, 9, 11, which keeps them under the
    // red band and inside the outline.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            p.fillRect(3 + column * 3, 7 + row * 2, 2, 1, QColor(60, 60, 60));
    return QIcon(pixmap);
}

} // namespace

CardDateEdit::CardDateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The validator limits typing and insert(), but not setText(), so a refused paste can still be
    // shown whole.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9. ]{0,12}")), this));
    setPlaceholderText(QStringLiteral("дд.мм.гггг"));
    setToolTip(QStringLiteral("Дата в виде дд.мм.гггг (точки можно не ставить); пустое поле — нет даты"));
    calendarAction_ = addAction(calendarIcon(), QLineEdit::TrailingPosition);
    calendarAction_->setObjectName(QStringLiteral("CalendarAction"));
    calendarAction_->setToolTip(QStringLiteral("Выбрать дату в календаре"));
    connect(calendarAction_, &QAction::triggered, this, &CardDateEdit::showCalendar);
    connect(this, &QLineEdit::textChanged, this, &CardDateEdit::showState);
    connect(this, &QLineEdit::editingFinished, this, &CardDateEdit::normalise);
    SingleLinePaste::install(this, [this](const QString &text) { insertPasted(text); });
}

QDate CardDateEdit::parsePasted(const QString &text)
{
    // Pasted text may also be stored ("2011-06-25") or carry a time of day.
    const QDate d = JournalDate::read(SingleLinePaste::cleaned(text));
    return d.isValid() && d.year() >= 1900 ? d : QDate();
}

void CardDateEdit::insertPasted(const QString &text)
{
    const QDate d = parsePasted(text);
    // The pasted text takes the field's place when the field is empty or wholly selected.
    const bool whole = this->text().trimmed().isEmpty() || selectedText() == this->text();
    if (d.isValid() && whole) {
        setDate(d);
    } else if (whole) {
        setText(SingleLinePaste::cleaned(text)); // kept to be seen and refused by name
    } else {
        // An insertion that makes the text break the validator is undone by QLineEdit, so part of
        // a field cannot take in letters.
        insert(SingleLinePaste::cleaned(text));
    }
    showState();
}

QDate CardDateEdit::parse(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // Typed: "25.06.2011", "5.6.2011" or "25062011".
    static const QRegularExpression typed(QStringLiteral("^(\\d{1,2}\\.\\d{1,2}\\.|\\d{4})\\d{4}$"));
    // Stricter than parsePasted(): the pattern wants a four-digit year, so "5.6.11" and
    // "2011-06-25" fail here. It checks only the shape; whether the day exists is left to
    // JournalDate::read().
    const QDate date = typed.match(t).hasMatch() ? JournalDate::read(t) : QDate();
    if (!date.isValid() || date.year() < 1900)
        return QDate(0, 0, 0); // invalid, not null
    return date;
}

CardDateEdit::State CardDateEdit::state() const
{
    const QDate d = date();
    // QDate calls every invalid date null, so the text has to decide: blanks give Empty,
    // "31.02.2020" gives Invalid.
    return d.isNull() && text().trimmed().isEmpty() ? State::Empty : d.isValid() ? State::Valid : State::Invalid;
}

void CardDateEdit::setDate(const QDate &date)
{
    // An impossible date empties the field just as a null one does, so callers must test validity
    // first if the typed text is to survive.
    setText(date.isValid() ? JournalDate::toCard(date) : QString());
}

void CardDateEdit::normalise()
{
    // Invalid text is left as typed, and text already in card form is not set again.
    if (state() == State::Valid && text() != JournalDate::toCard(date()))
        setDate(date());
    showState();
}

void CardDateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // QLineEdit does not emit editingFinished for text its validator refuses, so normalise() may
    // not run; the colour is brought up to date here too.
    showState();
}

void CardDateEdit::showState()
{
    // While a date is still being typed it is not called impossible; once it is whole
    // (eight digits) or the field is left, it is.
    int digitCount = 0;
    for (const QChar c : text())
        digitCount += c.isDigit() ? 1 : 0;
    // "31.02.2020" has eight digits and is judged at once; "31.2.2020" has seven and is judged
    // only when focus leaves.
    const bool judged = !hasFocus() || digitCount >= 8;
    const bool impossible = judged && state() == State::Invalid;
    QPalette pal = palette();
    // The normal colour comes from a default palette, because the field's own palette may already
    // hold the red one.
    pal.setColor(QPalette::Base, impossible ? impossibleColour : QPalette().color(QPalette::Base));
    setPalette(pal);
    setProperty("impossibleDate", impossible);
}

void CardDateEdit::showCalendar()
{
    // Built on first use and then kept, so its signals are connected just once.
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setObjectName(QStringLiteral("Calendar"));
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar_->setGridVisible(true);
        auto pick = [this](const QDate &d) {
            setDate(d);
            calendar_->hide();
            setFocus();
            // Setting text from code does not emit editingFinished, so it is emitted by hand,
            // after the new date is in place for listeners to read.
            emit editingFinished();
        };
        connect(calendar_, &QCalendarWidget::clicked, this, pick);
        connect(calendar_, &QCalendarWidget::activated, this, pick);
    }
    const QDate d = date();
    calendar_->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    calendar_->adjustSize();
    // A popup is a window of its own even with a parent, hence the global coordinates of the
    // field's lower left corner.
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
    calendar_->setFocus();
}
