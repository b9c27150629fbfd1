/*
 * Turns journal kind numbers into their Russian names and decides which kinds open, keeping no
 * state and accepting any integer.
 */
#include "journal/JournalKind.h"

namespace JournalKind {

QString caption(int kind)
{
    switch (kind) {
    case Class: return QStringLiteral("Журнал класса");
    case CollegeCertificates: return QStringLiteral("Журнал группы СПО (академические справки)");
    case CollegeDiplomas: return QStringLiteral("Журнал группы СПО (дипломы)");
    case UniversityCertificates: return QStringLiteral("Журнал группы ВПО (академические справки)");
    case UniversityDiplomas: return QStringLiteral("Журнал группы ВПО (дипломы)");
    default: return QString();
    }
}

bool isSupported(int kind)
{
    // Narrower than caption(): kinds 1, 4 and 5 have a name yet give false here.
    return kind == CollegeCertificates || kind == CollegeDiplomas;
}

} // namespace JournalKind
