/*
 * Holds preference values in memory, one slot per key, and mirrors them to a JSON file. open()
 * fills the slots; put() and remove() change a slot, take the next number from m_changeGeneration
 * and arrange a save. A save writes the whole state, so its number covers all earlier changes too,
 * and waiting tasks compare numbers to learn whether theirs was included. The worker thread gets
 * finished bytes and a path, so the slots and counters need no lock.
 */
#include "core/prefs/pref_store.h"

#include "core/utils/json_utils.h"

#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using json = nlohmann::ordered_json;

const QHash<QString, PrefKeyId> &keyIndex()
{
    static const QHash<QString, PrefKeyId> index = [] {
        QHash<QString, PrefKeyId> result;
        const auto keys = allPrefKeys();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // A credential is never read from the file: a key of that name there stays as found.
            if (keys[i].storage != PrefStorage::Secret)
                result.insert(QString(keys[i].key), static_cast<PrefKeyId>(i));
        }
        return result;
    }();
    return index;
}

json toJson(const PrefValue &value)
{
    return std::visit(
        [](const auto &v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>) {
                return v.toStdString();
            } else if constexpr (std::is_same_v<T, QStringList>) {
                // Starting from an explicit array makes an empty list come out as [] and not null,
                // which fromJson would reject.
                json list = json::array();
                for (const QString &item : v)
                    list.push_back(item.toStdString());
                return list;
            } else {
                return v;
            }
        },
        value);
}

// The stored JSON value read as the key's type; nothing when it is of another kind.
std::optional<PrefValue> fromJson(const json &value, PrefType type)
{
    switch (type) {
    case PrefType::Text:
        if (value.is_string())
            return QString::fromStdString(value.get<std::string>());
        break;
    case PrefType::Bool:
        if (value.is_boolean())
            return value.get<bool>();
        break;
    case PrefType::Int:
        // Kinds are not converted: 5.0 is refused for an Int key, while a Double key accepts a
        // plain 5.
        if (value.is_number_integer())
            return value.get<qint64>();
        break;
    case PrefType::Double:
        if (value.is_number())
            return value.get<double>();
        break;
    case PrefType::List:
        if (value.is_array()) {
            QStringList list;
            for (const json &item : value) {
                // One item that is not a string discards the whole list, so a caller never gets a
                // shortened one.
                if (!item.is_string())
                    return std::nullopt;
                list.append(QString::fromStdString(item.get<std::string>()));
            }
            return list;
        }
        break;
    }
    return std::nullopt;
}

QString setAsideName(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = path + QStringLiteral(".broken-") + stamp;
    // QFile::rename does not replace an existing file, so a free name is needed. A second broken
    // file within the same second gets "-1" after the stamp, a third "-2".
    for (int n = 1; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".broken-%1-%2").arg(stamp).arg(n);
    return candidate;
}

}   // namespace

// Sizing m_values to the key table lets a PrefKeyId serve directly as an index.
PrefStore::PrefStore(QString path, QObject *parent)
    : QObject(parent), m_path(std::move(path)), m_values(allPrefKeys().size())
{
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &PrefStore::saveFinished);
}

PrefStore::~PrefStore()
{
    // A save scheduled by timer can no longer fire once the object is gone, so the write has to
    // happen here, synchronously.
    saveNow();
}

PrefStore::OpenReport PrefStore::open()
{
    OpenReport report;
    QFile file(m_path);
    if (!file.exists())
        return report;

    QString problem;
    json root;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        const QByteArray bytes = file.readAll();
        file.close();
        root = jsonutil::parseOrDiscarded(bytes);
        if (root.is_discarded())
            problem = QStringLiteral("not JSON");
        else if (!root.is_object())
            problem = QStringLiteral("not a JSON object");
    }

    if (!problem.isEmpty()) {
        const QString aside = setAsideName(m_path);
        const bool moved = QFile::rename(m_path, aside);
        report.setAside = true;
        report.problem =
            moved ? QStringLiteral("%1 (%2), set aside as %3").arg(m_path, problem, QFileInfo(aside).fileName())
                  : QStringLiteral("%1 (%2), could not be set aside").arg(m_path, problem);
        return report;
    }

    const auto &index = keyIndex();
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        const auto found = index.constFind(key);
        if (found == index.cend()) {
            // Kept aside so that serialize() can write it back; otherwise the first save would
            // drop keys this build does not know.
            m_unknown[it.key()] = it.value();
            continue;
        }
        // A known key with a value of the wrong kind leaves its slot empty and does not go to
        // m_unknown, so the next save omits it.
        auto value = fromJson(it.value(), prefKeyInfo(*found).type);
        if (value)
            m_values[static_cast<std::size_t>(*found)] = std::move(*value);
        else
            qWarning().noquote() << "preferences: ignoring a value of the wrong kind for" << key;
    }
    return report;
}

const PrefValue *PrefStore::find(PrefKeyId id) const
{
    const auto &slot = m_values[static_cast<std::size_t>(id)];
    // The pointer leads into the store's own slot: a later put() or remove() of the same key
    // changes or ends what it points to. Null means no value is stored, and any default is the
    // caller's business.
    return slot ? &*slot : nullptr;
}

