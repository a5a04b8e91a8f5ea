#pragma once

#include <QString>

#include <memory>

// What a signature check says of a downloaded installer.
enum class InstallerVerdict {
    Valid,          // signed, and the signature checks out
    Invalid,        // unsigned, tampered with, or signed by an untrusted chain
    CannotVerify,   // this platform has no way to check it
};

// Checks the signature of a downloaded installer before the user is offered
// to open it. Windows checks Authenticode; elsewhere nothing can be checked.
class InstallerVerifier {
public:
    virtual ~InstallerVerifier() = default;
    virtual InstallerVerdict verify(const QString &path) const = 0;

    // The check of this platform.
    static std::unique_ptr<InstallerVerifier> platformVerifier();
};
