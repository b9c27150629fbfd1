#pragma once

#include <QString>

class PreparedDocument;

// Writes prepared pages to a PDF file, one PDF page per sheet at its own size,
// with the fonts embedded. The file is replaced only when writing succeeded.
class PdfExporter {
public:
    // The scanned blank is left out unless `withBackground` asks for a proof with it.
    static bool exportToFile(const PreparedDocument &document, const QString &path, const QString &title,
                             QString *error = nullptr, bool withBackground = false);
};
