/*
 * Implements the crypto plug-in's function table with OpenSSL. The exported function at the end
 * hands out one static table whose entries point at the functions above it. Sealing puts the
 * 16-byte tag behind the ciphertext, and opening splits it off again and returns plain text only
 * after the tag has matched. Each failure is reported through the return value.
 */
#include "core/prefs/crypto_plugin.h"

#include <QtGlobal>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char *bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}
// data() detaches a shared array first, so writing through this pointer leaves other copies alone.
unsigned char *bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

bool randomBytes(char *out, int count)
{
    return RAND_bytes(reinterpret_cast<unsigned char *>(out), count) == 1;
}

std::optional<QByteArray> sealAesGcm(const QByteArray &key, const QByteArray &nonce, const QByteArray &aad,
                                     const QByteArray &plain)
{
    if (key.size() != kKeyBytes || nonce.size() != kNonceBytes)
        return std::nullopt;
    // Freed by the unique_ptr on each early return below.
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray cipher(plain.size() + kTagBytes, Qt::Uninitialized);
    QByteArray tag(kTagBytes, Qt::Uninitialized);
    int len = 0;
    // The order matters: key and nonce first, then `aad` with a null output, which marks it as
    // authenticated only, then the text to encrypt.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) != 1
        || EVP_EncryptUpdate(ctx.get(), bytes(cipher), &len, bytes(plain), int(plain.size())) != 1)
        return std::nullopt;
    int total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), bytes(cipher) + total, &len) != 1)
        return std::nullopt;
    total += len;
    // The tag exists only after the final step. For 5 plain bytes, `total` is 5 and the result is
    // 21 bytes long.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) != 1)
        return std::nullopt;
    cipher.truncate(total);
    return cipher + tag;
}

std::optional<QByteArray> openAesGcm(const QByteArray &key, const QByteArray &nonce, const QByteArray &aad,
                                     const QByteArray &cipherAndTag)
{
    // An empty plain text still seals to 16 bytes, so anything shorter cannot hold a tag.
    if (key.size() != kKeyBytes || nonce.size() != kNonceBytes || cipherAndTag.size() < kTagBytes)
        return std::nullopt;
    const QByteArray cipher = cipherAndTag.left(cipherAndTag.size() - kTagBytes);
    QByteArray tag = cipherAndTag.right(kTagBytes);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray plain(cipher.size() + kTagBytes, Qt::Uninitialized);
    int len = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(aad), int(aad.size())) != 1
        || EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(cipher), int(cipher.size())) != 1)
        return std::nullopt;
    int total = len;
    // The expected tag must be set before the final step, which compares it. Until that succeeds
    // `plain` holds unverified bytes, so a failure returns without them.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + total, &len) != 1)
        return std::nullopt;
    total += len;
    plain.truncate(total);
    return plain;
}

QByteArray pbkdf2Sha256(const QByteArray &secret, const QByteArray &salt, int iterations, int length)
{
    QByteArray out(length, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), bytes(salt), int(salt.size()), iterations,
                                     EVP_sha256(), length, bytes(out));
    return ok == 1 ? out : QByteArray();
}

bool equalInConstantTime(const char *a, const char *b, std::size_t size)
{
    return CRYPTO_memcmp(a, b, size) == 0;
}

}   // namespace

// Unmangled, because the loader looks this function up by its name as text.
extern "C" Q_DECL_EXPORT const CryptoPlugin *tablorix_crypto_plugin()
{
    // Filled by position: the order must follow the members of CryptoPlugin.
    static const CryptoPlugin plugin{kCryptoPluginAbiVersion, &randomBytes,        &sealAesGcm, &openAesGcm,
                                     &pbkdf2Sha256,           &equalInConstantTime};
    return &plugin;
}
