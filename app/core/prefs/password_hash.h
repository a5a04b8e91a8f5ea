#pragma once

#include <QString>

// Salted password hashes in one self-describing text:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
// PBKDF2-HMAC-SHA256 with a fresh 16-byte random salt; verification reads the
// parameters from the text, so stored hashes survive a change of the defaults.
class PasswordHash {
public:
    static constexpr int defaultIterations = 600000;

    // Empty text when no random salt could be drawn.
    static QString make(const QString &value, int iterations = defaultIterations);
    // False for a malformed text; compares in constant time.
    static bool verify(const QString &value, const QString &stored);
};
