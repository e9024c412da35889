#include "ObjectStore.h"

#include "EntityDescription.h"
#include "StoreModel.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/StoredFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {
const QString kConnection = QStringLiteral("nestwick.objectstore");
const QString kRowId = QStringLiteral("_pk"); // insertion order; never part of a row
const QStringList kSiblings = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

QString quoted(const QString& identifier) {
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

QString columnList(const QStringList& attributes) {
    QStringList out;
    for (const QString& attribute : attributes)
        out << quoted(attribute);
    return out.join(QLatin1Char(','));
}

// What a write stores for a value: its "%@" text as UTF-8 has it, or no value for a missing or
// null one. A lone surrogate (a JSON escape such as "\ud800" gives one) is no character: SQLite
// would pair it with the character after it, so it is stored as the "?" that UTF-8 writes for it.
QVariant storedValue(const QVariant& value) {
    if (Foundation::isNil(value)) return QVariant();
    const QString text = Foundation::describe(value);
    if (text.isNull()) return QStringLiteral("");
    return text.isValidUtf16() ? text : QString::fromUtf8(text.toUtf8());
}

constexpr int kOutOfMemory = 7; // SQLITE_NOMEM

// SQLite's primary result code of an error.
int resultCode(const QSqlError& error) {
    return error.nativeErrorCode().toInt() & 0xff;
}

// SQLite's result codes for a file that is not a database or whose pages are damaged.
bool isDamage(const QSqlError& error) {
    const int code = resultCode(error);
    return code == 11 /* SQLITE_CORRUPT */ || code == 26 /* SQLITE_NOTADB */;
}

// Failures that say nothing about the file itself: another process holds it, memory or disk
// space ran out, the disk or folder failed. The file is left where it is.
bool isTransient(const QSqlError& error) {
    switch (resultCode(error)) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
    case kOutOfMemory:
    case 10: // SQLITE_IOERR
    case 13: // SQLITE_FULL
    case 14: // SQLITE_CANTOPEN
        return true;
    default:
        return false;
    }
}

// The file beside the store that says a write found it damaged: the next opening moves it aside.
QString damageMark(const QString& storePath) {
    return storePath + QStringLiteral("-damaged");
}

const QString kInMemory = QStringLiteral(":memory:");
constexpr int kSchemaVersion = 1;
} // namespace

ObjectStore::ObjectStore() = default;

ObjectStore::~ObjectStore() {
    close();
}

ObjectStore* ObjectStore::defaultStore() {
    return Singleton<ObjectStore>::instance();
}

void ObjectStore::useStoreNamed(const QString& fileName) {
    ObjectStore* store = defaultStore();
    if (store->m_fileName == fileName) return;
    store->close();
    store->m_fileName = fileName;
}

bool ObjectStore::setUpWithStoreNamed(const QString& fileName) {
    useStoreNamed(fileName);
    return defaultStore()->ensureOpen();
}

void ObjectStore::cleanUp() {
    defaultStore()->close();
}

QString ObjectStore::storePath() const {
    return DataRoot::filePath(QStringLiteral("Library/Application Support/") + m_fileName);
}

QSqlDatabase ObjectStore::database() const {
    return QSqlDatabase::database(kConnection, false);
}

// --- opening --------------------------------------------------------------------------------------

