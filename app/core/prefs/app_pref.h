#pragma once

#include "core/prefs/pref_keys.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class SecretStore;

// The process-wide store of small settings and sign-in state.
//
// Getters read an in-memory copy and never touch the disk; an absent key
// gives its default from the key table (pref_keys.h), or no value where the
// getter returns an optional. Setters change the copy at once (a getter right
// after sees the new value) and return a task that completes with whether the
// value reached the store file; callers may ignore it. Writes made in one
// pass of the event loop are saved together, atomically.
//
// init() must complete before any accessor is used; an accessor called
// earlier throws std::logic_error.
class AppPref {
public:
    // Opens the store (the file under the user's app data folder, or the one
    // given by setStoreFile() or the TABLORIX_PREFS_FILE environment
    // variable). A file that cannot be read is set aside beside itself,
    // reported, and the store starts on defaults. Calling it again keeps the
    // store that is open.
    static QCoro::Task<> init();
    static bool isOpen();

    // Where the store lives; takes effect at the next init(). While a store
    // at another path is open it is saved and closed first (for tests and
    // tools; the program keeps the default).
    static void setStoreFile(const QString &path);
    static QString storeFile();
    // Waits until every write made so far has been saved; true when they all were.
    static QCoro::Task<bool> flush();

    // Where a set-aside store file is reported (message, tag). Start-up
    // points it at the error report; until then it goes to the debug log.
    using ProblemReporter = std::function<void(const QString &message, const QString &tag)>;
    static void setProblemReporter(ProblemReporter reporter);

    // The protected storage of the payment-gateway credentials. By default
    // the platform's; tests install a fake.
    static void setSecretStore(std::unique_ptr<SecretStore> store);
    static SecretStore &secretStore();

    // Checks a typed value against the salted hashes kept by
    // setUserPassword() and setEmailOTP(); false when none is stored.
    static QCoro::Task<bool> verifyUserPassword(const QString &value);
    static QCoro::Task<bool> verifyEmailOTP(const QString &value);

    // The program's version text written by setWindowsVersion().
    static QString programVersion();
    // The version the screens show: the one stored at start, else (before it
    // is stored) the program's own.
    static QString shownVersion();

    // The accessors of the key table (pref_keys.h): for a VALUE row
    // `Value getter()` and `QCoro::Task<bool> setter(Value)`, for an OPT row
    // `std::optional<Value> getter()` and the setter, for a WRITE row the
    // setter alone.
#define TABLORIX_PREF_DECLARE_VALUE(id, key, type, fallback, getter, setter)                                           \
    static PrefTypeOf<PrefType::type>::Value getter();                                                                 \
    static QCoro::Task<bool> setter(PrefTypeOf<PrefType::type>::Param value);
#define TABLORIX_PREF_DECLARE_OPT(id, key, type, getter, setter)                                                       \
    static std::optional<PrefTypeOf<PrefType::type>::Value> getter();                                                  \
    static QCoro::Task<bool> setter(PrefTypeOf<PrefType::type>::Param value);
#define TABLORIX_PREF_DECLARE_WRITE(id, key, type, setter)                                                             \
    static QCoro::Task<bool> setter(PrefTypeOf<PrefType::type>::Param value);
#define TABLORIX_PREF_DECLARE_OWN(...)
    TABLORIX_PREF_KEYS(TABLORIX_PREF_DECLARE_VALUE, TABLORIX_PREF_DECLARE_OPT, TABLORIX_PREF_DECLARE_WRITE,
                       TABLORIX_PREF_DECLARE_OWN)
#undef TABLORIX_PREF_DECLARE_VALUE
#undef TABLORIX_PREF_DECLARE_OPT
#undef TABLORIX_PREF_DECLARE_WRITE
#undef TABLORIX_PREF_DECLARE_OWN

    // The hand-written accessors of the OWN rows, and the extra ones of a few others.
    static QCoro::Task<bool> setIsRestaurantLogin();   // writes true
    static QCoro::Task<bool> setIsSetupDone();         // writes false
    static bool getIsOnboardingCompleted();
    static QCoro::Task<bool> setIsOnboardingCompleted();   // writes true
    // Keep only a salted hash; see verifyUserPassword() / verifyEmailOTP().
    static QCoro::Task<bool> setUserPassword(const QString &value);
    static QCoro::Task<bool> setEmailOTP(const QString &value);
    // The stored offset; without one, the local UTC offset of the program's
    // clock (appclock::now()) in whole minutes (truncated toward zero).
    static qint64 getShopTimezoneOffsetMinutes();
    static QCoro::Task<bool> setShopTimezoneOffsetMinutes(qint64 value);
    // Kept in the protected credential storage, never in the store file.
    static QCoro::Task<bool> setPesapalConsumerKey(const QString &value);
    static QCoro::Task<bool> setPesapalConsumerSecret(const QString &value);
    static QCoro::Task<bool> removeSecondaryPrintScript();
    // The language the user chose, if one was ever saved ("en" included).
    static std::optional<QString> getSavedLanguageCode();
    static std::optional<QString> getWindowsVersion();
    static QCoro::Task<bool> setWindowsVersion();   // writes programVersion()
    static std::optional<QString> getSoftwareUpdate();
    static QCoro::Task<bool> setSoftwareUpdate();   // writes "true"
    static QCoro::Task<> removeUpdate();
    static bool getIsWindowsUpdateDialog();
    static QCoro::Task<bool> setIsWindowsUpdateDialog();   // writes true
};
