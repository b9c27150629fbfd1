#pragma once

#include <QString>

#include <functional>

class PreparedDocument;

// Writes prepared pages to a PDF file, one PDF page per sheet at its own size,
// with the fonts embedded. The file is replaced only when writing succeeded.
class PdfExporter {
public:
    // The scanned blank is left out unless `withBackground` asks for a proof with it.
    static bool exportToFile(const PreparedDocument &document, const QString &path, const QString &title,
                             QString *error = nullptr, bool withBackground = false);
    // The program's check of an output's file name (nothing is written where it says
    // why not: over a journal, say); none by default.
    using TargetCheck = std::function<QString(const QString &path)>;
    static void setTargetCheck(TargetCheck check);
};
