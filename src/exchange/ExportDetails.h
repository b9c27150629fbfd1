#pragma once

#include <QString>
#include <optional>

// The four values of an export line the journal does not hold, typed in the export
// details dialog.
struct ExportDetails {
    QString bookIndex;   // "Индекс книги регистрации:"
    QString degree = QStringLiteral("Магистр"); // "Степень:" "Магистр" or "Бакалавр"
    QString oksoCode;    // "Код квалификации по ОКСО:"
    QString gakProtocol; // "№ протокола ГАК:"

    // The degree field of a line: the first letter of the choice.
    QString degreeLetter() const { return degree.left(1); }
};

// Where the export takes the details of each graduate from: the export details window
// (TExportForm), or fixed values (gradix-cli, tests).
class ExportDetailsSource {
public:
    virtual ~ExportDetailsSource() = default;
    // An export begins: "use these values for all remaining" is unticked.
    virtual void startExport() = 0;
    // The details for the next graduate; nothing when the user abandons the export.
    virtual std::optional<ExportDetails> detailsFor(const QString &fio, const QString &specialnost) = 0;
};

// The same details for every graduate.
class FixedExportDetails : public ExportDetailsSource {
public:
    explicit FixedExportDetails(ExportDetails details) : details_(std::move(details)) {}
    void startExport() override {}
    std::optional<ExportDetails> detailsFor(const QString &, const QString &) override { return details_; }

private:
    ExportDetails details_;
};
