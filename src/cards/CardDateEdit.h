#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date field of the card editor. The date is typed as a whole, "дд.мм.гггг" with or
// without the dots ("29022004"); the field may stay empty (no date); an impossible date
// ("31.02.2020") is kept as typed and shown red, so that OK can refuse it by name. The
// button at its end opens a calendar.
class CardDateEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class State { Empty, Valid, Invalid };

    explicit CardDateEdit(QWidget *parent = nullptr);

    // The date a text stands for; a null date for an empty text, an invalid one for
    // an impossible text. Years before 1900 are refused: 01.01.1900 marks "no date".
    static QDate parse(const QString &text);
    // A pasted text's date: what parse() reads, and also the forms other programs copy
    // ("30/06/2026", "30-06-2026", "2026-06-30", a time after the date); a null date when
    // it is none of them.
    static QDate parsePasted(const QString &text);
    State state() const;
    QDate date() const { return parse(text()); }
    // A null date empties the field.
    void setDate(const QDate &date);

    QCalendarWidget *calendar() const { return calendar_; }
    QAction *calendarAction() const { return calendarAction_; }
    void showCalendar();

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    // A pasted date fills the field as a typed one does; a text that is no date stays in
    // the field as pasted (shown impossible), never silently dropped.
    void insertPasted(const QString &text);
    void normalise();
    void showState();

    QAction *calendarAction_ = nullptr;
    QCalendarWidget *calendar_ = nullptr;
};
