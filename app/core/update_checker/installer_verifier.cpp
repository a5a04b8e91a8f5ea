/*
 * Gives the caller a signature check suited to the platform it was built for. On Windows the check
 * asks WinVerifyTrust about the file; elsewhere it reports that it cannot tell, without looking at
 * the file.
 */
#include "core/update_checker/installer_verifier.h"

#ifdef _WIN32
#include <QDir>

#include <string>

#include <windows.h>

#include <softpub.h>
#include <wintrust.h>
#endif

namespace {

#ifdef _WIN32

// Authenticode through WinVerifyTrust, with the whole chain checked for
// revocation and no user interface.
class AuthenticodeVerifier final : public InstallerVerifier {
public:
    InstallerVerdict verify(const QString &path) const override
    {
        // `file` has to outlive both WinVerifyTrust calls, because fileInfo keeps only a pointer
        // into its buffer.
        const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
        WINTRUST_FILE_INFO fileInfo{};
        fileInfo.cbStruct = sizeof(fileInfo);
        fileInfo.pcwszFilePath = file.c_str();

        WINTRUST_DATA data{};
        data.cbStruct = sizeof(data);
        data.dwUIChoice = WTD_UI_NONE;
        data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
        data.dwUnionChoice = WTD_CHOICE_FILE;
        data.pFile = &fileInfo;
        data.dwStateAction = WTD_STATEACTION_VERIFY;
        data.dwProvFlags = WTD_SAFER_FLAG;

        GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
        const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
        // The verify call leaves state data allocated in `data`; a second call with the close
        // action releases it. The verdict rests on the status of the first call, and each status
        // other than success counts as Invalid.
        data.dwStateAction = WTD_STATEACTION_CLOSE;
        WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
        return status == ERROR_SUCCESS ? InstallerVerdict::Valid : InstallerVerdict::Invalid;
    }
};

#else

class UnavailableVerifier final : public InstallerVerifier {
public:
    InstallerVerdict verify(const QString &) const override { return InstallerVerdict::CannotVerify; }
};

#endif

}   // namespace

std::unique_ptr<InstallerVerifier> InstallerVerifier::platformVerifier()
{
#ifdef _WIN32
    return std::make_unique<AuthenticodeVerifier>();
#else
    return std::make_unique<UnavailableVerifier>();
#endif
}
