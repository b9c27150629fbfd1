/*
 * Keeps a report's layout, moves it to and from XML, and prepares it into pages. Loading empties
 * the report first and leaves it empty when reading fails. Preparation sets a flag for its whole
 * length, during which reportError() collects distinct messages; these are merged with the
 * preparer's own warnings at the end.
 */
#include "report/Report.h"

#include "report/PreparedDocument.h"
#include "report/ReportDataSet.h"
#include "report/ReportMemo.h"
#include "report/ReportPage.h"
#include "report/ReportPreparer.h"
#include "report/ReportXmlReader.h"
#include "report/ReportXmlWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>


Report::Report() : m_prepared(std::make_unique<PreparedDocument>()) {}
// Defined here because the header only forward-declares the types held by unique_ptr, and
// destroying them needs their full definitions.
Report::~Report() = default;

ReportPage *Report::page(int index) const
{
    return index >= 0 && index < pageCount() ? m_pages[size_t(index)].get() : nullptr;
}

ReportPage *Report::addPage()
{
    return addPage(std::make_unique<ReportPage>());
}

// The report takes ownership. The returned pointer stays valid as further pages are added, since
// the vector moves only the owning pointers.
ReportPage *Report::addPage(std::unique_ptr<ReportPage> page)
{
    m_pages.push_back(std::move(page));
    return m_pages.back().get();
}

// The file name is kept, which lets load() set it before loadXml() empties the report a second
// time.
void Report::clear()
{
    m_pages.clear();
    variables.clear();
    name.clear();
    m_prepared->clear();
}

ReportObject *Report::findObject(const QString &objectName) const
{
    // An empty name means "no object" and must not match one that has no name.
    if (objectName.isEmpty())
        return nullptr;
    for (const auto &p : m_pages) {
        if (ReportObject *found = p->find(objectName))
            return found;
    }
    return nullptr;
}

bool Report::setObjectVisible(const QString &objectName, bool visible)
{
    ReportObject *o = findObject(objectName);
    if (!o)
        return false;
    o->setVisible(visible);
    return true;
}

// Appends each child before its own children, which gives the depth-first layout order.
static void collect(const ReportObject *parent, QList<ReportObject *> &out)
{
    for (const auto &c : parent->children()) {
        out.append(c.get());
        collect(c.get(), out);
    }
}

QList<ReportObject *> Report::allObjects() const
{
    QList<ReportObject *> out;
    for (const auto &p : m_pages)
        collect(p.get(), out);
    return out;
}

QList<ReportMemo *> Report::freeStandingMemos() const
{
    QList<ReportMemo *> out;
    for (const auto &p : m_pages) {
        for (const auto &c : p->children()) {
            // The kind is what makes the static_cast below valid. Only direct children are
            // visited, so memos inside bands are left out.
            if (c->kind() == ReportObject::Kind::Memo)
                out.append(static_cast<ReportMemo *>(c.get()));
        }
    }
    return out;
}

// Counting starts from 1 each time, so gaps are filled: with Memo1 and Memo3 present, "Memo" gives
// Memo2.
QString Report::uniqueName(const QString &prefix) const
{
    for (int n = 1;; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!findObject(candidate))
            return candidate;
    }
}

// The path is remembered before the file is looked for, so fileName() returns it even when the
// result is Missing or Failed.
ReportLoadResult Report::load(const QString &path)
{
    clear();
    m_fileName = path;
    QFile file(path);
    if (!file.exists())
        return {ReportLoadResult::Status::Missing, {}};
    // A device or a pipe would be read without end; a layout, scanned blank and all, is
    // a file of a few megabytes.
    const QFileInfo info(path);
    constexpr qint64 maxLayoutBytes = qint64(64) << 20;
    if (!info.isFile())
        return {ReportLoadResult::Status::Failed,
                QStringLiteral("Файл макета \"%1\" не прочитан: это не обычный файл (устройство, канал или папка)").arg(path)};
    if (info.size() > maxLayoutBytes)
        return {ReportLoadResult::Status::Failed,
                QStringLiteral("Файл макета \"%1\" не прочитан: он слишком велик (%2 МБ, допускается не больше %3 МБ)")
                    .arg(path)
                    .arg(info.size() >> 20)
                    .arg(maxLayoutBytes >> 20)};
    if (!file.open(QIODevice::ReadOnly)) {
        return {ReportLoadResult::Status::Failed,
                QStringLiteral("Не удалось открыть файл макета \"%1\": %2").arg(path, file.errorString())};
    }
    // The read has the same limit as the size check, so a file that grows in between still cannot
    // bring in more than 64 MB.
    ReportLoadResult result = loadXml(file.read(maxLayoutBytes));
    if (!result.ok())
        result.error = QStringLiteral("Файл макета \"%1\" повреждён: %2").arg(path, result.error);
    return result;
}

