/*
 * Keeps named sections of JSON and of raw files in an SQLite file, with a copy of them in memory.
 * Opening locks and checks the file, creates its tables if it is new, prepares the write
 * statements and loads the copy. To save, a caller passes the current state to noteJson and
 * noteFiles, which compare it with the copy and queue just the differences; commit then writes the
 * queue in one transaction. The copy is updated only after that transaction succeeds, so it
 * mirrors what the file holds.
 */
#include "stub_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_set>

namespace {

// The layout of the file; a file of a later one is refused, not misread.
constexpr int kLayout = 1;

// Rows come back in no promised order, so pos records an entry's place in its section. The primary
// keys let INSERT OR REPLACE overwrite the row of the same section and key.
constexpr const char *kSchema = "CREATE TABLE sections(name TEXT PRIMARY KEY, kind INTEGER NOT NULL);"
                                "CREATE TABLE entries(section TEXT NOT NULL, key TEXT NOT NULL, pos INTEGER NOT NULL,"
                                " value TEXT NOT NULL, PRIMARY KEY(section, key));"
                                "CREATE TABLE files(section TEXT NOT NULL, name TEXT NOT NULL, bytes BLOB NOT NULL,"
                                " PRIMARY KEY(section, name));";

// The statements a write uses, prepared once, in this order.
enum Statement { ClearEntries, ClearFiles, Declare, PutEntry, DropEntry, PutFile, DropFile };
// The enum values index this list, and prepare fills m_statements in the same order, so a new
// statement has to go at the same position in both.
constexpr const char *kStatements[] = {
    "DELETE FROM entries WHERE section = ?1",
    "DELETE FROM files WHERE section = ?1",
    "INSERT OR REPLACE INTO sections(name, kind) VALUES(?1, ?2)",
    "INSERT OR REPLACE INTO entries(section, key, pos, value) VALUES(?1, ?2, ?3, ?4)",
    "DELETE FROM entries WHERE section = ?1 AND key = ?2",
    "INSERT OR REPLACE INTO files(section, name, bytes) VALUES(?1, ?2, ?3)",
    "DELETE FROM files WHERE section = ?1 AND name = ?2",
};

void bindText(sqlite3_stmt *statement, int index, const std::string &text)
{
    // SQLITE_STATIC means SQLite takes no copy: the string has to stay alive and unchanged until
    // the statement has run.
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_STATIC);
}

std::string columnText(sqlite3_stmt *statement, int column)
{
    // The text is fetched before its length, so the byte count is that of the UTF-8 form. The
    // explicit length keeps embedded zero characters, and an SQL NULL becomes an empty string.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? std::string(text, std::size_t(sqlite3_column_bytes(statement, column))) : std::string();
}

// Runs a bound statement to its end and readies it for the next use.
bool runOnce(sqlite3_stmt *statement)
{
    // The result is saved first because the reset ends the run. Clearing the bindings drops the
    // pointers to the caller's strings, which may be gone before the statement is used again.
    const int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Copies of a QByteArray share one buffer until one is changed, so an untouched file is
    // recognised by its pointer without comparing its bytes.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

}   // namespace

StubStore::StubStore(QString path) : m_path(std::move(path)) {}

