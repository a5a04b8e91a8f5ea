// Users and remembered logins: stored bytes, the users reply's rules, and
// that no password given by the server or typed by a user is kept in clear.

#include "local_database_source/models/shop/user_models.h"

#include "core/local_db/local_store.h"

#include "core/local_db/codec.h"
#include "local_database_source/record_bytes.h"
#include "core/utils/text_form.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace shop;
using jsonutil::Json;

using recordbytes::decode;
using recordbytes::encode;
using recordbytes::hex;

namespace {

// A reversible stand-in for the platform's sealing, remembering what was let go.
class FakeDataProtector final : public DataProtector {
public:
    // The running count goes into the prefix, so sealing the same secret twice gives two different
    // values and discarded can tell them apart. As a first call, "n" (0x6e) becomes 0x34 under the
    // XOR, which gives "fake:1:NA==".
    std::optional<QByteArray> protect(const QString &secret) override
    {
        QByteArray sealed = secret.toUtf8();
        for (char &c : sealed)
            c = char(c ^ 0x5a);
        return QByteArray("fake:") + QByteArray::number(++m_count) + ":" + sealed.toBase64();
    }
    std::optional<QString> unprotect(const QByteArray &sealed) override
    {
        // A value already let go can no longer be opened, so code that discards a sealed password
        // and still uses it gets nullopt here.
        if (!sealed.startsWith("fake:") || discarded.contains(sealed))
            return std::nullopt;
        // Base64 text holds no colon, so the last colon is where the payload starts, however many
        // digits the count has.
        QByteArray plain = QByteArray::fromBase64(sealed.mid(sealed.lastIndexOf(':') + 1));
        for (char &c : plain)
            c = char(c ^ 0x5a);
        return QString::fromUtf8(plain);
    }
    void discard(const QByteArray &sealed) override { discarded.append(sealed); }

    // Public so that a test can check which sealed values were let go, and how many.
    QList<QByteArray> discarded;

private:
    int m_count = 0;
};

// A Qt message handler is a plain function without a context argument, so the lines it collects
// have to live at file scope.
QStringList g_logLines;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_logLines.append(message);
}

// Handed to fromJson as the current time. It is fixed so that a row expecting the fallback can
// compare exactly, and local so that the UTC check in createdDate covers it too.
const QDateTime kNow = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::LocalTime);

}   // namespace

class TstUserRecords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registerUserAdapters(m_adapters); }
    void goldenUser();
    void usersReply_data();
    void usersReply();
    void createdDate_data();
    void createdDate();
    void wrongKindsFail();
    void passwordsNeverInClear();
    void rememberedLogins();

private:
    // Filled once in initTestCase for the plain encode and decode checks. The tests that open a
    // store register the adapters in that store's own registry instead.
    localdb::AdapterRegistry m_adapters;
};

// The password is set directly rather than through fromJson, and the expected bytes hold it as it
// stands (index 3, 68 for "h"), so encoding does no hashing of its own. Numbers are little-endian
// doubles: 0000000000000040 is the id 2.
void TstUserRecords::goldenUser()
{
    OfflineUserModel user;
    user.id = 2;
    user.userName = QStringLiteral("a");
    user.password = QStringLiteral("h");
    user.userType = 2;
    user.status = 1;
    user.createdDate = QDateTime::fromMSecsSinceEpoch(1704164645006, Qt::UTC);
    // Tag 32 + 18, 12 fields; absent optionals as null.
    const QByteArray bytes = hex("32 0c 00 01 0000000000000040 01 04 01000000 61 02 00 03 04 01000000 68"
                                 " 04 04 00000000 05 04 00000000 06 01 0000000000000040 07 01 0000000000000000"
                                 " 08 01 000000000000f03f 09 00 0a 12 00e0880d82cc7842 01 0b 00");
    QCOMPARE(encode(m_adapters, user).toHex(' '), bytes.toHex(' '));
    QCOMPARE(decode<OfflineUserModel>(m_adapters, bytes), user);
    QVERIFY(user.isCaptain());
    // The email is optional; the user name is required.
    QVERIFY_THROWS_EXCEPTION(localdb::ReadError,
                             decode<OfflineUserModel>(m_adapters, hex("32 01 00 01 0000000000000040")));
}

