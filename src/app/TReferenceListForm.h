#pragma once

#include <QDialog>

#include <functional>

class QTableWidget;
class QPushButton;

// "Справочник": the institution names to pick from, with "Добавить", "ОК", "Отмена".
class TReferenceListForm : public QDialog
{
    Q_OBJECT
public:
    explicit TReferenceListForm(QWidget *parent = nullptr);

    void setFilePath(const QString &filePath) { m_filePath = filePath; }
    // Tells the user when the list could not be kept.
    void setMessageSink(std::function<void(const QString &)> sink) { m_message = std::move(sink); }
    // Loads the list from its file before the window is shown.
    void start();
    // The name of the selected row; empty without a selection.
    QString chosenName() const;
    QStringList names() const;
    void addRow(const QString &name = {});

    QTableWidget *grid;
    QPushButton *AddButton;

    void accept() override;

private:
    QString m_filePath;
    std::function<void(const QString &)> m_message;
};
