/*
 * Backs the secret store interface with a plain hash that tests can open and read directly;
 * writing a name again replaces its value.
 */
#pragma once

#include "core/prefs/secret_store.h"

#include <QHash>

// Keeps credentials in memory only.
class FakeSecretStore final : public SecretStore {
public:
    bool write(const QString &name, const QString &value) override
    {
        if (failWrites)
            return false;
        values.insert(name, value);
        return true;
    }
    std::optional<QString> read(const QString &name) override
    {
        const auto found = values.constFind(name);
        return found == values.cend() ? std::nullopt : std::optional<QString>(*found);
    }
    bool remove(const QString &name) override
    {
        values.remove(name);
        return true;
    }

    QHash<QString, QString> values;
    // While set, write() gives up before touching the hash.
    bool failWrites = false;
};
