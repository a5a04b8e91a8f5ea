/*
 * Checks how secrets rest on disk: the password and one-time code as salted PBKDF2 hashes in the
 * preference file, the two consumer credentials in a sealed file whose key is kept in another
 * directory. The tests on AppPref share its static state and the files under HOME, so init() puts
 * the same four secrets back before each test function. The remaining tests call PasswordHash
 * directly, or a SealedFileSecretStore with files in a temporary directory. Setters, verifiers and
 * flush() are asynchronous, and QCoro::waitFor() runs each to its end before its result is
 * checked.
 */
#include "core/prefs/app_pref.h"
#include "core/prefs/password_hash.h"
#include "core/prefs/secret_store.h"

#include <QCoro/QCoroTask>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

const QString kPassword = QStringLiteral("pw");
const QString kOtp = QStringLiteral("493817");
const QString kConsumerKey = QStringLiteral("qk7VfT2mZpL9wXe4");
const QString kConsumerSecret = QStringLiteral("Rr5aN7kK5oZ6kY7y");

// A file that cannot be opened reads as empty, so the prefix and size checks made on the result
// fail for it.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}   // namespace

// Qt Test runs each private slot as a test, apart from initTestCase(), init() and the slot ending
// in _data, which supplies rows to its namesake.
class TestPrefSecrets : public QObject {
    Q_OBJECT

private slots:
    // The check on HOME comes first because everything after it overwrites stored preferences; a
    // failure here stops the run before a user's own files are touched.
    void initTestCase()
    {
        // The real platform storage, inside the test's private HOME.
        QVERIFY(QDir::homePath().contains(QStringLiteral("test_sandbox")));
        QCoro::waitFor(AppPref::init());
    }

    // Every test starts from the same secrets, stored as a login stores them.
    void init()
    {
        QVERIFY(QCoro::waitFor(AppPref::setUserPassword(kPassword)));
        QVERIFY(QCoro::waitFor(AppPref::setEmailOTP(kOtp)));
        QVERIFY(QCoro::waitFor(AppPref::setPesapalConsumerKey(kConsumerKey)));
        QVERIFY(QCoro::waitFor(AppPref::setPesapalConsumerSecret(kConsumerSecret)));
        // The tests read the files directly, so the values must have reached the disk before a
        // test starts.
        QVERIFY(QCoro::waitFor(AppPref::flush()));
    }

