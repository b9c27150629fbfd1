#pragma once

#include "report/ReportLoadResult.h"
#include "report/ReportVariable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class ReportDataSet;
class ReportMemo;
class ReportObject;
class ReportPage;
class PreparedDocument;

// A report: the layout (pages with their objects, the layout's own variables),
// the datasets and callbacks that feed it, and the pages prepared from it.
class Report {
public:
    // Asked for every name the engine cannot resolve itself. Leaving `value`
    // invalid (untouched) lets the layout's own variables answer.
    using VariableCallback = std::function<void(const QString &name, QVariant &value)>;
    using BeginDocumentHandler = std::function<void()>;
    // Shows an error met during preparation to the user (a message box in the program).
    using ErrorHandler = std::function<void(const QString &message)>;

    Report();
    ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // The report's name: the title of the print job and of the preview.
    QString name;

    // --- Layout -------------------------------------------------------------
    const std::vector<std::unique_ptr<ReportPage>> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    ReportPage *page(int index) const;                  // nullptr when out of range
    ReportPage *addPage();                              // A4 portrait, 10 mm margins
    ReportPage *addPage(std::unique_ptr<ReportPage> page);

    QList<ReportVariable> variables;

    // Empties the layout (pages, variables, name) and the prepared pages;
    // datasets and callbacks stay registered.
    void clear();

    // Any object of any page (pages included) by exact name; nullptr when none.
    ReportObject *findObject(const QString &name) const;
    // Shows or hides the named object; false when the layout has no such object.
    bool setObjectVisible(const QString &name, bool visible);
    // Every object of every page, depth first, in layout order (pages excluded).
    QList<ReportObject *> allObjects() const;
    // Memos standing directly on a page (not inside a band), in layout order.
    QList<ReportMemo *> freeStandingMemos() const;
    // The first of prefix1, prefix2, ... that no object of the report bears ("Memo3").
    QString uniqueName(const QString &prefix) const;

    // --- Files ----------------------------------------------------------------
    // Empties the report, then reads `path` when it exists.
    ReportLoadResult load(const QString &path);
    // Writes atomically; on failure `error` gets a Russian message and the old file stays.
    bool save(const QString &path, QString *error = nullptr) const;
    QByteArray toXml() const;
    ReportLoadResult loadXml(const QByteArray &xml);    // empties first, like load()
    // The file last loaded or saved; empty for a report never stored.
    QString fileName() const { return m_fileName; }

    // --- Data -----------------------------------------------------------------
    // Datasets are owned by the caller and must outlive their registration.
    void addDataSet(ReportDataSet *dataSet);
    void removeDataSet(ReportDataSet *dataSet);
    ReportDataSet *dataSet(const QString &name) const;   // nullptr when not registered
    const QList<ReportDataSet *> &dataSets() const { return m_dataSets; }

    void setVariableCallback(VariableCallback callback) { m_variableCallback = std::move(callback); }
    const VariableCallback &variableCallback() const { return m_variableCallback; }
    // Runs at the start of every preparation, before any value is asked for.
    void setBeginDocumentHandler(BeginDocumentHandler handler) { m_beginDocument = std::move(handler); }
    const BeginDocumentHandler &beginDocumentHandler() const { return m_beginDocument; }
    void setErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }
    // For the variable callback when working out a value fails. During a preparation
    // each distinct message goes to the error handler once, however often it occurs
    // and although a layout with TotalPages# is run twice, and is listed among the
    // prepared document's warnings. Outside a preparation it goes straight through.
    void reportError(const QString &message);

    // --- Preparation ----------------------------------------------------------
    // Runs the begin-document handler, then prepares the layout into
    // preparedDocument(). Without keepPreviousPages the pages prepared before are
    // discarded; with it the new document is appended, starting on a new sheet.
    // Page# and TotalPages# count the pages of this document only.
    void prepare(bool keepPreviousPages = false);
    const PreparedDocument &preparedDocument() const { return *m_prepared; }
    PreparedDocument &preparedDocument() { return *m_prepared; }

private:
    std::vector<std::unique_ptr<ReportPage>> m_pages;
    QList<ReportDataSet *> m_dataSets;
    VariableCallback m_variableCallback;
    BeginDocumentHandler m_beginDocument;
    ErrorHandler m_errorHandler;
    bool m_preparing = false;
    QStringList m_preparationErrors;    // distinct, in the order first met
    std::unique_ptr<PreparedDocument> m_prepared;
    mutable QString m_fileName;
};
