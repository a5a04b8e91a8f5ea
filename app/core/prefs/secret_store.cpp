/*
 * Stores named credentials, with the backend chosen at compile time. On Windows each one is an
 * entry in the Credential Manager. Elsewhere all of them form one JSON object, sealed with AES-GCM
 * in a single file whose key lies in a second file, so a change means loading, editing, resealing
 * and replacing the whole. Every such operation first needs the crypto plugin and the key, and
 * only write() may create a key.
 */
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
#include "core/prefs/crypto_plugin.h"
#endif

#ifdef _WIN32

namespace {

std::wstring targetName(const QString &name)
{
    // The Credential Manager is shared by the user's programs, and the prefix keeps these entries
    // apart. Writing, reading and removing must all build the name here, or stored entries are no
    // longer found.
    return (QStringLiteral("Tablorix/") + name).toStdWString();
}

class CredentialManagerSecretStore final : public SecretStore {
public:
    bool write(const QString &name, const QString &value) override
    {
        std::wstring target = targetName(name);
        QByteArray blob = value.toUtf8();
        // The structure only points at target and blob, so both must live until CredWriteW
        // returns. Zeroing it leaves the unused fields null.
        CREDENTIALW credential{};
        credential.Type = CRED_TYPE_GENERIC;
        credential.TargetName = target.data();
        credential.CredentialBlobSize = DWORD(blob.size());
        credential.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
        // The entry outlasts the logon session but stays on this machine and does not roam with
        // the user's profile.
        credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
        return CredWriteW(&credential, 0) != FALSE;
    }

    std::optional<QString> read(const QString &name) override
    {
        const std::wstring target = targetName(name);
        PCREDENTIALW credential = nullptr;
        if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential))
            return std::nullopt;
        // The blob carries no terminator, so its length must be passed; the text is copied out
        // before CredFree releases the buffer.
        const QString value = QString::fromUtf8(reinterpret_cast<const char *>(credential->CredentialBlob),
                                                qsizetype(credential->CredentialBlobSize));
        CredFree(credential);
        return value;
    }

    bool remove(const QString &name) override
    {
        const std::wstring target = targetName(name);
        // An entry that does not exist counts as removed. GetLastError() is consulted only right
        // after a failed delete, while its value still belongs to that call.
        return CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0) != FALSE || GetLastError() == ERROR_NOT_FOUND;
    }
};

}   // namespace

std::unique_ptr<SecretStore> SecretStore::createPlatformStore()
{
    return std::make_unique<CredentialManagerSecretStore>();
}

#else

