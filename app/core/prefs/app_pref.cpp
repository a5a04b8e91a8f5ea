/*
 * Keeps one preference store for the whole process and leads the static accessors to it. Plain
 * values go to the PrefStore, the password and the email code go there as salted hashes, and the
 * gateway credentials go to the SecretStore instead. init() has to open the store first. The
 * accessors of the key table's rows are generated by macros, the others are written out below, and
 * both kinds share the same typed helpers. The shared state has no lock, so calls belong on one
 * thread; only the hashing itself runs on the thread pool.
 */
#include "core/prefs/app_pref.h"

#include "core/prefs/password_hash.h"
#include "core/prefs/pref_keys.h"
#include "core/prefs/pref_store.h"
#include "core/prefs/secret_store.h"
#include "core/utils/app_clock.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDebug>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <array>
#include <stdexcept>

namespace {

struct PrefState {
    QString storeFile;   // empty: the default location
    // Null until init() has opened one.
    std::unique_ptr<PrefStore> store;
    // May be empty; a set-aside file is then only logged.
    AppPref::ProblemReporter reporter;
    // Made on first use by secretStore() unless one was set before.
    std::unique_ptr<SecretStore> secrets;
    quint64 hashRequests = 0;   // orders the salted-hash writes, which finish off-thread
    // Per key, the number of its newest hash request; an older request finds a different number
    // here and knows it is stale.
    std::array<quint64, kPrefKeyCount> latestHashRequest{};
};

// A function-local static is built on the first call, so the state is ready even for code that
// runs during static initialisation.
PrefState &state()
{
    static PrefState s;
    return s;
}

// The reference holds only until init() replaces the store, so it is fetched anew for each use and
// not kept across a wait.
PrefStore &store()
{
    PrefStore *open = state().store.get();
    if (!open)
        throw std::logic_error("AppPref used before AppPref::init()");
    return *open;
}

// A variable that is set but empty counts as not set.
QString defaultStoreFile()
{
    const QByteArray fromEnvironment = qgetenv("TABLORIX_PREFS_FILE");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

// A path from setStoreFile() wins over the environment variable, which wins over the app data
// folder. The path is worked out at each call, which is how init() notices a change.
QString resolvedStoreFile()
{
    return state().storeFile.isEmpty() ? defaultStoreFile() : state().storeFile;
}

// Tests the pointer itself, because store() would throw out of the quit signal if no store were
// open.
void saveOnQuit()
{
    if (state().store)
        state().store->saveNow();
}

template<PrefType T>
using ValueOf = typename PrefTypeOf<T>::Value;

// Null when the key is absent and also when the stored value has another type, so a Bool key that
// holds text reads as absent. The pointer leads into the store; callers copy the value at once.
template<PrefType T>
const ValueOf<T> *stored(PrefKeyId id)
{
    Q_ASSERT(prefKeyInfo(id).type == T);
    const PrefValue *value = store().find(id);
    return value ? std::get_if<ValueOf<T>>(value) : nullptr;
}

// The table's default of a key that has one.
template<PrefType T>
ValueOf<T> fallbackOf(PrefKeyId id)
{
    const PrefDefault &fallback = prefKeyInfo(id).fallback;
    Q_ASSERT(fallback.present && fallback.type == T);
    if constexpr (T == PrefType::Text) {
        // The literal lives as long as the program, so the text is not copied.
        return fallback.text.empty() ? QString()
                                     : QString::fromRawData(reinterpret_cast<const QChar *>(fallback.text.data()),
                                                            qsizetype(fallback.text.size()));
    } else if constexpr (T == PrefType::Bool) {
        return fallback.flag;
    } else if constexpr (T == PrefType::Int) {
        return fallback.integer;
    } else if constexpr (T == PrefType::Double) {
        return fallback.real;
    } else {
        // A list key starts out empty; nothing in its table row is read for this.
        return QStringList();
    }
}

// For keys with a default in the table. A key without one needs optionalOf(), since fallbackOf()
// asserts that the default is present.
template<PrefType T>
ValueOf<T> valueOf(PrefKeyId id)
{
    const ValueOf<T> *value = stored<T>(id);
    return value ? *value : fallbackOf<T>(id);
}

template<PrefType T>
std::optional<ValueOf<T>> optionalOf(PrefKeyId id)
{
    const ValueOf<T> *value = stored<T>(id);
    return value ? std::optional<ValueOf<T>>(*value) : std::nullopt;
}

// A plain function and not a coroutine, so a call before init() throws straight at the caller and
// not into the returned task.
template<PrefType T>
QCoro::Task<bool> putValue(PrefKeyId id, typename PrefTypeOf<T>::Param value)
{
    Q_ASSERT(prefKeyInfo(id).storage == PrefStorage::File);
    if constexpr (T == PrefType::List) {
        // A deep copy, so that the caller's later changes cannot reach the store.
        QStringList copy;
        copy.reserve(value.size());
        for (const QString &item : value)
            copy.append(item);
        return store().put(id, PrefValue(std::in_place_type<QStringList>, std::move(copy)));
    } else {
        // Naming the alternative outright keeps the variant from choosing one by conversion.
        return store().put(id, PrefValue(std::in_place_type<ValueOf<T>>, value));
    }
}

// Hashing takes a noticeable moment, so it runs off the event loop; of two
// quick calls for one key the later wins.
QCoro::Task<bool> putHashed(PrefKeyId id, quint64 request, QString value)
{
    // The lambda owns a copy of the text, as it runs on a pool thread. The parameters are taken by
    // value for a like reason: the coroutine outlives the call that started it.
    auto future = QtConcurrent::run([value] { return PasswordHash::make(value); });
    const QString hashed = co_await future;
    // Other code may have run during the wait, so the store is looked up afresh. With none open
    // the answer is false, not an exception.
    if (!state().store)
        co_return false;
    // Two quick calls for one key get, say, numbers 1 and 2, and the slot holds 2. Whichever hash
    // is done first, request 1 differs from 2 and writes nothing, while request 2 matches and is
    // stored. The stale call answers with the result of a flush, which speaks for the writes made
    // so far and not for its own value.
    if (request != state().latestHashRequest[static_cast<std::size_t>(id)]) {
        auto flushing = state().store->flush();
        co_return co_await std::move(flushing);
    }
    // Nothing has been written at this point, so a failure leaves the hash stored earlier in
    // force.
    if (hashed.isEmpty()) {
        qWarning() << "preferences: no salted hash could be made";
        co_return false;
    }
    auto saving = store().put(id, PrefValue(std::in_place_type<QString>, hashed));
    co_return co_await std::move(saving);
}

QCoro::Task<bool> startHashed(PrefKeyId id, const QString &value)
{
    Q_ASSERT(prefKeyInfo(id).storage == PrefStorage::Hashed);
    store();   // a call before init fails here, not inside the coroutine
    // The number is taken during the call itself, so the order of the calls decides and not the
    // order in which the hashes finish. One counter serves every key; numbers need only grow, not
    // be consecutive per key. The stored hash stays the old one until the new one is ready.
    const quint64 request = ++state().hashRequests;
    state().latestHashRequest[static_cast<std::size_t>(id)] = request;
    return putHashed(id, request, value);
}

// An empty `stored` means no hash was saved, and no typed value matches that, not even an empty
// one. Both texts are copied because the check runs on a pool thread.
QCoro::Task<bool> verifyHashed(QString stored, QString value)
{
    if (stored.isEmpty())
        co_return false;
    auto future = QtConcurrent::run([stored, value] { return PasswordHash::verify(value, stored); });
    co_return co_await future;
}

// Wraps a result that is already known, so that a setter doing its work at once can return a task
// like the others.
QCoro::Task<bool> settled(bool result)
{
    co_return result;
}

QCoro::Task<bool> writeSecret(PrefKeyId id, const QString &value)
{
    Q_ASSERT(prefKeyInfo(id).storage == PrefStorage::Secret);
    // Called only for its check: the credential does not go into this store, but a call before
    // init() fails as it does for other setters.
    store();
    const QString name(prefKeyInfo(id).key);
    // The write is done before this function returns. On failure the log gets the key's name,
    // never the value.
    const bool ok = AppPref::secretStore().write(name, value);
    if (!ok)
        qWarning().noquote() << "preferences: the credential" << name << "could not be stored";
    return settled(ok);
}

}   // namespace

// Has no point of suspension, so no other code of this thread can run between closing the old
// store and opening the new one.
QCoro::Task<> AppPref::init()
{
    PrefState &s = state();
    const QString path = resolvedStoreFile();
    // The same path keeps the open store as it is, with the values it holds in memory.
    if (s.store && s.store->path() == path)
        co_return;
    s.store.reset();   // a store at another path: saved and closed first

    auto opened = std::make_unique<PrefStore>(path);
    const PrefStore::OpenReport report = opened->open();
    // Handed over only once open() has returned, so accessors never see a store that is half open.
    s.store = std::move(opened);

    // Connected once per process. saveOnQuit() looks up the current store when it runs, so the one
    // connection also serves a store opened later at another path. Without an application object
    // no hook is made, and `hooked` stays false for a later init() to try again.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &saveOnQuit);
        }
    }

    if (report.setAside) {
        const QString message =
            QString::fromLatin1("Preference store unreadable: ") + report.problem + QString::fromLatin1(":::");
        qWarning().noquote() << message;
        // Called after the store is in place, so a reporter may itself use the accessors.
        if (s.reporter)
            s.reporter(message, QString::fromLatin1("AppPref init"));
    }
}

