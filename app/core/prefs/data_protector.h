#pragma once

#include "core/prefs/secret_store.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Seals a small secret (a remembered login's password) for the current user,
// so that only its sealed form is stored. On Windows the sealed form is the
// data-protection service's blob for the current user; elsewhere the secret
// goes into the sealed credential file and the sealed form names its entry.
class DataProtector {
public:
    virtual ~DataProtector() = default;

    // No value when the platform refuses to seal.
    virtual std::optional<QByteArray> protect(const QString &secret) = 0;
    // No value when the sealed form does not open for this user.
    virtual std::optional<QString> unprotect(const QByteArray &sealed) = 0;
    // Lets go of a sealed form that is no longer stored (a forgotten or
    // replaced login), so nothing of its secret is left behind.
    virtual void discard(const QByteArray &sealed) = 0;

    static std::unique_ptr<DataProtector> createPlatformProtector();
};

#ifndef _WIN32
// Keeps each secret in a SecretStore under a fresh random name; the sealed
// form is "TXR1:" and that name.
class SecretStoreDataProtector final : public DataProtector {
public:
    explicit SecretStoreDataProtector(std::unique_ptr<SecretStore> store);

    std::optional<QByteArray> protect(const QString &secret) override;
    std::optional<QString> unprotect(const QByteArray &sealed) override;
    void discard(const QByteArray &sealed) override;

private:
    std::unique_ptr<SecretStore> m_store;
};
#endif