bool ObjectStore::ensureOpen() {
    if (QThread::currentThread() != thread()) {
        Log::write(QStringLiteral("object store: used off the main thread; nothing read or written"));
        return false;
    }
    // Never switch files in the middle of a write.
    if (m_depth > 0) return !m_openPath.isEmpty();
    const QString path = storePath();
    if (!m_openPath.isEmpty() && m_openPath == path) return true;
    close();

    QString movedTo;
    if (QFileInfo::exists(damageMark(path))) {
        // An earlier write found the file damaged.
        QFile::remove(damageMark(path));
        if (QFileInfo::exists(path) && moveAside(path, &movedTo))
            Log::write(QStringLiteral("object store: %1 was found damaged by a write; moved it to %2 and "
                                      "started an empty store")
                           .arg(path, movedTo));
    }

    OpenResult result = openAt(path);
    if (result == OpenResult::Damaged) {
        // Whatever keeps the file from serving as the app's store (damage, another format, a
        // layout of its own, read-only): it is kept aside for a look, and the app goes on with an
        // empty store.
        close();
        if (moveAside(path, &movedTo)) {
            Log::write(QStringLiteral("object store: %1 is not a usable database; moved it to %2 and "
                                      "started an empty store")
                           .arg(path, movedTo));
            result = openAt(path);
        }
    }
    const bool inMemory = result != OpenResult::Ok;
    if (inMemory) {
        close();
        if (openAt(kInMemory) != OpenResult::Ok) {
            close();
            Log::write(QStringLiteral("object store: cannot open %1 nor a store in memory; nothing is kept")
                           .arg(path));
            return false;
        }
        Log::write(QStringLiteral("object store: cannot open %1; rows are kept in memory for this session "
                                  "only")
                       .arg(path));
    }
    m_openPath = path;
    m_inMemory = inMemory;
    return true;
}

ObjectStore::OpenResult ObjectStore::openAt(const QString& path) {
    if (path != kInMemory) QDir().mkpath(QFileInfo(path).absolutePath());
    auto failure = [](const QString& what, const QSqlError& error) {
        Log::write(QStringLiteral("object store: %1: %2").arg(what, error.text()));
        return isTransient(error) ? OpenResult::Failed : OpenResult::Damaged;
    };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(path);
        if (!db.open()) return failure(QStringLiteral("open failed"), db.lastError());
        // Reads the file's header, every page and every index against its table: a file that is
        // not a database, a damaged one, or one whose index is out of step with its table (a
        // count would find nothing where a read finds a row) fails here rather than later.
        QSqlQuery check(db);
        if (!check.exec(QStringLiteral("PRAGMA integrity_check(1)")) &&
            resultCode(check.lastError()) == kOutOfMemory) {
            // Running out of memory may pass; a file that makes the check run out again on a
            // fresh connection is the cause itself (a damaged page that asks for more than SQLite
            // ever allocates) and is dealt with as damage, not kept for every later launch to
            // run from memory only.
            Log::write(QStringLiteral("object store: check ran out of memory; trying again"));
            check = QSqlQuery();
            db.close();
            if (!db.open()) return failure(QStringLiteral("open failed"), db.lastError());
            check = QSqlQuery(db);
            if (!check.exec(QStringLiteral("PRAGMA integrity_check(1)")) &&
                resultCode(check.lastError()) == kOutOfMemory) {
                Log::write(QStringLiteral("object store: check ran out of memory again: %1")
                               .arg(check.lastError().text()));
                return OpenResult::Damaged;
            }
        }
        if (check.lastError().isValid()) return failure(QStringLiteral("check failed"), check.lastError());
        if (!check.next() || check.value(0).toString() != QLatin1String("ok")) {
            Log::write(QStringLiteral("object store: check found damage: %1").arg(check.value(0).toString()));
            return OpenResult::Damaged;
        }
    }
    return createSchema();
}