bool AppPref::isOpen()
{
    return state().store != nullptr;
}

// Only noted here; an open store stays in use until init() runs again. An empty path brings back
// the default location.
void AppPref::setStoreFile(const QString &path)
{
    state().storeFile = path;
}

// The path the next init() would open, which differs from the open store's after setStoreFile()
// was given a new one.
QString AppPref::storeFile()
{
    return resolvedStoreFile();
}

QCoro::Task<bool> AppPref::flush()
{
    return store().flush();
}

void AppPref::setProblemReporter(ProblemReporter reporter)
{
    state().reporter = std::move(reporter);
}

void AppPref::setSecretStore(std::unique_ptr<SecretStore> secrets)
{
    state().secrets = std::move(secrets);
}

// Setting a null store makes the next call create the platform's again. A reference returned
// earlier ends with the store that setSecretStore() replaces.
SecretStore &AppPref::secretStore()
{
    if (!state().secrets)
        state().secrets = SecretStore::createPlatformStore();
    return *state().secrets;
}

// The hash is read during the call, so a password change that completes while the check runs does
// not affect it.
QCoro::Task<bool> AppPref::verifyUserPassword(const QString &value)
{
    return verifyHashed(optionalOf<PrefType::Text>(PrefKeyId::userPassword).value_or(QString()), value);
}