StubStore::~StubStore()
{
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized ones, and the file would stay locked.
    for (sqlite3_stmt *statement : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

// Returns null on failure with the reason in error, which has to be a valid pointer; inUse may be
// null. The half-opened store is then destroyed here, which closes its handle.
std::unique_ptr<StubStore> StubStore::open(const QString &path, QString *error, bool *inUse)
{
    std::unique_ptr<StubStore> store(new StubStore(path));
    // SQLite usually hands back a handle even when opening fails. It goes straight into the store,
    // so failure can read its message and the destructor can close it.
    bool opened =
        sqlite3_open_v2(path.toUtf8().constData(), &store->m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        == SQLITE_OK;
    if (!opened)
        *error = store->failure("cannot open");
    opened = opened && store->prepare(error) && store->load(error);
    if (inUse)
        *inUse = !opened && store->m_inUse;
    return opened ? std::move(store) : nullptr;
}

QString StubStore::failure(const char *doing)
{
    // SQLite reports only on its latest call, so this has to run right after the one that failed.
    // It also sets m_inUse anew, which open passes on to its caller. No handle at all means SQLite
    // could not allocate one.
    const int code = m_db ? sqlite3_errcode(m_db) : SQLITE_CANTOPEN;
    const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
    m_inUse = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    if (m_inUse)
        return QStringLiteral("the stand-in's store %1 is in use by another stand-in").arg(m_path);
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)
        return QStringLiteral("the stand-in's store %1 is damaged or not a store: %2").arg(m_path, reason);
    return QStringLiteral("the stand-in's store %1: %2 (%3)").arg(m_path, reason, QString::fromLatin1(doing));
}

bool StubStore::prepare(QString *error)
{
    const auto exec = [this](const char *sql) {
        return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    // The reason is built by the caller before the rollback runs, so the rollback cannot overwrite
    // the error it describes. If no transaction was begun the rollback merely fails, and its
    // result is ignored.
    const auto refuse = [&](QString reason) {
        *error = std::move(reason);
        exec("ROLLBACK");
        return false;
    };
    // Reads the first column of the first row. Finalizing is done on failure too, where a null
    // statement is harmless.
    const auto readOne = [this](const char *sql, QString *value) {
        sqlite3_stmt *statement = nullptr;
        const bool ok = sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK
                        && sqlite3_step(statement) == SQLITE_ROW;
        if (ok)
            *value = QString::fromStdString(columnText(statement, 0));
        sqlite3_finalize(statement);
        return ok;
    };
    // The lock is held for the whole run: a second stand-in on the file
    // would write over what this one answered. The file is read before
    // anything is written to it, so another program's file stays as it is.
    if (!exec("PRAGMA locking_mode=EXCLUSIVE") || !exec("BEGIN IMMEDIATE"))
        return refuse(failure("cannot lock"));
    QString check;
    QString layout;
    QString tables;
    if (!readOne("PRAGMA quick_check", &check) || !readOne("PRAGMA user_version", &layout)
        || !readOne("SELECT count(*) FROM sqlite_master WHERE type = 'table'", &tables))
        return refuse(failure("cannot read"));
    if (check != QLatin1String("ok"))
        return refuse(QStringLiteral("the stand-in's store %1 is damaged: %2").arg(m_path, check));
    // A database nobody has versioned reports layout 0. With no tables that is a new file, which
    // gets the schema below; with tables it belongs to another program and is refused.
    if (layout.toInt() > kLayout)
        return refuse(QStringLiteral("the stand-in's store %1 was written by a newer stand-in").arg(m_path));
    if (layout.toInt() == 0 && tables.toInt() > 0)
        return refuse(QStringLiteral("%1 is not a store of the stand-in").arg(m_path));
    if (layout.toInt() == 0 && (!exec(kSchema) || !exec(("PRAGMA user_version=" + std::to_string(kLayout)).c_str())))
        return refuse(failure("cannot write"));
    // The transaction has to end here: SQLite does not switch to WAL, or change the synchronous
    // setting, inside one.
    if (!exec("COMMIT"))
        return refuse(failure("cannot write"));
    // A write survives the stand-in being killed once its transaction ends;
    // only a power cut may take the last ones.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) {
        *error = failure("cannot write");
        return false;
    }
    for (const char *sql : kStatements) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            *error = failure("cannot read");
            return false;
        }
        // Stored one by one, so that if a later statement cannot be prepared the destructor still
        // finalizes the earlier ones.
        m_statements.push_back(statement);
    }
    return true;
}

