#pragma once

#include "core/plugins/plugin_loader.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>

// OpenSSL lives in a plug-in of its own (crypto.so beside app.so), loaded by
// the first password hash or sealed credential: the library costs the start
// a few milliseconds and the first screen needs neither. Both sides see only
// these plain functions.

// A plug-in built against another form of this header is refused.
inline constexpr int kCryptoPluginAbiVersion = 1;

struct CryptoPlugin {
    int abiVersion;
    // `count` bytes from the system's random generator; false when none could be drawn.
    bool (*randomBytes)(char *out, int count);
    // AES-256-GCM of `plain` under a 32-byte key and a 12-byte nonce, `aad`
    // authenticated with it: the ciphertext followed by the 16-byte tag.
    std::optional<QByteArray> (*sealAesGcm)(const QByteArray &key, const QByteArray &nonce, const QByteArray &aad,
                                            const QByteArray &plain);
    // The reverse; nullopt when the tag does not match.
    std::optional<QByteArray> (*openAesGcm)(const QByteArray &key, const QByteArray &nonce, const QByteArray &aad,
                                            const QByteArray &cipherAndTag);
    // PBKDF2-HMAC-SHA256; empty on failure.
    QByteArray (*pbkdf2Sha256)(const QByteArray &secret, const QByteArray &salt, int iterations, int length);
    bool (*equalInConstantTime)(const char *a, const char *b, std::size_t size);
};

// crypto.so in the plug-in folder, loaded by the first get(); nullptr and
// error() when it is missing or does not match (logged once).
plugins::Slot<CryptoPlugin> &cryptoPlugin();
