#pragma once

class TGradixZQuery;

// While one of these lives, `query` keeps its statements prepared once per SQL text and
// reuses them: an import writing thousands of cards runs the same few statements over
// and over. The kept statements go with the last guard of the query, which must not
// outlive the connection.
//
//     KeptStatements kept(q);
//     for (const TSettings &card : cards)
//         writer.InsertChildRows(card, id);   // each INSERT prepared once
class KeptStatements {
public:
    explicit KeptStatements(TGradixZQuery &query);
    ~KeptStatements();
    KeptStatements(const KeptStatements &) = delete;
    KeptStatements &operator=(const KeptStatements &) = delete;

private:
    TGradixZQuery &query_;
};