bool StubStore::load(QString *error)
{
    // Runs row for each result row until it returns false. Such a stop still counts as success,
    // since SQLite did not fail; the caller has to look at its own damage text to notice it.
    const auto each = [this](const char *sql, const auto &row) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return false;
        int result = SQLITE_ROW;
        bool kept = true;
        while (kept && (result = sqlite3_step(statement)) == SQLITE_ROW)
            kept = row(statement);
        sqlite3_finalize(statement);
        return !kept || result == SQLITE_DONE;
    };
    // The sections are read first because the entries and files below are attached to them by
    // name. The kind is range checked before the cast, and a section of an unknown kind is skipped
    // along with its rows.
    bool ok = each("SELECT name, kind FROM sections", [this](sqlite3_stmt *row) {
        const int kind = sqlite3_column_int(row, 1);
        if (kind >= int(Kind::Whole) && kind <= int(Kind::Files))
            m_sections[columnText(row, 0)].kind = Kind(kind);
        return true;
    });
    QString damage;
    ok = ok && each("SELECT section, key, pos, value FROM entries", [&](sqlite3_stmt *row) {
             const auto section = m_sections.find(columnText(row, 0));
             if (section == m_sections.end() || section->second.kind == Kind::Files)
                 return true;   // not declared: not written by a finished transaction
             const std::string key = columnText(row, 1);
             // Parsing runs with exceptions off, so bad text comes back as a discarded value and
             // can be reported with its section and key.
             Json value = Json::parse(columnText(row, 3), nullptr, false);
             if (value.is_discarded()) {
                 damage = QStringLiteral("the stand-in's store %1 is damaged: the entry \"%2\" of \"%3\" is not JSON")
                              .arg(m_path, QString::fromStdString(key), QString::fromStdString(section->first));
                 return false;
             }
             const long long pos = sqlite3_column_int64(row, 2);
             section->second.entries[key] = Entry{pos, std::move(value)};
             // nextPos ends one past the highest place in use: entries at 0 and 4 make it 5, so a
             // new entry sorts after both.
             section->second.nextPos = std::max(section->second.nextPos, pos + 1);
             return true;
         });
    ok = ok && damage.isEmpty() && each("SELECT section, name, bytes FROM files", [this](sqlite3_stmt *row) {
             const auto section = m_sections.find(columnText(row, 0));
             if (section == m_sections.end() || section->second.kind != Kind::Files)
                 return true;
             const auto *bytes = static_cast<const char *>(sqlite3_column_blob(row, 2));
             section->second.files[columnText(row, 1)] = QByteArray(bytes, sqlite3_column_bytes(row, 2));
             return true;
         });
    // Damage comes first: the SQL itself ran without error then, so SQLite's own message would say
    // nothing about it.
    if (!damage.isEmpty())
        *error = damage;
    else if (!ok)
        *error = failure("cannot read");
    return ok && damage.isEmpty();
}

