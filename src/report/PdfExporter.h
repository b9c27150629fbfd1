#pragma once

#include <QString>

class PreparedDocument;

// Writes prepared pages to a PDF file, one PDF page per sheet at its own size,
// with the fonts embedded. The file is replaced only when writing succeeded.
class PdfExporter {
public:
    static bool exportToFile(const PreparedDocument &document, const QString &path, const QString &title,
                             QString *error = nullptr);
    // The same; with `withScannedBlank` the blanks' scans are drawn under the text,
    // for proofs.
    static bool exportToFile(const PreparedDocument &document, const QString &path, const QString &title,
                             QString *error, bool withScannedBlank);
};
