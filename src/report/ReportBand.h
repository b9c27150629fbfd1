#pragma once

#include "report/ReportObject.h"

// A horizontal strip of a page that preparation prints as a whole. Its left and
// width follow the page area; only its height and its order among the page's
// children matter. A header band belongs to the first master data band after it,
// a footer band to the last master data band before it.
class ReportBand : public ReportObject {
public:
    enum class Type { ReportTitle, PageHeader, Header, MasterData, Footer, PageFooter, ReportSummary };

    explicit ReportBand(Type type = Type::MasterData) : m_type(type) {}

    Kind kind() const override { return Kind::Band; }
    QString className() const override { return QStringLiteral("Band"); }
    std::unique_ptr<ReportObject> clone() const override
    {
        auto copy = std::make_unique<ReportBand>(m_type);
        copyBaseTo(*copy);
        copy->dataSetName = dataSetName;
        copy->stretch = stretch;
        copy->repeatOnNewColumn = repeatOnNewColumn;
        return copy;
    }

    Type type() const { return m_type; }
    void setType(Type type) { m_type = type; }

    QString dataSetName;        // master data bands: the dataset whose rows repeat the band
    bool stretch = false;       // word-wrapped memos grow with their text, the band with them
    // Header bands: printed again above the rows that run on into the next column or
    // sheet. Off for a heading that a list carries once (the rows go on under it).
    bool repeatOnNewColumn = true;

    static QString typeName(Type type);
    static bool typeFromName(const QString &name, Type *type);

private:
    Type m_type;
};