ReportLoadResult Report::loadXml(const QByteArray &xml)
{
    clear();
    // Whatever the reader had added before it failed is dropped, so callers never see half a
    // layout.
    ReportLoadResult result = ReportXmlReader::read(xml, *this);
    if (!result.ok())
        clear();
    return result;
}

QByteArray Report::toXml() const
{
    return ReportXmlWriter::write(*this);
}

bool Report::save(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(toXml());
        // commit() also fails when an earlier write did, so write() needs no check of its own. The
        // file name changes only after success, and can do so in a const method because it is
        // mutable.
        if (file.commit()) {
            m_fileName = path;
            return true;
        }
    }
    if (error)
        *error = QStringLiteral("Не удалось сохранить файл макета \"%1\": %2").arg(path, file.errorString());
    return false;
}

void Report::addDataSet(ReportDataSet *set)
{
    // Null and repeated pointers are ignored. Two different sets may share a name; dataSet() then
    // returns the one added first.
    if (set && !m_dataSets.contains(set))
        m_dataSets.append(set);
}

void Report::removeDataSet(ReportDataSet *set)
{
    m_dataSets.removeAll(set);
}

ReportDataSet *Report::dataSet(const QString &setName) const
{
    for (ReportDataSet *d : m_dataSets) {
        if (d->name() == setName)
            return d;
    }
    return nullptr;
}

void Report::reportError(const QString &message)
{
    if (m_preparing) {
        if (m_preparationErrors.contains(message))
            return;
        // Recorded before the handler is called, so the same message raised again from inside the
        // handler is dropped.
        m_preparationErrors << message;
    }
    if (m_errorHandler)
        m_errorHandler(message);
}

void Report::prepare(bool keepPreviousPages)
{
    if (!keepPreviousPages)
        m_prepared->clear();
    m_preparationErrors.clear();
    m_preparing = true;
    // Clears the flag on every way out, exceptions included; otherwise later errors would still be
    // filtered as part of this run.
    const auto done = qScopeGuard([this] { m_preparing = false; });
    // Marks where this run's warnings begin, so those of documents kept from before stay as they
    // are.
    const qsizetype firstWarning = m_prepared->warnings.size();
    int totalPages = 0;
    // The total must be known before the first real page is laid out. Warnings in the scratch
    // document are thrown away with it, but messages sent to reportError() are kept across both
    // runs, which is why the user sees them once.
    if (ReportPreparer::needsPageCount(*this)) {
        // A counting run: the same preparation into a scratch document.
        if (m_beginDocument)
            m_beginDocument();
        PreparedDocument scratch;
        ReportPreparer counter(*this, scratch);
        counter.run(0);
        totalPages = counter.pageCount();
    }
    // Called again after a counting run, so both runs begin with the handler's setup.
    if (m_beginDocument)
        m_beginDocument();
    ReportPreparer preparer(*this, *m_prepared);
    preparer.run(totalPages);

    // A fault met on every row or page is listed once.
    QStringList warnings = m_prepared->warnings.mid(firstWarning) + m_preparationErrors;
    // With two older warnings kept and A, A, B met in this run, the list ends as the two older
    // ones, A, B. Only the new part is reduced, so a warning may repeat one from an earlier
    // document.
    warnings.removeDuplicates();
    m_prepared->warnings = m_prepared->warnings.mid(0, firstWarning) + warnings;
}
