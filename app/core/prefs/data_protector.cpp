/*
 * Turns a secret into a storable sealed form and back, in one of two ways chosen at compile time.
 * On Windows the sealed form is an encrypted blob that holds the secret. Elsewhere the secret goes
 * into a SecretStore and the sealed form is only a prefix and a random entry name, so unprotect()
 * and discard() both find the entry through entryName().
 */
#include "core/prefs/data_protector.h"

#include <QUuid>

#ifdef _WIN32
#include <windows.h>
#include <dpapi.h>
#ifdef _MSC_VER
#pragma comment(lib, "crypt32.lib")
#endif

namespace {

class DpapiDataProtector final : public DataProtector {
public:
    std::optional<QByteArray> protect(const QString &secret) override
    {
        QByteArray plain = secret.toUtf8();
        DATA_BLOB in{DWORD(plain.size()), reinterpret_cast<BYTE *>(plain.data())};
        DATA_BLOB out{};
        const BOOL ok = CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
        // Wiped before the result is looked at, so that a failed call clears the plain text too.
        SecureZeroMemory(plain.data(), size_t(plain.size()));
        if (!ok)
            return std::nullopt;
        QByteArray sealed(reinterpret_cast<const char *>(out.pbData), int(out.cbData));
        // The system allocated this buffer; the bytes were copied into the array above, so it can
        // go.
        LocalFree(out.pbData);
        return sealed;
    }

    std::optional<QString> unprotect(const QByteArray &sealed) override
    {
        QByteArray copy = sealed;
        DATA_BLOB in{DWORD(copy.size()), reinterpret_cast<BYTE *>(copy.data())};
        DATA_BLOB out{};
        if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
            return std::nullopt;
        const QString secret = QString::fromUtf8(reinterpret_cast<const char *>(out.pbData), int(out.cbData));
        SecureZeroMemory(out.pbData, out.cbData);
        LocalFree(out.pbData);
        return secret;
    }

    // The blob holds the secret itself; dropping the blob is enough.
    void discard(const QByteArray &) override {}
};

}   // namespace

std::unique_ptr<DataProtector> DataProtector::createPlatformProtector()
{
    return std::make_unique<DpapiDataProtector>();
}

#else

namespace {

constexpr char kPrefix[] = "TXR1:";

// "TXR1:abc" gives "protected/abc"; a bare "TXR1:" or another prefix gives no value, so the store
// is not asked at all.
std::optional<QString> entryName(const QByteArray &sealed)
{
    if (!sealed.startsWith(kPrefix) || sealed.size() <= qsizetype(sizeof(kPrefix) - 1))
        return std::nullopt;
    return QStringLiteral("protected/") + QString::fromLatin1(sealed.mid(sizeof(kPrefix) - 1));
}

}   // namespace

SecretStoreDataProtector::SecretStoreDataProtector(std::unique_ptr<SecretStore> store) : m_store(std::move(store)) {}

std::optional<QByteArray> SecretStoreDataProtector::protect(const QString &secret)
{
    const QByteArray id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    const QByteArray sealed = QByteArray(kPrefix) + id;
    // The name is there to dereference because the prefix and a non-empty id were just joined. The
    // sealed form is handed out only after the write succeeded.
    if (!m_store->write(*entryName(sealed), secret))
        return std::nullopt;
    return sealed;
}

std::optional<QString> SecretStoreDataProtector::unprotect(const QByteArray &sealed)
{
    const std::optional<QString> name = entryName(sealed);
    if (!name)
        return std::nullopt;
    return m_store->read(*name);
}

void SecretStoreDataProtector::discard(const QByteArray &sealed)
{
    if (const std::optional<QString> name = entryName(sealed))
        m_store->remove(*name);
}

std::unique_ptr<DataProtector> DataProtector::createPlatformProtector()
{
    return std::make_unique<SecretStoreDataProtector>(SecretStore::createPlatformStore());
}

#endif