ObjectStore::OpenResult ObjectStore::createSchema() {
    QSqlDatabase db = database();
    auto failure = [](const QSqlError& error) {
        return isTransient(error) ? OpenResult::Failed : OpenResult::Damaged;
    };
    if (!db.transaction()) {
        Log::write(QStringLiteral("object store: schema: cannot begin: %1").arg(db.lastError().text()));
        return failure(db.lastError());
    }
    OpenResult result = OpenResult::Ok;
    QSqlQuery query(db);
    auto run = [&](const QString& sql) {
        if (query.exec(sql)) return true;
        Log::write(QStringLiteral("object store: schema: %1 failed: %2").arg(sql, query.lastError().text()));
        result = failure(query.lastError());
        return false;
    };
    // Every opening writes once, so that a file SQLite can only read (a newer write version, a
    // read-only file) is found now and not at the first save.
    run(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    for (const EntityDescription& entity : StoreModel::entities()) {
        if (result != OpenResult::Ok) break;
        QStringList columns{quoted(kRowId) + QStringLiteral(" INTEGER PRIMARY KEY")};
        for (const QString& attribute : entity.attributes)
            columns << quoted(attribute) + QStringLiteral(" TEXT");
        if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                     .arg(quoted(entity.name), columns.join(QLatin1Char(',')))))
            break;
        // A table from an older model gains the attributes added since; its rows keep theirs.
        // Column names are compared without case, as SQLite itself does.
        if (!run(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(entity.name)))) break;
        QStringList existing;
        while (query.next())
            existing << query.value(1).toString();
        if (!existing.contains(kRowId, Qt::CaseInsensitive)) {
            Log::write(QStringLiteral("object store: table %1 has a layout of its own").arg(entity.name));
            result = OpenResult::Damaged;
            break;
        }
        for (const QString& attribute : entity.attributes) {
            if (existing.contains(attribute, Qt::CaseInsensitive)) continue;
            if (!run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
                         .arg(quoted(entity.name), quoted(attribute))))
                break;
        }
        if (result != OpenResult::Ok) break;
        QStringList indexed = entity.scope;
        if (!entity.key.isEmpty()) indexed << entity.key;
        if (!indexed.isEmpty() && !run(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                                           .arg(quoted(entity.name + QStringLiteral("_lookup")),
                                                quoted(entity.name), columnList(indexed))))
            break;
    }
    query.finish();
    if (result == OpenResult::Ok && db.commit()) return OpenResult::Ok;
    if (result == OpenResult::Ok) {
        Log::write(QStringLiteral("object store: schema not saved: %1").arg(db.lastError().text()));
        result = failure(db.lastError());
    }
    db.rollback();
    return result;
}

bool ObjectStore::moveAside(const QString& path, QString* movedTo) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, target)) {
        Log::write(QStringLiteral("object store: cannot move %1 aside").arg(path));
        return false;
    }
    // A journal left beside the old file belongs to it; next to a fresh file it would be replayed
    // into it.
    for (const QString& suffix : kSiblings) {
        if (QFileInfo::exists(path + suffix) && !QFile::rename(path + suffix, target + suffix))
            QFile::remove(path + suffix);
    }
    *movedTo = target;
    return true;
}

