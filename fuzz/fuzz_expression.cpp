// Memo texts: bracketed expressions parsed and evaluated against a small scope.
#include "report/ReportText.h"

#include "FuzzGui.h"

#include <QDate>

#include <cstdint>

namespace {

// Turns the input into one memo text, evaluates it and searches it for a name; results are
// dropped, so only a fault counts. The scope picks the answer's type by name length, letting
// inputs reach arithmetic on mixed types.
class Scope : public ReportExpressionScope {
public:
    QVariant variable(const QString &name) override
    {
        // A two-letter name gives the date, a four-letter one a null.
        switch (name.size() % 5) {
        case 0: return QVariant(qint64(name.size()) * 1000003);
        case 1: return name;
        case 2: return QDate(2009, 6, 30);
        case 3: return 0.5 * double(name.size());
        default: return {};
        }
    }
    QVariant field(const QString &dataSet, const QString &field) override
    {
        return dataSet.size() > field.size() ? QVariant(field) : QVariant(qint64(-1));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ReportText text(fuzzText(data, size));
    Scope scope;
    QStringList errors;
    // The input's length parity picks the flag, so both settings get exercised.
    text.evaluate(scope, size % 2 == 0, &errors);
    text.mentions(QStringLiteral("TotalPages#"));
    return 0;
}
