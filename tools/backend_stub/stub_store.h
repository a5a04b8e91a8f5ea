#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The stand-in's state in one SQLite file, as named sections: a JSON value
// kept whole, a JSON object or array kept one row per entry, or files kept one
// row per name. The store remembers what it last wrote, so that a write of
// the state sends only the entries that changed, all in one transaction.
class StubStore {
public:
    using Json = nlohmann::ordered_json;
    using Files = std::map<std::string, QByteArray>;

    // Opens the store at `path`, made when missing. Null with `error` when
    // the file cannot be opened, is another program's, is damaged or is in
    // use by another stand-in (`inUse` then set); the file is left as it is.
    static std::unique_ptr<StubStore> open(const QString &path, QString *error, bool *inUse = nullptr);
    ~StubStore();
    StubStore(const StubStore &) = delete;
    StubStore &operator=(const StubStore &) = delete;

    const QString &path() const { return m_path; }
    // Whether nothing was ever written: a new store.
    bool isEmpty() const { return m_sections.empty(); }

    // A section's value as stored: the whole value, or the object or array
    // of its entries in their order; none when the section was never written.
    std::optional<Json> json(const std::string &section) const;
    // Whether the section was written.
    bool holds(const std::string &section) const { return m_sections.count(section) != 0; }
    // A section's files; null when the section was never written.
    const Files *files(const std::string &section) const;

    // What a section holds now; commit() writes where it differs from the
    // store. An object or array is kept one row per entry when `perEntry`.
    void noteJson(const std::string &section, const Json &value, bool perEntry);
    void noteFiles(const std::string &section, const Files &files);
    // Writes what was noted in one transaction. False with `error` when the
    // file refused it: nothing of it is kept then, and the next commit tries
    // again.
    bool commit(QString *error);

private:
    enum class Kind { Whole, Object, Array, Files };
    struct Entry {
        long long pos = 0;
        Json value;
    };
    struct Section {
        Kind kind = Kind::Whole;
        std::unordered_map<std::string, Entry> entries;
        long long nextPos = 0;
        Files files;
    };
    // One row to write (a value or file) or to delete (neither).
    struct Write {
        std::string section;
        std::string key;
        long long pos = 0;
        std::optional<Json> value;
        std::optional<QByteArray> file;
        bool isFile = false;
    };

    explicit StubStore(QString path);
    bool prepare(QString *error);
    bool load(QString *error);
    // The section as last written, or an empty one when it is new or was
    // of another kind (its old rows then go with the next commit).
    const Section &keptAs(const std::string &name, Kind kind);
    void noteEntry(const std::string &section, const Section &kept, const std::string &key, long long pos,
                   const Json &value);
    bool write(QString *error);
    void apply();
    // The reason of SQLite's last failure; notes one of another stand-in's lock.
    QString failure(const char *doing);

    QString m_path;
    sqlite3 *m_db = nullptr;
    bool m_inUse = false;
    std::map<std::string, Section> m_sections;
    // Sections to (re)declare, and those whose old rows go first.
    std::map<std::string, Kind> m_newSections;
    std::vector<Write> m_writes;
    std::vector<sqlite3_stmt *> m_statements;
};