    void nothingWrittenHoldsTheClearValues()
    {

        int files = 0;
        // QDir::Hidden matters because platform storage often lies in dot directories, such as
        // .config on Linux.
        QDirIterator it(QDir::homePath(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QByteArray bytes = readAll(path);
            ++files;
            for (const QString &secret : {kOtp, kConsumerKey, kConsumerSecret}) {
                QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(path));
                // The same text may also be stored as UTF-16, QString's own form, where each code
                // unit takes two bytes: the six-digit code is searched for as 12 bytes.
                QVERIFY2(!bytes.contains(QByteArray(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2)),
                         qPrintable(path));
            }
            // "pw" is too short to search for as such; the hash stands under its key.
            QVERIFY2(!bytes.contains(R"("userPassword": "pw")"), qPrintable(path));
        }
        QVERIFY(files >= 3);   // the store, the sealed credentials and their key

        const QByteArray store = readAll(AppPref::storeFile());
        QVERIFY(store.contains(R"("userPassword": "pbkdf2-sha256$600000$)"));
        QVERIFY(store.contains(R"("emailOTP": "pbkdf2-sha256$600000$)"));
        // Not even the names of the credentials may show up in the preference file.
        QVERIFY(!store.contains("Pesapal"));
        const auto values = nlohmann::ordered_json::parse(store.toStdString());
        for (const auto &value : values)
            QVERIFY(value != kPassword.toStdString());
    }

    void hashesVerifyTheirValueOnly()
    {
        QVERIFY(QCoro::waitFor(AppPref::verifyUserPassword(kPassword)));
        for (const QString &wrong : {QStringLiteral("PW"), QStringLiteral("pw "), QString(), kOtp})
            QVERIFY2(!QCoro::waitFor(AppPref::verifyUserPassword(wrong)), qPrintable(wrong));
        QVERIFY(QCoro::waitFor(AppPref::verifyEmailOTP(kOtp)));
        QVERIFY(!QCoro::waitFor(AppPref::verifyEmailOTP(QStringLiteral("493818"))));
    }

    void laterPasswordWins()
    {
        // Both calls start before either is waited for, so the hashing of the two may overlap; the
        // value set last must win whichever finishes first.
        auto first = AppPref::setUserPassword(QStringLiteral("first"));
        auto second = AppPref::setUserPassword(QStringLiteral("second"));
        QCoro::waitFor(std::move(first));
        QVERIFY(QCoro::waitFor(std::move(second)));
        QVERIFY(QCoro::waitFor(AppPref::verifyUserPassword(QStringLiteral("second"))));
        QVERIFY(!QCoro::waitFor(AppPref::verifyUserPassword(QStringLiteral("first"))));
    }

    void credentialsAreSealedForTheUserOnly()
    {
        QCOMPARE(AppPref::secretStore().read(QStringLiteral("PesapalConsumerKey")),
                 std::optional<QString>(kConsumerKey));
        QCOMPARE(AppPref::secretStore().read(QStringLiteral("PesapalConsumerSecret")),
                 std::optional<QString>(kConsumerSecret));
        const QString sealed =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/credentials.sealed");
        const QString key =
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/credentials.key");
        for (const QString &path : {sealed, key}) {
            QVERIFY2(QFile::exists(path), qPrintable(path));
            // On Unix Qt reports the current user's rights as the User flags besides the Owner
            // ones. With those masked out, exactly owner read and write must remain, which is mode
            // 0600.
            QCOMPARE(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        QVERIFY(readAll(sealed).startsWith("TXS1"));
        QCOMPARE(readAll(key).size(), 32);
    }

    // RFC 7914, section 11: PBKDF2-HMAC-SHA256 of "passwd" with salt "salt", 1 iteration.
    void verifiesAHandWrittenHash_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("matches");
        // The fields between the dollar signs are scheme, iterations, salt and hash, the last two
        // in Base64: c2FsdA== is "salt", and the hash decodes to 64 bytes.
        const QString rfc =
            QStringLiteral("pbkdf2-sha256$1$c2FsdA==$VawEblbjCJ/"
                           "sFpHCJUS2BflBhSFt3gRl5oudV8INrLxJypzM8Xm2RZkWZLOdd+8xfHG4RbHjC9UJESBB06GXgw==");
        QTest::newRow("right value") << rfc << QStringLiteral("passwd") << true;
        QTest::newRow("wrong value") << rfc << QStringLiteral("passwD") << false;
        QTest::newRow("other scheme") << QString(rfc).replace(QStringLiteral("sha256"), QStringLiteral("sha1"))
                                      << QStringLiteral("passwd") << false;
        QTest::newRow("no iterations") << QStringLiteral("pbkdf2-sha256$0$c2FsdA==$VawE") << QStringLiteral("passwd")
                                       << false;
        // Two billion still fits a 32-bit int, so number parsing alone does not turn it away; the
        // count itself has to be refused.
        QTest::newRow("absurd iterations")
            << QStringLiteral("pbkdf2-sha256$2000000000$c2FsdA==$VawE") << QStringLiteral("passwd") << false;
        QTest::newRow("truncated") << QStringLiteral("pbkdf2-sha256$1$c2FsdA==") << QStringLiteral("passwd") << false;
        // An empty stored hash matches nothing, not even an empty value.
        QTest::newRow("empty") << QString() << QString() << false;
    }

    void verifiesAHandWrittenHash()
    {
        QFETCH(QString, stored);
        QFETCH(QString, value);
        QFETCH(bool, matches);
        QCOMPARE(PasswordHash::verify(value, stored), matches);
    }

    void everyHashHasItsOwnSalt()
    {
        // verify() is given no salt or count, so both must come from the stored text. The low
        // count keeps the test quick.
        const QString a = PasswordHash::make(kPassword, 1000);
        const QString b = PasswordHash::make(kPassword, 1000);
        QVERIFY(a != b);
        QVERIFY(PasswordHash::verify(kPassword, a));
        QVERIFY(PasswordHash::verify(kPassword, b));
    }

    void damagedSealedFileReadsAsAbsentAndIsSetAside()
    {
        QTemporaryDir dir;
        const QString sealed = dir.filePath(QStringLiteral("data/secrets.sealed"));
        const QString key = dir.filePath(QStringLiteral("config/secrets.key"));
        // Neither data nor config exists yet, so the first write has to create both directories
        // and the key.
        SealedFileSecretStore store(sealed, key);
        QVERIFY(store.write(QStringLiteral("a"), QStringLiteral("one")));
        QVERIFY(store.write(QStringLiteral("b"), QStringLiteral("two")));
        QCOMPARE(store.read(QStringLiteral("a")), std::optional<QString>(QStringLiteral("one")));
        QVERIFY(store.remove(QStringLiteral("a")));
        QCOMPARE(store.read(QStringLiteral("a")), std::nullopt);
        QCOMPARE(store.read(QStringLiteral("b")), std::optional<QString>(QStringLiteral("two")));

        // Flip one byte of the ciphertext: the tag no longer matches.
        QByteArray bytes = readAll(sealed);
        // Offset 20 lies past the four-byte TXS1 prefix, so the file still looks like a sealed
        // one.
        bytes[20] = char(bytes[20] ^ 0x01);
        {
            // The inner scope closes the file, which flushes the changed bytes before the store
            // reads them.
            QFile file(sealed);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        QCOMPARE(store.read(QStringLiteral("b")), std::nullopt);
        // A write after the damage starts a fresh file, and the unreadable one is kept under the
        // .broken name.
        QVERIFY(store.write(QStringLiteral("c"), QStringLiteral("three")));
        QVERIFY(QFile::exists(sealed + QStringLiteral(".broken")));
        QCOMPARE(store.read(QStringLiteral("c")), std::optional<QString>(QStringLiteral("three")));

        // Without its key the file opens for no one.
        QVERIFY(QFile::remove(key));
        // A new store object is used so that no key held in memory by the first can help.
        QCOMPARE(SealedFileSecretStore(sealed, key).read(QStringLiteral("c")), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestPrefSecrets)
#include "tst_pref_secrets.moc"