void ObjectStore::close() {
    m_openPath.clear();
    m_inMemory = false;
    if (!QSqlDatabase::contains(kConnection)) return;
    {
        QSqlDatabase db = database();
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(kConnection);
}

// --- statements -----------------------------------------------------------------------------------

const EntityDescription* ObjectStore::entityNamed(const QString& name) {
    const EntityDescription* entity = StoreModel::entity(name);
    if (!entity) refuse(QStringLiteral("no entity named %1").arg(name));
    return entity;
}

bool ObjectStore::refuse(const QString& why) {
    Log::write(QStringLiteral("object store: ") + why);
    // A refused step inside a write undoes the whole write.
    if (m_depth > 0) m_rollbackOnly = true;
    return false;
}

bool ObjectStore::whereClause(const EntityDescription& entity, const QVariantMap& match, QString* sql,
                              QVariantList* values) {
    QStringList terms;
    for (auto it = match.cbegin(); it != match.cend(); ++it) {
        if (!entity.hasAttribute(it.key()))
            return refuse(QStringLiteral("%1 has no attribute %2").arg(entity.name, it.key()));
        // A missing value binds as NULL, which equals nothing.
        terms << quoted(it.key()) + QStringLiteral(" = ?");
        values->append(storedValue(it.value()));
    }
    if (!terms.isEmpty()) *sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    return true;
}

bool ObjectStore::execute(QSqlQuery& query, const QString& what) {
    if (query.exec()) return true;
    failed(what, query.lastError());
    m_rollbackOnly = true;
    return false;
}

void ObjectStore::failed(const QString& what, const QSqlError& error) {
    Log::write(QStringLiteral("object store: %1 failed: %2").arg(what, error.text()));
    if (!isDamage(error) || m_inMemory || m_openPath.isEmpty()) return;
    // The damage may lie where the check at opening could not see it, or have come since. The
    // file stays in use for this session; the next opening moves it aside.
    if (QFileInfo::exists(damageMark(m_openPath))) return;
    if (!StoredFile::write(damageMark(m_openPath), (error.text() + u'\n').toUtf8())) return;
    Log::write(
        QStringLiteral("object store: %1 is damaged; it is moved aside at the next opening").arg(m_openPath));
}

void ObjectStore::touch(const QString& entity) {
    if (!m_touched.contains(entity)) m_touched << entity;
}

ObjectStore::Rows ObjectStore::fetch(const QString& entity, const QVariantMap& match, const QString& sortBy,
                                     qint64 limit, qint64 offset) {
    const EntityDescription* description = entityNamed(entity);
    if (!description || !ensureOpen()) return {};
    if (!sortBy.isEmpty() && !description->hasAttribute(sortBy)) {
        refuse(QStringLiteral("%1 has no attribute %2").arg(entity, sortBy));
        return {};
    }
    QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(columnList(description->attributes), quoted(entity));
    QVariantList values;
    if (!whereClause(*description, match, &sql, &values)) return {};
    sql += QStringLiteral(" ORDER BY ");
    if (!sortBy.isEmpty()) sql += quoted(sortBy) + QLatin1Char(',');
    sql += quoted(kRowId) + QStringLiteral(" LIMIT ? OFFSET ?");
    values << (limit < 0 ? qint64(-1) : limit) << qMax<qint64>(offset, 0);

    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(sql);
    for (const QVariant& value : std::as_const(values))
        query.addBindValue(value);
    if (!query.exec()) {
        failed(QStringLiteral("reading %1").arg(entity), query.lastError());
        return {};
    }
    Rows rows;
    while (query.next()) {
        Row row;
        for (int i = 0; i < description->attributes.size(); ++i) {
            if (query.isNull(i)) continue;
            const QString text = query.value(i).toString();
            row.insert(description->attributes.at(i), text.isNull() ? QStringLiteral("") : text);
        }
        rows.append(row);
    }
    // A step that fails part-way (a damaged page) ends the rows early.
    if (query.lastError().isValid()) {
        failed(QStringLiteral("reading %1").arg(entity), query.lastError());
        return {};
    }
    return rows;
}

qint64 ObjectStore::count(const QString& entity, const QVariantMap& match) {
    const EntityDescription* description = entityNamed(entity);
    if (!description || !ensureOpen()) return 0;
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(entity));
    QVariantList values;
    if (!whereClause(*description, match, &sql, &values)) return 0;
    QSqlQuery query(database());
    query.prepare(sql);
    for (const QVariant& value : std::as_const(values))
        query.addBindValue(value);
    if (!query.exec() || !query.next()) {
        failed(QStringLiteral("counting %1").arg(entity), query.lastError());
        return 0;
    }
    return query.value(0).toLongLong();
}

bool ObjectStore::insert(const QString& entity, const Rows& rows) {
    const EntityDescription* description = entityNamed(entity);
    if (!description) return false;
    for (const Row& row : rows) {
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (!description->hasAttribute(it.key()))
                return refuse(QStringLiteral("%1 has no attribute %2").arg(entity, it.key()));
        }
    }
    if (rows.isEmpty()) return true;
    return perform([&] {
        QStringList marks;
        for (int i = 0; i < description->attributes.size(); ++i)
            marks << QStringLiteral("?");
        QSqlQuery query(database());
        query.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quoted(entity), columnList(description->attributes), marks.join(QLatin1Char(','))));
        for (const Row& row : rows) {
            for (const QString& attribute : description->attributes)
                query.addBindValue(storedValue(row.value(attribute)));
            if (!execute(query, QStringLiteral("saving %1").arg(entity))) return false;
        }
        touch(entity);
        return true;
    });
}