QCoro::Task<bool> AppPref::verifyEmailOTP(const QString &value)
{
    return verifyHashed(optionalOf<PrefType::Text>(PrefKeyId::emailOTP).value_or(QString()), value);
}

QString AppPref::programVersion()
{
    return QStringLiteral("112.0.7");
}

// A stored but empty text counts as none. After an update the screens keep showing the earlier
// version until setWindowsVersion() writes the new one.
QString AppPref::shownVersion()
{
    const std::optional<QString> stored = getWindowsVersion();
    return stored && !stored->isEmpty() ? *stored : programVersion();
}

// The getters and setters of the key table's VALUE, OPT and WRITE rows.
#define TABLORIX_PREF_DEFINE_SETTER(id, type, setter)                                                                  \
    QCoro::Task<bool> AppPref::setter(PrefTypeOf<PrefType::type>::Param value)                                         \
    {                                                                                                                  \
        return putValue<PrefType::type>(PrefKeyId::id, value);                                                         \
    }
// A VALUE getter never shows whether the key was stored or the default was used.
#define TABLORIX_PREF_DEFINE_VALUE(id, key, type, fallback, getter, setter)                                            \
    PrefTypeOf<PrefType::type>::Value AppPref::getter()                                                                \
    {                                                                                                                  \
        return valueOf<PrefType::type>(PrefKeyId::id);                                                                 \
    }                                                                                                                  \
    TABLORIX_PREF_DEFINE_SETTER(id, type, setter)
// An OPT row has no default, so its getter passes absence on as nullopt.
#define TABLORIX_PREF_DEFINE_OPT(id, key, type, getter, setter)                                                        \
    std::optional<PrefTypeOf<PrefType::type>::Value> AppPref::getter()                                                 \
    {                                                                                                                  \
        return optionalOf<PrefType::type>(PrefKeyId::id);                                                              \
    }                                                                                                                  \
    TABLORIX_PREF_DEFINE_SETTER(id, type, setter)
#define TABLORIX_PREF_DEFINE_WRITE(id, key, type, setter) TABLORIX_PREF_DEFINE_SETTER(id, type, setter)
// OWN rows expand to nothing; their accessors are declared and defined by hand, and a new row of
// this kind needs both.
#define TABLORIX_PREF_DEFINE_OWN(...)
// The header expands the same table for the declarations, so a new VALUE, OPT or WRITE row needs
// no further code in either place.
TABLORIX_PREF_KEYS(TABLORIX_PREF_DEFINE_VALUE, TABLORIX_PREF_DEFINE_OPT, TABLORIX_PREF_DEFINE_WRITE,
                   TABLORIX_PREF_DEFINE_OWN)