// For the email, an empty text, null and an absent key must all come out as no value, and a null
// or absent id as 0.
void TstUserRecords::usersReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("id");
    QTest::addColumn<std::optional<QString>>("email");
    QTest::addColumn<bool>("hasPassword");
    QTest::newRow("full") << QByteArray(R"({"id":5,"email_id":"x@y","password":"pw","user_mobile_no":"1"})") << 5
                          << std::optional<QString>(QStringLiteral("x@y")) << true;
    QTest::newRow("empty email") << QByteArray(R"({"id":5,"email_id":""})") << 5 << std::optional<QString>() << false;
    QTest::newRow("nulls") << QByteArray(R"({"id":null,"email_id":null,"password":null})") << 0
                           << std::optional<QString>() << false;
    QTest::newRow("nothing") << QByteArray("{}") << 0 << std::optional<QString>() << false;
}

void TstUserRecords::usersReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, id);
    QFETCH(std::optional<QString>, email);
    QFETCH(bool, hasPassword);
    const OfflineUserModel user = OfflineUserModel::fromJson(Json::parse(reply.toStdString()), kNow, 1000);
    QCOMPARE(user.id, id);
    QCOMPARE(user.emailId, email);
    QCOMPARE(!user.password.isEmpty(), hasPassword);
    // The plain password from the reply must match, and a user without a stored password must not
    // match "pw".
    QCOMPARE(user.passwordMatches(QStringLiteral("pw")), hasPassword);
    // An empty password matches nobody. Without this rule a user whose reply carried no password
    // could be logged in with a blank field.
    QVERIFY(!user.passwordMatches(QString()));
    // toJson writes the same twelve keys; read back it is the same user
    // except that the hash would be hashed again, so compare without it.
    const Json json = user.toJson();
    // The count is the same for each row, even for "{}", so absent values are still written as
    // keys.
    QCOMPARE(int(json.size()), 12);
    Json withoutPassword = json;
    withoutPassword["password"] = nullptr;
    OfflineUserModel back = OfflineUserModel::fromJson(withoutPassword, kNow, 1000);
    back.password = user.password;
    QCOMPARE(back, user);
}

// A text without a zone is taken as local time, one with Z or an offset as UTC: 05:04:05+02:00 is
// 03:04:05 UTC. What can't be read as a date falls back to the given current time.
void TstUserRecords::createdDate_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime local(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::LocalTime);
    const QDateTime utc(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    QTest::newRow("map with a text without zone") << QByteArray(R"({"value":"2024-01-02T03:04:05"})") << local;
    QTest::newRow("text with a blank") << QByteArray(R"("2024-01-02 03:04:05")") << local;
    QTest::newRow("text with Z") << QByteArray(R"("2024-01-02T03:04:05Z")") << utc;
    QTest::newRow("offset") << QByteArray(R"("2024-01-02T05:04:05+02:00")") << utc;
    QTest::newRow("fraction") << QByteArray(R"("2024-01-02T03:04:05.250Z")") << utc.addMSecs(250);
    // The shared value ends in 03:04:05, so taking off five seconds gives the 03:04:00 that a text
    // without seconds stands for.
    QTest::newRow("no seconds") << QByteArray(R"("2024-01-02T03:04")") << local.addSecs(-5);
    QTest::newRow("a number") << QByteArray("12345") << kNow;
    QTest::newRow("a word") << QByteArray(R"("soon")") << kNow;
    QTest::newRow("map without value") << QByteArray(R"({"v":"2024-01-02"})") << kNow;
    QTest::newRow("null") << QByteArray("null") << kNow;
}

void TstUserRecords::createdDate()
{
    QFETCH(QByteArray, value);
    QFETCH(QDateTime, expected);
    Json reply = Json::object();
    reply["created_date"] = Json::parse(value.toStdString());
    const QDateTime created = OfflineUserModel::fromJson(reply, kNow, 1000).createdDate;
    QCOMPARE(created, expected);
    // QDateTime compares instants, so on a machine whose zone is UTC a local and a UTC result
    // would be equal. The time spec is therefore checked separately.
    QCOMPARE(created.timeSpec() == Qt::UTC, expected.timeSpec() == Qt::UTC);
}

// Null and absent keys get defaults, but a value of the wrong kind is refused: the id isn't read
// from the text "5", nor the status from 1.5.
void TstUserRecords::wrongKindsFail()
{
    for (const char *reply : {R"({"id":"5"})", R"({"user_name":5})", R"({"status":1.5})", R"({"password":123})"})
        QVERIFY_THROWS_EXCEPTION(textform::MapFormError, OfflineUserModel::fromJson(Json::parse(reply), kNow, 1000));
}

