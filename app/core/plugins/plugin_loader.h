#pragma once

#include <QMutex>
#include <QString>

#include <cstddef>
#include <type_traits>

// Platform libraries the first screen does not need live in plug-ins beside
// app.so, loaded on first use. Each plug-in exports one C entry that returns
// a table of plain functions whose first member is its ABI version.
namespace plugins {

// The folder of the library this code is linked into (app.so's data folder
// in the program), unless one was set.
QString folder();
// Test executables link the app's code themselves: they point here at the
// build's data folder.
void setFolder(const QString &path);

// Loads `file` for good and resolves `entry`; nullptr with `error` set when
// either fails. With `ownSymbols` the plug-in and the libraries it brings
// bind to their own symbols before the program's: for a library that
// carries its own copy of one the program links too (QuaZip's minizip).
using EntryFunction = void (*)();
EntryFunction resolveEntry(const QString &file, const char *entry, const QString &kind, QString *error,
                           bool ownSymbols = false);
void reportUnavailable(const char *consequence, const QString &error);

template<typename Table>
struct Loaded {
    const Table *table = nullptr;   // null on failure
    QString error;
};

// One plug-in of one kind: `fileName` in folder(), or the file set, loaded
// on the first get() and never unloaded. A missing or foreign file is
// logged once, with what the program goes without.
template<typename Table>
class Slot {
    static_assert(std::is_standard_layout_v<Table> && offsetof(Table, abiVersion) == 0);

public:
    Slot(const char *fileName, const char *entry, int abiVersion, const char *kind, const char *consequence,
         bool ownSymbols = false)
        : m_fileName(fileName), m_entry(entry), m_abiVersion(abiVersion), m_kind(QString::fromLatin1(kind)),
          m_consequence(consequence), m_ownSymbols(ownSymbols)
    {
    }

    // One attempt at `file`, uncached.
    Loaded<Table> load(const QString &file) const
    {
        QString error;
        const auto entry =
            reinterpret_cast<const Table *(*)()>(resolveEntry(file, m_entry, m_kind, &error, m_ownSymbols));
        if (!entry)
            return {nullptr, error};
        const Table *table = entry();
        if (!table || table->abiVersion != m_abiVersion)
            return {nullptr, QStringLiteral("%1 is not a %2 plug-in of this program").arg(file, m_kind)};
        return {table, {}};
    }

    const Table *get()
    {
        QMutexLocker locker(&m_mutex);
        if (!m_tried) {
            m_tried = true;
            const Loaded<Table> result =
                load(m_file.isEmpty() ? folder() + QLatin1Char('/') + QLatin1String(m_fileName) : m_file);
            m_table = result.table;
            m_error = result.error;
            if (!m_table)
                reportUnavailable(m_consequence, m_error);
        }
        return m_table;
    }

    // Why get() gave nothing; empty before the first attempt or after a load.
    QString error()
    {
        QMutexLocker locker(&m_mutex);
        return m_error;
    }

    void setFile(const QString &path)
    {
        QMutexLocker locker(&m_mutex);
        m_file = path;
    }

private:
    const char *m_fileName;
    const char *m_entry;
    int m_abiVersion;
    QString m_kind;
    const char *m_consequence;
    bool m_ownSymbols;
    QMutex m_mutex;
    QString m_file;
    bool m_tried = false;
    const Table *m_table = nullptr;
    QString m_error;
};

}   // namespace plugins
