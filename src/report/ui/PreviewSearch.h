#pragma once

#include <QRectF>
#include <QString>

class PreparedDocument;

// "Найти" in the preview: finds a text in the prepared pages, case-insensitively,
// one memo after another, and wraps around to the first page after the last.
class PreviewSearch {
public:
    struct Hit {
        int page = -1;
        int item = -1;
        QRectF boxMm;
        bool found() const { return page >= 0; }
    };

    explicit PreviewSearch(const PreparedDocument &document) : m_document(document) {}

    // The next memo holding `text` after the last hit, or after the start of
    // `fromPage` when the text changed or nothing was found yet.
    Hit next(const QString &text, int fromPage);
    const Hit &lastHit() const { return m_last; }

private:
    const PreparedDocument &m_document;
    QString m_text;
    Hit m_last;
};