void TstUserRecords::passwordsNeverInClear()
{
    const QString secret = QStringLiteral("Secr3t!Pw-users");
    // Installed before the store is created, so that whatever opening, replacing and flushing log
    // is collected for the check at the end.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    g_logLines.clear();

    QTemporaryDir dir;
    {
        // The store and its box live only in this block, so both are gone before the files are
        // read below.
        localdb::LocalStore store;
        store.init(dir.path());
        registerUserAdapters(store.adapters());
        QVERIFY(store.openBox(QString::fromLatin1(kUserBox)).ok());
        auto box = store.box<OfflineUserModel>(QString::fromLatin1(kUserBox));
        Json reply = Json::array();
        // The id 1 comes twice on purpose. Three users go in and two are left, since the id is the
        // key and equal ids share one entry.
        for (int id : {1, 2, 1}) {
            Json user = Json::object();
            user["id"] = id;
            user["user_name"] = "u" + std::to_string(id);
            user["password"] = jsonutil::toStd(secret);
            reply.push_back(user);
        }
        QList<OfflineUserModel> users;
        for (const Json &entry : reply)
            users.append(OfflineUserModel::fromJson(entry, kNow, 1000));
        QVERIFY(replaceUsers(box, users).ok());
        QCOMPARE(box.size(), 2);
        const OfflineUserModel stored = *box.get(localdb::BoxKey(1));
        QVERIFY(stored.passwordMatches(secret));
        QVERIFY(!QString::fromStdString(stored.toJson().dump()).contains(secret));
        // Flushed, with the result checked, so that the scan below looks at files that the records
        // have reached.
        QVERIFY(box.untyped()->flush().ok());
    }
    qInstallMessageHandler(previous);

    QDirIterator files(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The secret is searched for in both encodings it could leak in: UTF-8, and the UTF-16
        // that QString holds in memory, with two bytes to each of its units.
        QVERIFY2(!bytes.contains(secret.toUtf8())
                     && !bytes.contains(QByteArray(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2)),
                 qPrintable(file.fileName()));
        ++seen;
    }
    // Without a file to read, the loop above would pass without having checked anything.
    QVERIFY(seen > 0);
    for (const QString &line : std::as_const(g_logLines))
        QVERIFY2(!line.contains(secret), qPrintable(line));
}

void TstUserRecords::rememberedLogins()
{
    QTemporaryDir dir;
    localdb::LocalStore store;
    store.init(dir.path());
    registerUserAdapters(store.adapters());
    QVERIFY(store.openBox(QString::fromLatin1(kSavedLoginBox)).ok());
    FakeDataProtector protector;
    // The protector is declared before the logins that use it, so it outlives them, and the test
    // can look at its discarded list after each call.
    RememberedLogins logins(store.box<SaveAdminLoginData>(QString::fromLatin1(kSavedLoginBox)), protector);

    QVERIFY(logins.remember(QStringLiteral("admin"), QStringLiteral("old-pass")).ok());
    QVERIFY(logins.remember(QStringLiteral("clerk"), QStringLiteral("c-pass")).ok());
    // Copied before the password changes, because afterwards the entries no longer hold it and the
    // discard check needs it.
    const QByteArray oldSealed = logins.entries().at(0).sealedPassword;
    QVERIFY(!oldSealed.contains("old-pass"));

    // After a password change the same id (any case) takes the new password.
    QVERIFY(logins.remember(QStringLiteral("Admin"), QStringLiteral("new-pass")).ok());
    QList<RememberedLogins::Entry> entries = logins.entries();
    QCOMPARE(entries.size(), 2);
    // The entry is replaced in place: it keeps its position and the spelling it was first stored
    // with, not the later "Admin".
    QCOMPARE(entries.at(0).loginId, QStringLiteral("admin"));
    QCOMPARE(logins.unsealPassword(entries.at(0)), std::optional<QString>(QStringLiteral("new-pass")));
    QVERIFY(protector.discarded.contains(oldSealed));

    QVERIFY(logins.forget(QStringLiteral("ADMIN")).ok());
    entries = logins.entries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.at(0).loginId, QStringLiteral("clerk"));
    // One discard comes from the changed password and one from forgetting the entry, so the
    // clerk's sealed password was left alone.
    QCOMPARE(protector.discarded.size(), 2);
    // Forgetting an id that isn't stored counts as success, so callers needn't look it up first.
    QVERIFY(logins.forget(QStringLiteral("nobody")).ok());

    // A stored id that is not a text is given in its text form.
    SaveAdminLoginData numeric;
    // Written straight to the box, since remember is given its id as text and couldn't produce a
    // numeric one.
    numeric.loginId = localdb::Value(42);
    numeric.loginPassword = localdb::Value(*protector.protect(QStringLiteral("n")));
    QVERIFY(store.box<SaveAdminLoginData>(QString::fromLatin1(kSavedLoginBox)).add(numeric).ok());
    QCOMPARE(logins.entries().at(1).loginId, QStringLiteral("42"));
}

QTEST_GUILESS_MAIN(TstUserRecords)
#include "tst_user_records.moc"
