#pragma once

#include "core/prefs/pref_keys.h"

#include <QCoro/QCoroTask>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <variant>
#include <vector>

using PrefValue = std::variant<QString, bool, qint64, double, QStringList>;

// The preference file behind AppPref: all values in memory, saved as one JSON
// object through QSaveFile (temporary file, flush, rename) so that a crash
// leaves the old or the new file, never a torn one. Changes made in one pass
// of the event loop are saved together on a worker thread; one save runs at
// a time.
class PrefStore : public QObject {
    Q_OBJECT

public:
    struct OpenReport {
        bool setAside = false;   // the file was unreadable and moved away
        QString problem;         // why, for the report; empty when all went well
    };

    explicit PrefStore(QString path, QObject *parent = nullptr);
    // Saves what is still pending, waiting for a save in flight.
    ~PrefStore() override;

    // Loads the file. An unreadable one is renamed to "<name>.broken-<time>"
    // and the store starts empty.
    OpenReport open();
    QString path() const { return m_path; }

    const PrefValue *find(PrefKeyId id) const;
    // The value is visible at once; the task tells whether it reached the file.
    QCoro::Task<bool> put(PrefKeyId id, PrefValue value);
    QCoro::Task<bool> remove(PrefKeyId id);
    // Completes once every change made so far was saved (or failed to be).
    QCoro::Task<bool> flush();
    // Saves at once on this thread; used on the way out.
    bool saveNow();

    // The file form, exposed for tests of the format.
    static QByteArray serialize(const std::vector<std::optional<PrefValue>> &values,
                                const nlohmann::ordered_json &unknown);

signals:
    void saved(quint64 generation, bool ok);

private:
    QCoro::Task<bool> waitForSave(quint64 generation);
    void scheduleSave();
    void startSave();
    void saveFinished();
    static bool writeFile(const QString &path, const QByteArray &bytes);

    QString m_path;
    std::vector<std::optional<PrefValue>> m_values;
    nlohmann::ordered_json m_unknown = nlohmann::ordered_json::object();   // keys of other versions, kept
    quint64 m_changeGeneration = 0;
    quint64 m_savedGeneration = 0;
    quint64 m_inFlightGeneration = 0;
    bool m_lastSaveOk = true;
    bool m_saveScheduled = false;
    QFutureWatcher<bool> m_watcher;
};