std::optional<StubStore::Json> StubStore::json(const std::string &section) const
{
    // No value means the section is not kept as JSON, which lets a caller tell it apart from one
    // that holds a JSON null.
    const auto found = m_sections.find(section);
    if (found == m_sections.end() || found->second.kind == Kind::Files)
        return std::nullopt;
    const Section &kept = found->second;
    // A whole section is one entry under the empty key. If it was declared but has no entry, the
    // result is null.
    if (kept.kind == Kind::Whole) {
        const auto whole = kept.entries.find(std::string());
        return whole == kept.entries.end() ? Json() : whole->second.value;
    }
    // The order lives in pos alone, so the entries are sorted before the value is built. Pointers
    // are sorted, not entries, which saves copying each JSON value an extra time.
    std::vector<std::pair<long long, const std::pair<const std::string, Entry> *>> ordered;
    ordered.reserve(kept.entries.size());
    for (const auto &entry : kept.entries)
        ordered.emplace_back(entry.second.pos, &entry);
    std::sort(ordered.begin(), ordered.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    if (kept.kind == Kind::Array) {
        Json value = Json::array();
        for (const auto &[pos, entry] : ordered)
            value.push_back(entry->second.value);
        return value;
    }
    Json value = Json::object();
    // The keys are unique already: appended without the object's own
    // search for each, which would make a large section slow to load.
    auto &members = value.get_ref<Json::object_t &>();
    members.reserve(ordered.size());
    for (const auto &[pos, entry] : ordered)
        members.emplace_back(entry->first, entry->second.value);
    return value;
}

const StubStore::Files *StubStore::files(const std::string &section) const
{
    // The pointer leads into the store's own copy, so a later commit may change or empty what it
    // shows.
    const auto found = m_sections.find(section);
    return found == m_sections.end() || found->second.kind != Kind::Files ? nullptr : &found->second.files;
}

const StubStore::Section &StubStore::keptAs(const std::string &name, Kind kind)
{
    static const Section none;
    const auto found = m_sections.find(name);
    // A section that is new or changes its kind is compared with an empty one, so all its content
    // is queued. It is also queued for declaring, which clears its old rows. The empty section is
    // static because a reference to it is returned.
    if (found != m_sections.end() && found->second.kind == kind)
        return found->second;
    m_newSections[name] = kind;
    return none;
}

void StubStore::noteEntry(const std::string &section, const Section &kept, const std::string &key, long long pos,
                          const Json &value)
{
    // Place and value both have to match for the entry to be skipped; the same value at another
    // place is written again.
    const auto found = kept.entries.find(key);
    if (found != kept.entries.end() && found->second.pos == pos && found->second.value == value)
        return;
    m_writes.push_back(Write{section, key, pos, value, std::nullopt, false});
}

void StubStore::noteJson(const std::string &section, const Json &value, bool perEntry)
{
    // An object or array is split into entries only when asked, so that a small change rewrites
    // few rows. A plain value or null has nothing to split and is kept whole.
    const Kind kind = !perEntry           ? Kind::Whole
                      : value.is_object() ? Kind::Object
                      : value.is_array()  ? Kind::Array
                                          : Kind::Whole;
    const Section &kept = keptAs(section, kind);
    if (kind == Kind::Whole) {
        noteEntry(section, kept, std::string(), 0, value);
        return;
    }
    if (kind == Kind::Array) {
        // Array entries are keyed by their index, so appending writes one row, while inserting at
        // the front rewrites each element that now differs from the one kept at its index.
        for (std::size_t i = 0; i < value.size(); ++i)
            noteEntry(section, kept, std::to_string(i), (long long)i, value[i]);
        // Shrinking from five elements to three drops the entries at places 3 and 4. A write
        // without a value stands for a deletion.
        for (const auto &[key, entry] : kept.entries)
            if (entry.pos >= (long long)value.size())
                m_writes.push_back(Write{section, key, 0, std::nullopt, std::nullopt, false});
        return;
    }
    // Entries keep their places; new ones go after the last. Only an entry
    // moved among the others has every place written again.
    std::vector<const Entry *> found;
    found.reserve(value.size());
    std::size_t matched = 0;
    long long last = -1;
    bool seenNew = false;
    bool renumber = false;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const auto at = kept.entries.find(it.key());
        found.push_back(at == kept.entries.end() ? nullptr : &at->second);
        if (!found.back()) {
            seenNew = true;
            continue;
        }
        ++matched;
        // Places have to rise along the object, with new keys at the end. With a, b and c kept at
        // 0, 1 and 2, the order a, c, b fails because 1 comes after 2, and a, x, b fails because a
        // kept key follows a new one.
        renumber = renumber || seenNew || at->second.pos <= last;
        last = at->second.pos;
    }
    long long next = kept.nextPos;
    std::size_t index = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++index) {
        const Entry *entry = found[index];
        // With a, b and c kept at 0, 1 and 2, the object a, c, d leaves a and c where they are and
        // gives d place 3, so d is the only entry put. The gap at 1 does no harm, as only the
        // order counts.
        const long long pos = renumber ? (long long)index : entry ? entry->pos : next++;
        if (!entry || entry->pos != pos || entry->value != it.value())
            m_writes.push_back(Write{section, it.key(), pos, it.value(), std::nullopt, false});
    }
    // Keys are unique, so as many matches as kept entries means none was removed, and the set of
    // present keys need not be built.
    if (matched == kept.entries.size())
        return;
    std::unordered_set<std::string> present;
    for (auto it = value.begin(); it != value.end(); ++it)
        present.insert(it.key());
    for (const auto &[key, entry] : kept.entries)
        if (!present.count(key))
            m_writes.push_back(Write{section, key, 0, std::nullopt, std::nullopt, false});
}

