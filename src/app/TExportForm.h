#pragma once

#include "exchange/ExportDetails.h"

#include <QDialog>

class DialogRunner;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "Мастер экспорта данных": asks, graduate by graduate, for the four values of an export
// line the journal does not hold. "Далее>" takes them, "Прервать" (or closing the window)
// abandons the export. Created once; typed values stay from one export to the next.
class TExportForm : public QDialog, public ExportDetailsSource {
    Q_OBJECT
public:
    explicit TExportForm(QWidget *parent = nullptr);

    void setDialogRunner(DialogRunner *runner) { runner_ = runner; }

    void startExport() override;
    std::optional<ExportDetails> detailsFor(const QString &fio, const QString &specialnost) override;

    QPlainTextEdit *FIOMemo = nullptr;
    QPlainTextEdit *SpecMemo = nullptr;
    QLineEdit *IndexEdit = nullptr;
    QComboBox *StepenBox = nullptr;
    QLineEdit *OksoEdit = nullptr;
    QLineEdit *ProtocolEdit = nullptr;
    QCheckBox *AllCheckBox = nullptr;

private:
    ExportDetails values() const;
    DialogRunner *runner_ = nullptr;
};
