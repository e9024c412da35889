#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;
struct EntityDescription;

// The app's object store: rows of the entities of StoreModel in one SQLite file under the data
// root (Qt SQL, one named connection, on the main thread only).
//
// A row is a dictionary from attribute name to text; an attribute without a value is left out.
// Values given to a write are stored as their "%@" text (numbers as decimal text); a missing or
// null value stores no value. Rows are selected by equality of attributes (`match`, all of them
// must hold; a missing or null value matches nothing), and every value is bound, never put into
// the SQL text. Rows are read in insertion order unless a sort attribute is given (ascending, in
// text order; rows with equal values keep insertion order).
//
// Every write is one transaction: it is on the file when the call returns, or it is not there at
// all (a failed statement, a crash or a kill in the middle leave the previous rows). perform()
// groups several writes into one. After a write is committed, changed() names each entity it
// touched.
//
// The file is opened on first use, and again when the data root has changed. Opening checks the
// whole file (every page, every index against its table) and writes once. A file that cannot
// serve as the app's store for any reason of its own (damaged, not a database, another format, a
// layout of its own, only readable) is moved aside (kept as "<name>.damaged-<time>") with a log
// line, and an empty store is started in its place. A statement that later finds the file
// damaged marks it ("<name>-damaged"), and the next opening moves it aside. If no store can be
// opened on the file at all (nor a fresh one), the session keeps its rows in memory, with a log
// line; nothing throws or crashes.
class ObjectStore final : public QObject {
    Q_OBJECT
public:
    using Row = QVariantMap;
    using Rows = QList<QVariantMap>;

    static inline const QString DefaultStoreName = QStringLiteral("pravo2tvm.sqlite");

    ObjectStore();
    ~ObjectStore() override;

    // The one store of the app (a singleton that tests reset).
    static ObjectStore* defaultStore();
    // Launch: names the store's file; the store opens on its first use (and deals with a damaged
    // file then, before that use reads or writes a row), so a start whose first pages read no
    // rows does not wait for the file.
    static void useStoreNamed(const QString& fileName);
    // Names the file and opens the store on it now. True when the store is ready (on its file
    // or, failing that, in memory).
    static bool setUpWithStoreNamed(const QString& fileName);
    // Termination: closes the file. A later call opens it again.
    static void cleanUp();

    QString fileName() const { return m_fileName; }
    // Whether this session's rows live in memory only, because no file could be opened.
    bool isInMemory() const { return m_inMemory; }
    // <data root>/Library/Application Support/<file name>
    QString storePath() const;

    Rows fetch(const QString& entity, const QVariantMap& match = {}, const QString& sortBy = {},
               qint64 limit = -1, qint64 offset = 0);
    qint64 count(const QString& entity, const QVariantMap& match = {});
    bool insert(const QString& entity, const Rows& rows);
    // Sets `values` on every row that matches, or on the first `limit` of them in insertion order;
    // `match` must not be empty.
    bool update(const QString& entity, const QVariantMap& match, const QVariantMap& values,
                qint64 limit = -1);
    // Deletes every row that matches; `match` must not be empty (truncate() deletes all rows).
    bool remove(const QString& entity, const QVariantMap& match);
    bool truncate(const QString& entity);
    // Runs `block` as one write: committed when it returns true and every step in it succeeded,
    // rolled back otherwise. Nested calls join the outer write.
    bool perform(const std::function<bool()>& block);

Q_SIGNALS:
    void changed(const QString& entity);

private:
    enum class OpenResult { Ok, Damaged, Failed };

    bool ensureOpen();
    OpenResult openAt(const QString& path);
    OpenResult createSchema();
    bool moveAside(const QString& path, QString* movedTo);
    void close();
    QSqlDatabase database() const;

    const EntityDescription* entityNamed(const QString& name);
    bool whereClause(const EntityDescription& entity, const QVariantMap& match, QString* sql,
                     QVariantList* values);
    bool refuse(const QString& why); // logs; false
    bool execute(QSqlQuery& query, const QString& what);
    // Logs a failed statement; one that found the file damaged marks it for the next opening.
    void failed(const QString& what, const QSqlError& error);
    void touch(const QString& entity);

    QString m_fileName = DefaultStoreName;
    QString m_openPath; // the file the connection is open on; empty when closed
    bool m_inMemory = false;
    int m_depth = 0; // perform() nesting
    bool m_rollbackOnly = false;
    QStringList m_touched;
};