namespace {

using json = nlohmann::ordered_json;

constexpr char kMagic[] = "TXS1";
// Leaves out the terminating zero that the array kMagic also holds.
constexpr int kMagicBytes = 4;
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

bool writeUserOnly(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // The owner needs the execute bit to enter the directory. This restricts the whole directory,
    // including other files kept there.
    QFile::setPermissions(info.absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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

std::optional<QByteArray> seal(const CryptoPlugin &crypto, const QByteArray &key, const QByteArray &plain)
{
    // GCM must not see the same nonce twice under one key, and each change reseals with the same
    // key, so a new random nonce is drawn every time and stored in the file.
    QByteArray nonce(kNonceBytes, Qt::Uninitialized);
    if (!crypto.randomBytes(nonce.data(), kNonceBytes))
        return std::nullopt;
    const auto cipherAndTag = crypto.sealAesGcm(key, nonce, QByteArray(kMagic, kMagicBytes), plain);
    if (!cipherAndTag)
        return std::nullopt;
    return QByteArray(kMagic, kMagicBytes) + nonce + *cipherAndTag;
}

std::optional<QByteArray> unseal(const CryptoPlugin &crypto, const QByteArray &key, const QByteArray &sealed)
{
    // The shortest possible file is 4 + 12 + 16 = 32 bytes, with no ciphertext at all. Beyond that
    // check, the nonce starts at offset 4 and the ciphertext with its tag at 16.
    if (sealed.size() < kMagicBytes + kNonceBytes + kTagBytes || !sealed.startsWith(kMagic))
        return std::nullopt;
    return crypto.openAesGcm(key, sealed.mid(kMagicBytes, kNonceBytes), QByteArray(kMagic, kMagicBytes),
                             sealed.mid(kMagicBytes + kNonceBytes));
}

// The stored names and values; an empty object when there is no file yet.
// `readable` turns false when a file exists that does not open.
json loadAll(const CryptoPlugin &crypto, const QString &path, const QByteArray &key, bool *readable)
{
    *readable = true;
    QFile file(path);
    if (!file.exists())
        return json::object();
    // An empty key counts as unreadable, as do a failed unsealing and contents that are not a JSON
    // object. Callers must check the flag before writing, since the returned object is empty in
    // those cases too.
    if (!key.isEmpty() && file.open(QIODevice::ReadOnly)) {
        const auto plain = unseal(crypto, key, file.readAll());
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
    // QFile::rename does not overwrite, so the earlier copy has to go first; only the latest one
    // is kept.
    QFile::remove(aside);
    if (QFile::rename(path, aside))
        qWarning().noquote() << "secret store: could not open" << path << "- set aside as" << aside;
    else
        qWarning().noquote() << "secret store: could not open" << path;
}

}   // namespace

SealedFileSecretStore::SealedFileSecretStore(QString sealedPath, QString keyPath)
    : m_sealedPath(std::move(sealedPath)), m_keyPath(std::move(keyPath))
{
}

QByteArray SealedFileSecretStore::key(const CryptoPlugin &crypto, bool create)
{
    QFile file(m_keyPath);
    if (file.open(QIODevice::ReadOnly)) {
        // Asking for 33 bytes exposes a file that is too long: it yields 33, not the expected 32,
        // and is treated as damaged.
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
    // The key is handed out only once it is on disk; otherwise data could be sealed with a key
    // that is lost at exit. A sealed file made with an earlier key will not open with the new one,
    // and write() then sets it aside.
    if (!crypto.randomBytes(key.data(), kKeyBytes) || !writeUserOnly(m_keyPath, key))
        return {};
    return key;
}

bool SealedFileSecretStore::write(const QString &name, const QString &value)
{
    // Without the crypto code nothing can be sealed, nor told from a damaged file.
    const CryptoPlugin *crypto = cryptoPlugin().get();
    if (!crypto)
        return false;
    const QByteArray k = key(*crypto, true);
    if (k.isEmpty())
        return false;
    bool readable = true;
    json all = loadAll(*crypto, m_sealedPath, k, &readable);
    // Moved away before the new file is written, which then starts with just this one entry.
    if (!readable)
        setAside(m_sealedPath);
    all[name.toStdString()] = value.toStdString();
    const std::string plain = all.dump();
    const auto sealed = seal(*crypto, k, QByteArray::fromStdString(plain));
    return sealed && writeUserOnly(m_sealedPath, *sealed);
}

std::optional<QString> SealedFileSecretStore::read(const QString &name)
{
    const CryptoPlugin *crypto = cryptoPlugin().get();
    if (!crypto)
        return std::nullopt;
    // A lookup must not create a key file, so a missing key simply means no value.
    const QByteArray k = key(*crypto, false);
    if (k.isEmpty())
        return std::nullopt;
    bool readable = true;
    // The flag is not examined: an unreadable file looks empty here and stays where it is.
    const json all = loadAll(*crypto, m_sealedPath, k, &readable);
    const auto found = all.find(name.toStdString());
    if (found == all.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

bool SealedFileSecretStore::remove(const QString &name)
{
    // Without a sealed file there is nothing to remove, so this succeeds even when the crypto
    // plugin is unavailable.
    if (!QFile::exists(m_sealedPath))
        return true;
    const CryptoPlugin *crypto = cryptoPlugin().get();
    if (!crypto)
        return false;
    const QByteArray k = key(*crypto, false);
    bool readable = true;
    json all = loadAll(*crypto, m_sealedPath, k, &readable);
    if (!readable) {
        setAside(m_sealedPath);
        return true;
    }
    // An unknown name leaves the file untouched, avoiding a needless reseal.
    if (all.erase(name.toStdString()) == 0)
        return true;
    const auto sealed = seal(*crypto, k, QByteArray::fromStdString(all.dump()));
    return sealed && writeUserOnly(m_sealedPath, *sealed);
}

std::unique_ptr<SecretStore> SecretStore::createPlatformStore()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The two files belong together: without its key file the sealed one cannot be opened.
    return std::make_unique<SealedFileSecretStore>(data + QStringLiteral("/credentials.sealed"),
                                                   config + QStringLiteral("/credentials.key"));
}

#endif
