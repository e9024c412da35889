#include "ObjectStore.h"

#include "EntityDescription.h"
#include "StoreModel.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"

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

// What a write stores for a value: its "%@" text, or no value for a missing or null one.
QVariant storedValue(const QVariant& value) {
    if (Foundation::isNil(value)) return QVariant();
    const QString text = Foundation::describe(value);
    return text.isNull() ? QStringLiteral("") : text;
}

// SQLite's result codes for a file that is not a database or whose pages are damaged.
bool isDamage(const QSqlError& error) {
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == 11 /* SQLITE_CORRUPT */ || code == 26 /* SQLITE_NOTADB */;
}
} // namespace

ObjectStore::ObjectStore() = default;

ObjectStore::~ObjectStore() {
    close();
}

ObjectStore* ObjectStore::defaultStore() {
    return Singleton<ObjectStore>::instance();
}

bool ObjectStore::setUpWithStoreNamed(const QString& fileName) {
    ObjectStore* store = defaultStore();
    if (store->m_fileName != fileName) {
        store->close();
        store->m_failedPath.clear();
        store->m_fileName = fileName;
    }
    return store->ensureOpen();
}

void ObjectStore::cleanUp() {
    ObjectStore* store = defaultStore();
    store->close();
    store->m_failedPath.clear();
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
    if (m_failedPath == path) return false;
    close();

    OpenResult result = openAt(path);
    if (result == OpenResult::Damaged) {
        close();
        QString movedTo;
        if (moveAside(path, &movedTo)) {
            Log::write(QStringLiteral("object store: %1 is not a usable database; moved it to %2 and "
                                      "started an empty store")
                           .arg(path, movedTo));
            result = openAt(path);
        }
    }
    if (result != OpenResult::Ok) {
        close();
        m_failedPath = path;
        Log::write(QStringLiteral("object store: cannot open %1; nothing is kept on the device").arg(path));
        return false;
    }
    m_openPath = path;
    m_failedPath.clear();
    return true;
}

ObjectStore::OpenResult ObjectStore::openAt(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(path);
        if (!db.open()) {
            Log::write(QStringLiteral("object store: open failed: %1").arg(db.lastError().text()));
            return isDamage(db.lastError()) ? OpenResult::Damaged : OpenResult::Failed;
        }
        // Reads the file's header and every page's structure; a file that is not a database, or a
        // damaged one, fails here rather than at some later read or write.
        QSqlQuery check(db);
        if (!check.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
            Log::write(QStringLiteral("object store: check failed: %1").arg(check.lastError().text()));
            return isDamage(check.lastError()) ? OpenResult::Damaged : OpenResult::Failed;
        }
        if (!check.next() || check.value(0).toString() != QLatin1String("ok")) {
            Log::write(QStringLiteral("object store: check found damage: %1").arg(check.value(0).toString()));
            return OpenResult::Damaged;
        }
    }
    return createSchema();
}

ObjectStore::OpenResult ObjectStore::createSchema() {
    QSqlDatabase db = database();
    if (!db.transaction()) return isDamage(db.lastError()) ? OpenResult::Damaged : OpenResult::Failed;
    OpenResult result = OpenResult::Ok;
    QSqlQuery query(db);
    auto run = [&](const QString& sql) {
        if (query.exec(sql)) return true;
        Log::write(QStringLiteral("object store: schema: %1 failed: %2").arg(sql, query.lastError().text()));
        result = isDamage(query.lastError()) ? OpenResult::Damaged : OpenResult::Failed;
        return false;
    };
    for (const EntityDescription& entity : StoreModel::entities()) {
        QStringList columns{quoted(kRowId) + QStringLiteral(" INTEGER PRIMARY KEY")};
        for (const QString& attribute : entity.attributes)
            columns << quoted(attribute) + QStringLiteral(" TEXT");
        if (!run(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                     .arg(quoted(entity.name), columns.join(QLatin1Char(',')))))
            break;
        // A table from an older model gains the attributes added since; its rows keep theirs.
        if (!run(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(entity.name)))) break;
        QStringList existing;
        while (query.next())
            existing << query.value(1).toString();
        if (!existing.contains(kRowId)) {
            Log::write(QStringLiteral("object store: table %1 has a layout of its own").arg(entity.name));
            result = OpenResult::Damaged;
            break;
        }
        for (const QString& attribute : entity.attributes) {
            if (existing.contains(attribute)) continue;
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
    if (result == OpenResult::Ok)
        result = isDamage(db.lastError()) ? OpenResult::Damaged : OpenResult::Failed;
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
    Log::write(QStringLiteral("object store: %1 failed: %2").arg(what, query.lastError().text()));
    m_rollbackOnly = true;
    return false;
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
        Log::write(
            QStringLiteral("object store: reading %1 failed: %2").arg(entity, query.lastError().text()));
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
        Log::write(
            QStringLiteral("object store: counting %1 failed: %2").arg(entity, query.lastError().text()));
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
        Log::write(QStringLiteral("object store: cannot begin a write: %1").arg(db.lastError().text()));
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
        Log::write(QStringLiteral("object store: write not saved: %1").arg(db.lastError().text()));
    } else {
        Log::write(QStringLiteral("object store: write undone"));
    }
    db.rollback();
    return false;
}
