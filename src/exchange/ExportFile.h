#pragma once

#include <QByteArray>
#include <QString>

// Files the exports write.
namespace ExportFile {
// The name with its extension replaced by `extension` (".csv"), or with it appended when
// the name has none.
QString withExtension(const QString &fileName, const QString &extension);
// The name as given, with `extension` appended only when it has none.
QString withDefaultExtension(const QString &fileName, const QString &extension);
// Why `fileName` cannot be written over, empty when it can: a journal or a file of one
// (OutputTarget), an existing file that is read-only (it is refused, not replaced).
QString targetProblem(const QString &fileName);
// Writes `bytes` through a temporary file beside the target that replaces it only when
// complete. Returns the error text to show, empty on success.
QString writeAtomically(const QString &fileName, const QByteArray &bytes);
} // namespace ExportFile