void StubStore::noteFiles(const std::string &section, const Files &files)
{
    const Section &kept = keptAs(section, Kind::Files);
    // Files have no order, so their place is always 0 and just the bytes are compared.
    for (const auto &[name, bytes] : files) {
        const auto found = kept.files.find(name);
        if (found == kept.files.end() || !sameBytes(found->second, bytes))
            m_writes.push_back(Write{section, name, 0, std::nullopt, bytes, true});
    }
    // A file write without bytes stands for a deletion, told apart from a JSON one by its last
    // flag.
    for (const auto &[name, bytes] : kept.files)
        if (!files.count(name))
            m_writes.push_back(Write{section, name, 0, std::nullopt, std::nullopt, true});
}

bool StubStore::commit(QString *error)
{
    // With nothing noted there is no transaction at all, so a caller may commit after every
    // request at little cost.
    if (m_newSections.empty() && m_writes.empty())
        return true;
    const bool written = write(error);
    if (written)
        apply();
    // The queue is emptied after a failure as well. Nothing is lost by that: the copy in memory
    // was not changed, so noting the same state again finds the same differences.
    m_newSections.clear();
    m_writes.clear();
    return written;
}

bool StubStore::write(QString *error)
{
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = failure("cannot write");
        return false;
    }
    bool ok = true;
    // This has to come before the writes: clearing removes the rows left from an earlier kind, and
    // would delete the new ones if it ran after them.
    for (const auto &[name, kind] : m_newSections) {
        for (Statement clear : {ClearEntries, ClearFiles}) {
            bindText(m_statements[clear], 1, name);
            ok = ok && runOnce(m_statements[clear]);
        }
        bindText(m_statements[Declare], 1, name);
        sqlite3_bind_int(m_statements[Declare], 2, int(kind));
        ok = ok && runOnce(m_statements[Declare]);
    }
    // Declared outside the loop because the binding only points at it: a string local to the
    // branch below would be gone before runOnce reads it.
    std::string text;
    for (const Write &write : m_writes) {
        if (!ok)
            break;
        // A filled optional means put and an empty one means drop; with isFile this picks one of
        // four statements. Section and key are parameters 1 and 2 in all of them.
        const bool put = write.isFile ? write.file.has_value() : write.value.has_value();
        sqlite3_stmt *statement =
            m_statements[write.isFile ? (put ? PutFile : DropFile) : (put ? PutEntry : DropEntry)];
        bindText(statement, 1, write.section);
        bindText(statement, 2, write.key);
        if (put && write.isFile) {
            sqlite3_bind_blob(statement, 3, write.file->constData(), int(write.file->size()), SQLITE_STATIC);
        } else if (put) {
            // Text that is not valid UTF-8 gets replacement characters here; by default dump would
            // throw on it.
            text = write.value->dump(-1, ' ', false, Json::error_handler_t::replace);
            sqlite3_bind_int64(statement, 3, write.pos);
            bindText(statement, 4, text);
        }
        ok = runOnce(statement);
    }
    // A failed COMMIT ends up below like any failed statement, and its error is read before the
    // rollback can replace it.
    if (ok && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    *error = failure("cannot write");
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void StubStore::apply()
{
    // Follows the same order as write, new sections first and then the queue, so that memory ends
    // up equal to the file. Assigning a fresh Section drops the old entries, files and nextPos.
    for (const auto &[name, kind] : m_newSections) {
        Section &section = m_sections[name];
        section = Section();
        section.kind = kind;
    }
    for (Write &write : m_writes) {
        Section &section = m_sections[write.section];
        if (write.isFile && write.file)
            section.files[write.key] = *write.file;
        else if (write.isFile)
            section.files.erase(write.key);
        else if (write.value) {
            // The value can be moved out because commit clears the queue right after this.
            section.entries[write.key] = Entry{write.pos, std::move(*write.value)};
            // nextPos does not go down when entries are erased, so their places stay unused until
            // the next load works it out again from the highest one left.
            section.nextPos = std::max(section.nextPos, write.pos + 1);
        } else
            section.entries.erase(write.key);
    }
}