QCoro::Task<bool> PrefStore::put(PrefKeyId id, PrefValue value)
{
    // This comparison relies on the enumerators of PrefType standing in the same order as the
    // alternatives of PrefValue; change both together.
    Q_ASSERT(value.index() == static_cast<std::size_t>(prefKeyInfo(id).type));
    Q_ASSERT(prefKeyInfo(id).storage != PrefStorage::Secret);
    m_values[static_cast<std::size_t>(id)] = std::move(value);
    const quint64 generation = ++m_changeGeneration;
    scheduleSave();
    // put() is not a coroutine itself, so the slot and the counter have changed before the caller
    // sees the task, even if it never awaits it.
    return waitForSave(generation);
}

QCoro::Task<bool> PrefStore::remove(PrefKeyId id)
{
    m_values[static_cast<std::size_t>(id)].reset();
    const quint64 generation = ++m_changeGeneration;
    scheduleSave();
    return waitForSave(generation);
}

QCoro::Task<bool> PrefStore::flush()
{
    return waitForSave(m_changeGeneration);
}

QCoro::Task<bool> PrefStore::waitForSave(quint64 generation)
{
    // Already covered by a finished save, so no further signal may come for it; the answer is the
    // outcome of the latest save.
    if (m_savedGeneration >= generation) {
        const bool ok = m_lastSaveOk;
        co_return ok;
    }
    for (;;) {
        auto signal = qCoro(this, &PrefStore::saved);
        const auto result = co_await std::move(signal);
        // A save that began before the change does not count. Waiting for 3, the task ignores
        // saved(2) and accepts saved(5), as that save contained change 3 as well.
        if (std::get<0>(result) >= generation)
            co_return std::get<1>(result);
    }
}

void PrefStore::scheduleSave()
{
    if (m_saveScheduled)
        return;
    // The zero timer fires when control returns to the event loop, so three put() calls in a row
    // give one save, carrying the number of the third.
    m_saveScheduled = true;
    QTimer::singleShot(0, this, &PrefStore::startSave);
}

void PrefStore::startSave()
{
    m_saveScheduled = false;
    if (m_inFlightGeneration != 0 || m_changeGeneration == m_savedGeneration)
        return;   // a save is running (it reschedules when it ends) or nothing changed
    // Zero stands for "no save running", which works because the counter is incremented before use
    // and the first change is 1. serialize() runs here, before the worker starts, so later changes
    // cannot mix into this save.
    m_inFlightGeneration = m_changeGeneration;
    m_watcher.setFuture(QtConcurrent::run(&PrefStore::writeFile, m_path, serialize(m_values, m_unknown)));
}

void PrefStore::saveFinished()
{
    if (m_inFlightGeneration == 0)
        return;   // already accounted for by saveNow()
    const bool ok = m_watcher.future().result();
    // The number advances after a failed write too: waiting tasks then get false, and nothing is
    // retried until another change writes the full state again.
    m_savedGeneration = m_inFlightGeneration;
    m_inFlightGeneration = 0;
    m_lastSaveOk = ok;
    // Changes made during the write found startSave() refusing to run, so they are picked up here.
    if (m_changeGeneration > m_savedGeneration)
        scheduleSave();
    emit saved(m_savedGeneration, ok);
}

bool PrefStore::saveNow()
{
    if (m_inFlightGeneration != 0) {
        m_watcher.waitForFinished();
        // The watcher's finished signal arrives through the event loop, so the result is booked by
        // hand. With save 7 in flight and change 9 made, this records 7 and the write below covers
        // 9; the timer armed meanwhile then finds nothing to do.
        saveFinished();
    }
    if (m_changeGeneration == m_savedGeneration)
        return m_lastSaveOk;
    const bool ok = writeFile(m_path, serialize(m_values, m_unknown));
    m_savedGeneration = m_changeGeneration;
    m_lastSaveOk = ok;
    emit saved(m_savedGeneration, ok);
    return ok;
}

QByteArray PrefStore::serialize(const std::vector<std::optional<PrefValue>> &values, const json &unknown)
{
    json root = json::object();
    const auto keys = allPrefKeys();
    // Known keys come out in table order whatever order they were set in, followed by the unknown
    // ones as found, which keeps the file stable between saves. Empty slots are left out.
    for (std::size_t i = 0; i < values.size() && i < keys.size(); ++i) {
        if (values[i])
            root[std::string(keys[i].key.data(), keys[i].key.size())] = toJson(*values[i]);
    }
    for (auto it = unknown.begin(); it != unknown.end(); ++it)
        root[it.key()] = it.value();
    return QByteArray::fromStdString(root.dump(2));
}

// Runs on the worker thread or, through saveNow(), on the caller's, so it is static and uses only
// its arguments.
bool PrefStore::writeFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        qWarning().noquote() << "preferences: cannot create" << info.absolutePath();
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "preferences: cannot write" << path << file.errorString();
        return false;
    }
    // Set before the contents are written, so the values never sit in a file with wider
    // permissions.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The target is replaced only by commit(); on a short write or a failed commit the previous
    // file stays.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning().noquote() << "preferences: saving failed" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
