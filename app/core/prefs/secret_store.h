#pragma once

#include <QString>

#include <memory>
#include <optional>

// Protected storage of credentials, outside the preference file: Windows
// Credential Manager there; elsewhere a file only the user can read, sealed
// with AES-256-GCM under a key kept in a second user-only file.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    virtual bool write(const QString &name, const QString &value) = 0;
    // No value when the name is absent or the storage cannot be read.
    virtual std::optional<QString> read(const QString &name) = 0;
    virtual bool remove(const QString &name) = 0;

    // The platform's storage, in the user's app data and config folders.
    static std::unique_ptr<SecretStore> createPlatformStore();
};

#ifndef _WIN32
struct CryptoPlugin;

// The sealed file: "TXS1", a 12-byte nonce, the AES-256-GCM ciphertext of a
// JSON object of names and values, and the 16-byte tag. Every write draws a
// fresh nonce. A file that does not open under the key is set aside; without
// the crypto plug-in nothing is read, written or set aside.
class SealedFileSecretStore final : public SecretStore {
public:
    SealedFileSecretStore(QString sealedPath, QString keyPath);

    bool write(const QString &name, const QString &value) override;
    std::optional<QString> read(const QString &name) override;
    bool remove(const QString &name) override;

private:
    QByteArray key(const CryptoPlugin &crypto, bool create);

    QString m_sealedPath;
    QString m_keyPath;
};
#endif
