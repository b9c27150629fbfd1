#pragma once

#include <QString>
#include <stdexcept>

// A file of the data exchange that cannot be used as it is, with the Russian text shown
// to the user (it names the file and, where there is one, the line).
class ExchangeError : public std::runtime_error {
public:
    explicit ExchangeError(const QString &text)
        : std::runtime_error(text.toStdString()), text_(text) {}
    const QString &text() const { return text_; }

private:
    QString text_;
};
