#include "core/prefs/secret_store.h"

#include "core/utils/json_utils.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#ifdef _WIN32
#include <windows.h>
#include <wincred.h>
#else
#include <openssl/evp.h>
#include <openssl/rand.h>
#endif

#ifdef _WIN32

namespace {

std::wstring targetName(const QString &name)
{
    return (QStringLiteral("Tablorix/") + name).toStdWString();
}

class CredentialManagerSecretStore final : public SecretStore {
public:
    bool write(const QString &name, const QString &value) override
    {
        std::wstring target = targetName(name);
        QByteArray blob = value.toUtf8();
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = target.data();
        credential.CredentialBlobSize = DWORD(blob.size());
        credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
        credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
        return CredWriteW(&credential, 0) != FALSE;
    }

    std::optional<QString> read(const QString &name) override
    {
        const std::wstring target = targetName(name);
        PCREDENTIALW credential = nullptr;
        if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential))
            return std::nullopt;
        const QString value = QString::fromUtf8(reinterpret_cast<const char *>(credential->CredentialBlob),
                                                qsizetype(credential->CredentialBlobSize));
        CredFree(credential);
        return value;
    }

    bool remove(const QString &name) override
    {
        const std::wstring target = targetName(name);
        return CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) != FALSE || GetLastError() == ERROR_NOT_FOUND;
    }
};

} // namespace

std::unique_ptr<SecretStore> SecretStore::createPlatformStore()
{
    return std::make_unique<CredentialManagerSecretStore>();
}

#else

namespace {

using json = nlohmann::ordered_json;

constexpr char kMagic[] = "TXS1";
constexpr int kMagicBytes = 4;
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

bool writeUserOnly(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QFile::setPermissions(info.absolutePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        file.cancelWriting();
        return false;
    }
    return true;
}

std::optional<QByteArray> seal(const QByteArray &key, const QByteArray &plain)
{
    QByteArray nonce(kNonceBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), kNonceBytes) != 1)
        return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray cipher(plain.size() + kTagBytes, Qt::Uninitialized);
    QByteArray tag(kTagBytes, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *iv = reinterpret_cast<const unsigned char *>(nonce.constData());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, iv) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(kMagic), kMagicBytes) != 1
        || EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(cipher.data()), &len,
                             reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) != 1)
        return std::nullopt;
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(cipher.data()) + total, &len) != 1)
        return std::nullopt;
    total += len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) != 1)
        return std::nullopt;
    cipher.truncate(total);
    return QByteArray(kMagic, kMagicBytes) + nonce + cipher + tag;
}

std::optional<QByteArray> unseal(const QByteArray &key, const QByteArray &sealed)
{
    if (sealed.size() < kMagicBytes + kNonceBytes + kTagBytes || !sealed.startsWith(kMagic))
        return std::nullopt;
    const QByteArray nonce = sealed.mid(kMagicBytes, kNonceBytes);
    const QByteArray cipher = sealed.mid(kMagicBytes + kNonceBytes, sealed.size() - kMagicBytes - kNonceBytes - kTagBytes);
    QByteArray tag = sealed.right(kTagBytes);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray plain(cipher.size() + kTagBytes, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *iv = reinterpret_cast<const unsigned char *>(nonce.constData());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, iv) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char *>(kMagic), kMagicBytes) != 1
        || EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()), &len,
                             reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size())) != 1)
        return std::nullopt;
    total = len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(plain.data()) + total, &len) != 1)
        return std::nullopt;
    total += len;
    plain.truncate(total);
    return plain;
}

// The stored names and values; an empty object when there is no file yet.
// `readable` turns false when a file exists that does not open.
json loadAll(const QString &path, const QByteArray &key, bool *readable)
{
    *readable = true;
    QFile file(path);
    if (!file.exists())
        return json::object();
    if (!key.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const auto plain = unseal(key, file.readAll());
        if (plain) {
            json all = jsonutil::parseOrDiscarded(*plain);
            if (all.is_object())
                return all;
        }
    }
    *readable = false;
    return json::object();
}

void setAside(const QString &path)
{
    const QString aside = path + QStringLiteral(".broken");
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        qWarning().noquote() << "secret store: could not open" << path << "- set aside as" << aside;
    else
        qWarning().noquote() << "secret store: could not open" << path;
}

} // namespace

SealedFileSecretStore::SealedFileSecretStore(QString sealedPath, QString keyPath)
    : m_sealedPath(std::move(sealedPath)), m_keyPath(std::move(keyPath))
{
}

QByteArray SealedFileSecretStore::key(bool create)
{
    QFile file(m_keyPath);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.read(kKeyBytes + 1);
        if (key.size() == kKeyBytes)
            return key;
        qWarning().noquote() << "secret store: the key file" << m_keyPath << "is damaged";
        if (!create)
            return {};
    }
    if (!create)
        return {};
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeyBytes) != 1 || !writeUserOnly(m_keyPath, key))
        return {};
    return key;
}

bool SealedFileSecretStore::write(const QString &name, const QString &value)
{
    const QByteArray k = key(true);
    if (k.isEmpty())
        return false;
    bool readable = true;
    json all = loadAll(m_sealedPath, k, &readable);
    if (!readable)
        setAside(m_sealedPath);
    all[name.toStdString()] = value.toStdString();
    const std::string plain = all.dump();
    const auto sealed = seal(k, QByteArray::fromStdString(plain));
    return sealed && writeUserOnly(m_sealedPath, *sealed);
}

std::optional<QString> SealedFileSecretStore::read(const QString &name)
{
    const QByteArray k = key(false);
    if (k.isEmpty())
        return std::nullopt;
    bool readable = true;
    const json all = loadAll(m_sealedPath, k, &readable);
    const auto found = all.find(name.toStdString());
    if (found == all.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

bool SealedFileSecretStore::remove(const QString &name)
{
    if (!QFile::exists(m_sealedPath))
        return true;
    const QByteArray k = key(false);
    bool readable = true;
    json all = loadAll(m_sealedPath, k, &readable);
    if (!readable) {
        setAside(m_sealedPath);
        return true;
    }
    if (all.erase(name.toStdString()) == 0)
        return true;
    const auto sealed = seal(k, QByteArray::fromStdString(all.dump()));
    return sealed && writeUserOnly(m_sealedPath, *sealed);
}

std::unique_ptr<SecretStore> SecretStore::createPlatformStore()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return std::make_unique<SealedFileSecretStore>(data + QStringLiteral("/credentials.sealed"),
                                                   config + QStringLiteral("/credentials.key"));
}

#endif
