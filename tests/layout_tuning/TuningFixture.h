#pragma once

#include "core/InstallFolder.h"
#include "core/ScriptedPrompter.h"
#include "core/UserDataFolder.h"
#include "layout_tuning/LayoutTuningHost.h"
#include "printing/DocumentKinds.h"
#include "report/Report.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// A scratch user data folder named by a scratch per-user store, with the layouts
// of the test in "Blanks" and "Blanks/Defaults".
struct TuningFolder {
    QTemporaryDir store;
    QTemporaryDir data;

    TuningFolder()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, UserDataFolder::organization,
                           UserDataFolder::application);
        settings.setValue(UserDataFolder::valueName, base());
        settings.sync();
        QDir(data.path()).mkpath("Blanks/Defaults");
    }

    QString base() const { return data.path() + QLatin1Char('/'); }
    QString layout(int number) const { return DocumentKinds::LayoutPath(base(), number); }
    QString factory(int number) const { return DocumentKinds::FactoryLayoutPath(base(), number); }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile::remove(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray fixture(const char *name) { return read(QStringLiteral(GRADIX_TEST_DATA "/") + name); }
};

// The main window as the layout windows see it: a list of graduates, and previews
// and designer runs that are recorded instead of shown.
struct FakeTuningHost : LayoutTuningHost {
    int graduates = 0;
    int selected = -1;
    QList<int> previewedRows;
    QList<int> previewedDocuments;
    QByteArray previewedLayout;       // the layout as it stood in the report when previewed
    int reportPreviews = 0;
    int designerRuns = 0;
    std::function<void(Report &)> designer;   // what the user does in the designer

    int graduateCount() const override { return graduates; }
    int selectedGraduate() const override { return selected; }
    void selectGraduate(int row) override { selected = row; }
    void previewLayout(Report &report, int documentNumber, int row) override
    {
        previewedDocuments << documentNumber;
        previewedRows << row;
        previewedLayout = report.toXml();
    }
    void previewReport(Report &report) override
    {
        ++reportPreviews;
        previewedLayout = report.toXml();
    }
    void openDesigner(Report &report) override
    {
        ++designerRuns;
        if (designer)
            designer(report);
    }
};

// The line editor of a grid cell opened for typing, as a double click opens it.
template <class Table>
QLineEdit *openCellEditor(Table *table, int row, int column)
{
    table->setCurrentCell(row, column);
    table->editItem(table->item(row, column));
    for (QLineEdit *editor : table->viewport()->template findChildren<QLineEdit *>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}
