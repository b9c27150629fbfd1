#include "session/JournalSession.h"

#include "core/Prompter.h"
#include "journal/JournalError.h"
#include "journal/JournalFile.h"
#include "journal/JournalProperties.h"
#include "journal/JournalStore.h"
#include "journal/MainListOrder.h"
#include "journal/RecordWriter.h"
#include "templates/TemplateFolder.h"

JournalSession::JournalSession(Prompter &prompter, QObject *parent)
    : QObject(parent)
    , prompter_(prompter)
{
    useStore(std::make_unique<JournalFile>(prompter_));
}

JournalSession::~JournalSession()
{
    // The journal is thrown away with the session; nobody follows it any more.
    store_->disconnect(this);
}

JournalFile *JournalSession::journalFile() const
{
    return qobject_cast<JournalFile *>(store_.get());
}

bool JournalSession::isOpen() const
{
    return store_->isOpen();
}

void JournalSession::useStore(std::unique_ptr<JournalStore> store)
{
    if (store_)
        store_->disconnect(this);
    store_ = std::move(store);
    JournalStore *s = store_.get();
    connect(s, &JournalStore::opened, this, &JournalSession::storeOpened);
    connect(s, &JournalStore::closed, this, &JournalSession::journalClosed);
    connect(s, &JournalStore::captionChanged, this, &JournalSession::captionChanged);
    connect(s, &JournalStore::readOnlyChanged, this, &JournalSession::stateChanged);
    // The journal's template may have changed with its properties.
    connect(s, &JournalStore::propertiesSaved, this, &JournalSession::reloadTemplate);
    connect(s, &JournalStore::cardsChangedElsewhere, this, &JournalSession::cardsChanged);
}

bool JournalSession::useFileStore()
{
    if (journalFile())
        return true;
    if (store_->isOpen() && !store_->CloseJournal(true))
        return false;
    const int kind = store_->kind();
    useStore(std::make_unique<JournalFile>(prompter_));
    store_->setKind(kind);
    return true;
}

void JournalSession::storeOpened()
{
    // Another journal may name other columns' types.
    fieldTypeMapRead_ = false;
    reloadTemplate();
    Q_EMIT journalOpened();
}

TSettings JournalSession::journalTemplate()
{
    if (!store_->isOpen())
        return {};
    QString error;
    const TSettings templ = TemplateFolder::readJournalTemplate(mainSettings_, store_->properties(), &error);
    if (!error.isEmpty())
        prompter_.message(error);
    return templ;
}

void JournalSession::reloadTemplate()
{
    markLists_.LoadJournalMarkLists(journalTemplate());
    Q_EMIT templateChanged();
}

QString JournalSession::listStatement() const
{
    return MainListOrder::selectStatement(store_->properties().GetValue(JournalProperties::sort));
}

bool JournalSession::orderListBy(int column)
{
    if (!store_->isOpen())
        return false;
    TSettings &properties = store_->properties();
    const QString stored = properties.GetValue(JournalProperties::sort);
    properties.SetValue(JournalProperties::sort, MainListOrder::sortValueForColumn(column));
    // A read-only journal keeps the order for this session only.
    if (!store_->isReadOnly()) {
        try {
            store_->saveProperties();
        } catch (const JournalError &e) {
            // The list keeps the order the journal holds.
            properties.SetValue(JournalProperties::sort, stored);
            prompter_.message(e.text());
            return false;
        }
    }
    Q_EMIT listOrderChanged();
    return true;
}

const TSettings &JournalSession::fieldTypeMap()
{
    if (!fieldTypeMapRead_) {
        fieldTypeMap_ = RecordWriter::readFieldTypeMap();
        fieldTypeMapRead_ = true;
    }
    return fieldTypeMap_;
}

bool JournalSession::open(const QString &name, JournalStores::Access access)
{
    const bool reading = access == JournalStores::Access::Reading;
    if (JournalStores::isServerName(name)) {
        QString error;
        std::unique_ptr<JournalStore> store = JournalStores::create(name, prompter_, &error);
        if (!store) {
            prompter_.message(error);
            return false;
        }
        // The server journal opens first: one that does not open (no server, no such
        // journal) leaves the open journal as it was.
        if (!(reading ? store->openForReading(name) : store->openFile(name)))
            return false;
        if (store_->isOpen() && !store_->CloseJournal(true))
            return false;
        useStore(std::move(store));
        storeOpened();
        Q_EMIT captionChanged(store_->caption());
        return true;
    }
    if (!journalFile()) {
        if (store_->isOpen() && !store_->CloseJournal(true))
            return false;
        const int kind = store_->kind();
        useStore(std::make_unique<JournalFile>(prompter_));
        store_->setKind(kind);
    } else if (store_->isOpen() && !store_->CloseJournal(true)) {
        return false;
    }
    return reading ? store_->openForReading(name) : store_->openFile(name);
}

bool JournalSession::openJournal()
{
    return useFileStore() && journalFile()->openJournal();
}

bool JournalSession::newJournal()
{
    return useFileStore() && journalFile()->newJournal();
}

void JournalSession::cardsWritten(const QList<qint64> &ids)
{
    Q_EMIT cardsSaved(ids);
}
