#pragma once

#include "report/Report.h"
#include "report/ReportDataSet.h"

#include <QHash>
#include <QList>
#include <QVariant>

#include <memory>

// What a report's datasets and variable callback answer while one document is prepared,
// recorded once and then given back from memory: the engine alone can then prepare the
// same layout with the same values, with no journal and no card behind it.
class RecordedReportValues {
public:
    // Prepares `report` once with the datasets and the callback registered on it,
    // recording their answers; they are registered again as they were afterwards.
    void record(Report &report)
    {
        const QList<ReportDataSet *> real = report.dataSets();
        for (ReportDataSet *set : real) {
            m_sets.push_back(std::make_unique<DataSet>(set));
            report.removeDataSet(set);
            report.addDataSet(m_sets.back().get());
        }
        const Report::VariableCallback callback = report.variableCallback();
        report.setVariableCallback([this, callback](const QString &name, QVariant &value) {
            if (callback)
                callback(name, value);
            m_answers[name] << value;
        });
        report.prepare();
        report.setVariableCallback(callback);
        for (const auto &set : m_sets) {
            report.removeDataSet(set.get());
            set->stopRecording();
        }
        for (ReportDataSet *set : real)
            report.addDataSet(set);
    }

    // Registers the recorded answers on `report`, which is to hold no other datasets.
    void replayOn(Report &report)
    {
        for (const auto &set : m_sets)
            report.addDataSet(set.get());
        report.setBeginDocumentHandler([this] { m_asked.clear(); });
        report.setVariableCallback([this](const QString &name, QVariant &value) {
            const auto answers = m_answers.constFind(name);
            if (answers == m_answers.cend() || answers->isEmpty())
                return;
            int &asked = m_asked[name];
            value = answers->at(asked++ % answers->size());
        });
    }

private:
    // Passes through to the real dataset while recording; answers from memory after.
    class DataSet : public ReportDataSet {
    public:
        explicit DataSet(ReportDataSet *real) : ReportDataSet(real->name()), m_real(real), m_fields(real->fieldNames()) {}
        void stopRecording() { m_real = nullptr; }

        QStringList fieldNames() const override { return m_fields; }
        void first() override
        {
            m_row = 0;
            if (m_real)
                m_real->first();
        }
        void next() override
        {
            ++m_row;
            if (m_real)
                m_real->next();
        }
        void prior() override
        {
            --m_row;
            if (m_real)
                m_real->prior();
        }
        bool eof() override
        {
            if (!m_real)
                return m_row >= (m_end >= 0 ? m_end : int(m_rows.size()));
            const bool end = m_real->eof();
            if (end)
                m_end = m_row;
            return end;
        }
        QVariant value(const QString &field) override
        {
            if (!m_real)
                return m_row >= 0 && m_row < m_rows.size() ? m_rows.at(m_row).value(field) : QVariant();
            const QVariant v = m_real->value(field);
            if (m_row >= 0) {
                if (m_rows.size() <= m_row)
                    m_rows.resize(m_row + 1);
                m_rows[m_row].insert(field, v);
            }
            return v;
        }

    private:
        ReportDataSet *m_real;
        QStringList m_fields;
        QList<QHash<QString, QVariant>> m_rows;
        int m_row = 0;
        int m_end = -1;
    };

    std::vector<std::unique_ptr<DataSet>> m_sets;
    QHash<QString, QList<QVariant>> m_answers;
    QHash<QString, int> m_asked;
};
