#pragma once

#include <QString>
#include <stdexcept>

// An error of journal storage with the text shown to the user (the database's own
// message for database errors, a Russian sentence for the storage's own checks).
class JournalError : public std::runtime_error {
public:
    explicit JournalError(const QString &text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }

private:
    QString text_;
};