#undef TABLORIX_PREF_DEFINE_SETTER
#undef TABLORIX_PREF_DEFINE_VALUE
#undef TABLORIX_PREF_DEFINE_OPT
#undef TABLORIX_PREF_DEFINE_WRITE
#undef TABLORIX_PREF_DEFINE_OWN

QCoro::Task<bool> AppPref::setIsRestaurantLogin()
{
    return putValue<PrefType::Bool>(PrefKeyId::isRestaurantLogin, true);
}

QCoro::Task<bool> AppPref::setIsSetupDone()
{
    return putValue<PrefType::Bool>(PrefKeyId::isSetupDone, false);
}

bool AppPref::getIsOnboardingCompleted()
{
    return valueOf<PrefType::Bool>(PrefKeyId::isOnboardingCompleted);
}

QCoro::Task<bool> AppPref::setIsOnboardingCompleted()
{
    return putValue<PrefType::Bool>(PrefKeyId::isOnboardingCompleted, true);
}

QCoro::Task<bool> AppPref::setUserPassword(const QString &value)
{
    return startHashed(PrefKeyId::userPassword, value);
}

QCoro::Task<bool> AppPref::setEmailOTP(const QString &value)
{
    return startHashed(PrefKeyId::emailOTP, value);
}

qint64 AppPref::getShopTimezoneOffsetMinutes()
{
    // Testing the pointer and not the number keeps a stored 0, which is UTC itself, apart from no
    // stored offset. The fallback is not saved, so it follows the clock: at UTC+5:30 it is 19800 /
    // 60 = 330, at UTC-3:30 it is -12600 / 60 = -210.
    if (const qint64 *offset = stored<PrefType::Int>(PrefKeyId::shopTimezoneOffsetMinutes))
        return *offset;
    // The offset of the program's clock, which business times are read from.
    // Seconds divide into whole minutes the same way microseconds do, truncated toward zero.
    return appclock::now().offsetFromUtc() / 60;
}

QCoro::Task<bool> AppPref::setShopTimezoneOffsetMinutes(qint64 value)
{
    return putValue<PrefType::Int>(PrefKeyId::shopTimezoneOffsetMinutes, value);
}

QCoro::Task<bool> AppPref::setPesapalConsumerKey(const QString &value)
{
    return writeSecret(PrefKeyId::pesapalConsumerKey, value);
}

QCoro::Task<bool> AppPref::setPesapalConsumerSecret(const QString &value)
{
    return writeSecret(PrefKeyId::pesapalConsumerSecret, value);
}

// The key reads as never set afterwards, which is not the same as storing an empty text.
QCoro::Task<bool> AppPref::removeSecondaryPrintScript()
{
    return store().remove(PrefKeyId::secondaryPrintScript);
}

std::optional<QString> AppPref::getSavedLanguageCode()
{
    return optionalOf<PrefType::Text>(PrefKeyId::appLanguageCode);
}

std::optional<QString> AppPref::getWindowsVersion()
{
    return optionalOf<PrefType::Text>(PrefKeyId::windowsVersion);
}

QCoro::Task<bool> AppPref::setWindowsVersion()
{
    return putValue<PrefType::Text>(PrefKeyId::windowsVersion, programVersion());
}

std::optional<QString> AppPref::getSoftwareUpdate()
{
    return optionalOf<PrefType::Text>(PrefKeyId::softwareUpdate);
}

// The key holds Text, so the mark is the word and not a Bool; removeUpdate() takes it back by
// removing the key.
QCoro::Task<bool> AppPref::setSoftwareUpdate()
{
    return putValue<PrefType::Text>(PrefKeyId::softwareUpdate, QStringLiteral("true"));
}

// Completes when the removal has been dealt with, but drops its result, so callers do not learn
// whether it was saved.
QCoro::Task<> AppPref::removeUpdate()
{
    auto removing = store().remove(PrefKeyId::softwareUpdate);
    co_await std::move(removing);
}

// Goes through valueOf(), so the key's table row has to carry a Bool default; in a debug build a
// row without one trips the assertion in fallbackOf().
bool AppPref::getIsWindowsUpdateDialog()
{
    return valueOf<PrefType::Bool>(PrefKeyId::isWindowsUpdateDialog);
}

QCoro::Task<bool> AppPref::setIsWindowsUpdateDialog()
{
    return putValue<PrefType::Bool>(PrefKeyId::isWindowsUpdateDialog, true);
}