bool ObjectStore::update(const QString& entity, const QVariantMap& match, const QVariantMap& values,
                         qint64 limit) {
    const EntityDescription* description = entityNamed(entity);
    if (!description) return false;
    if (match.isEmpty() || values.isEmpty())
        return refuse(QStringLiteral("an update of %1 needs rows to match and values").arg(entity));
    QStringList assignments;
    QVariantList binds;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!description->hasAttribute(it.key()))
            return refuse(QStringLiteral("%1 has no attribute %2").arg(entity, it.key()));
        assignments << quoted(it.key()) + QStringLiteral(" = ?");
        binds << storedValue(it.value());
    }
    QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoted(entity), assignments.join(QLatin1Char(',')));
    if (limit >= 0) {
        // The first rows that match, in insertion order.
        QString rows = QStringLiteral("SELECT %1 FROM %2").arg(quoted(kRowId), quoted(entity));
        if (!whereClause(*description, match, &rows, &binds)) return false;
        sql += QStringLiteral(" WHERE %1 IN (%2 ORDER BY %1 LIMIT ?)").arg(quoted(kRowId), rows);
        binds << limit;
    } else if (!whereClause(*description, match, &sql, &binds)) {
        return false;
    }
    return perform([&] {
        QSqlQuery query(database());
        query.prepare(sql);
        for (const QVariant& value : std::as_const(binds))
            query.addBindValue(value);
        if (!execute(query, QStringLiteral("updating %1").arg(entity))) return false;
        touch(entity);
        return true;
    });
}

bool ObjectStore::remove(const QString& entity, const QVariantMap& match) {
    const EntityDescription* description = entityNamed(entity);
    if (!description) return false;
    if (match.isEmpty()) return refuse(QStringLiteral("a deletion from %1 needs rows to match").arg(entity));
    QString sql = QStringLiteral("DELETE FROM %1").arg(quoted(entity));
    QVariantList binds;
    if (!whereClause(*description, match, &sql, &binds)) return false;
    return perform([&] {
        QSqlQuery query(database());
        query.prepare(sql);
        for (const QVariant& value : std::as_const(binds))
            query.addBindValue(value);
        if (!execute(query, QStringLiteral("deleting from %1").arg(entity))) return false;
        touch(entity);
        return true;
    });
}

bool ObjectStore::truncate(const QString& entity) {
    if (!entityNamed(entity)) return false;
    return perform([&] {
        QSqlQuery query(database());
        query.prepare(QStringLiteral("DELETE FROM %1").arg(quoted(entity)));
        if (!execute(query, QStringLiteral("emptying %1").arg(entity))) return false;
        touch(entity);
        return true;
    });
}

bool ObjectStore::perform(const std::function<bool()>& block) {
    if (!ensureOpen()) return false;
    if (m_depth > 0) {
        ++m_depth;
        bool ok = false;
        try {
            ok = block();
        } catch (...) {
            --m_depth;
            m_rollbackOnly = true;
            throw;
        }
        --m_depth;
        if (!ok) m_rollbackOnly = true;
        return ok;
    }

    QSqlDatabase db = database();
    if (!db.transaction()) {
        failed(QStringLiteral("beginning a write"), db.lastError());
        return false;
    }
    m_depth = 1;
    m_rollbackOnly = false;
    m_touched.clear();
    bool ok = false;
    try {
        ok = block();
    } catch (...) {
        m_depth = 0;
        m_touched.clear();
        db.rollback();
        throw;
    }
    m_depth = 0;
    const QStringList touched = std::exchange(m_touched, {});
    if (ok && !m_rollbackOnly) {
        if (db.commit()) {
            for (const QString& entity : touched)
                Q_EMIT changed(entity);
            return true;
        }
        failed(QStringLiteral("saving a write"), db.lastError());
    } else {
        Log::write(QStringLiteral("object store: write undone"));
    }
    db.rollback();
    return false;
}
