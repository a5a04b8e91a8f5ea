/*
 * Makes and checks salted password hashes kept as four fields joined by "$". make() writes the
 * scheme, iterations, salt and hash; verify() takes the last three back from the text and derives
 * again with them. Both give their failure result when the crypto plug-in is not available.
 */
#include "core/prefs/password_hash.h"

#include "core/prefs/crypto_plugin.h"

#include <QByteArray>
#include <QStringList>

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kMaxIterations = 10000000;   // refuses texts that would stall the program

QString scheme()
{
    return QStringLiteral("pbkdf2-sha256");
}

}   // namespace

QString PasswordHash::make(const QString &value, int iterations)
{
    // An iteration count passed here must lie in 1 to kMaxIterations, or verify() will refuse the
    // text made.
    const CryptoPlugin *crypto = cryptoPlugin().get();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (!crypto || !crypto->randomBytes(salt.data(), kSaltBytes))
        return {};
    const QByteArray hash = crypto->pbkdf2Sha256(value.toUtf8(), salt, iterations, kHashBytes);
    if (hash.isEmpty())
        return {};
    return QStringList{scheme(), QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(QLatin1Char('$'));
}

bool PasswordHash::verify(const QString &value, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != scheme())
        return false;
    bool numeric = false;
    const int iterations = parts[1].toInt(&numeric);
    if (!numeric || iterations < 1 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.isEmpty())
        return false;
    const CryptoPlugin *crypto = cryptoPlugin().get();
    if (!crypto)
        return false;
    // Derives as many bytes as the stored hash has. The sizes are compared first because a failed
    // derivation gives an empty array, and the comparison reads the same count from both sides.
    const QByteArray actual = crypto->pbkdf2Sha256(value.toUtf8(), salt, iterations, int(expected.size()));
    return actual.size() == expected.size()
           && crypto->equalInConstantTime(actual.constData(), expected.constData(), std::size_t(actual.size()));
}
