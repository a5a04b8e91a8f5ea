/*
 * Checks how the device id, the device details and the token are fetched, kept in memory and
 * fetched again after a failure. Two fakes supply the raw readings: a case sets `reading`, calls
 * PersistentDeviceId or DeviceInfoHelper, and tells from `reads` whether the answer came from
 * memory. start() imitates a program start by switching the preferences file and dropping both
 * caches, and init() runs it with a new file before each case or table row. That order matters,
 * because the caches and the registered device-info fake outlive a single case.
 */
#include "core/device/device_info_helper.h"
#include "core/device/persistent_device_id.h"
#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Returns `reading` as it is at the moment of the call, so a case can change it between two reads.
struct FakeMachineId final : MachineIdSource {
    Reading reading;
    int reads = 0;
    Reading read() override
    {
        ++reads;
        return reading;
    }
};

struct FakeDeviceInfo final : DeviceInfoSource {
    // A complete, successful reading. init() copies it back from a newly made fake, which undoes
    // whatever the previous case changed.
    Reading reading{QStringLiteral("Windows 11 Pro"), QStringLiteral("22621.1.amd64fre.ni_release.220506-1250"),
                    QStringLiteral("COUNTER-1"), QString()};
    int reads = 0;
    Reading read() override
    {
        ++reads;
        return reading;
    }
};

}   // namespace

class TestDeviceIdentity : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the store directories, s1, s2 and so on, so that no two cases share a preferences
    // file.
    int m_stores = 0;
    FakeMachineId *m_machine = nullptr;
    // Set once and kept for the run, while m_machine points to a new fake in each case.
    FakeDeviceInfo *m_info = nullptr;

    // A new start: a fresh process state over the store at `path` (a new one when empty).
    void start(QString path = QString())
    {
        if (path.isEmpty())
            path = m_dir.filePath(QStringLiteral("s%1/preferences.json").arg(++m_stores));
        AppPref::setStoreFile(path);
        QCoro::waitFor(AppPref::init());
        // Without dropping both caches, an answer kept in memory would survive the imitated start
        // and hide what the stored preferences hold.
        PersistentDeviceId::forgetCachedId();
        DeviceInfoHelper::clearCache();
    }

private slots:
    void init()
    {
        auto machine = std::make_unique<FakeMachineId>();
        // Taken before the move, which leaves the unique_ptr empty.
        m_machine = machine.get();
        PersistentDeviceId::setMachineIdSource(std::move(machine));
        // The registry keeps the first fake; each case starts it afresh.
        if (!m_info)
            m_info = &static_cast<FakeDeviceInfo &>(
                getIt().registerInstance<DeviceInfoSource>(std::make_unique<FakeDeviceInfo>()));
        m_info->reading = FakeDeviceInfo().reading;
        m_info->reads = 0;
        start();
    }

    void machineIdIsTheDeviceId()
    {
        m_machine->reading.id = QStringLiteral("{4F0C9A21-7B1E-4D3A-9C55-0E7F1A2B3C4D}");
        // The id is handed out exactly as read, braces included, and the same text lands in the
        // preferences.
        QCOMPARE(QCoro::waitFor(PersistentDeviceId::getId()), m_machine->reading.id);
        QCOMPARE(AppPref::getDeviceId(), m_machine->reading.id);
        QCOMPARE(QCoro::waitFor(PersistentDeviceId::getId()), m_machine->reading.id);
        QCOMPARE(m_machine->reads, 1);   // then from memory
    }

    void missingMachineIdGivesOneLastingId_data()
    {
        QTest::addColumn<QString>("error");
        QTest::newRow("empty machine id") << QString();
        QTest::newRow("unreadable machine id") << QStringLiteral("access denied");
    }

    void missingMachineIdGivesOneLastingId()
    {
        QFETCH(QString, error);
        // An empty id with no error and a failed read are treated alike: in both cases an id has
        // to be made up.
        m_machine->reading = {QString(), error};
        const QString path = AppPref::storeFile();

        const QString first = QCoro::waitFor(PersistentDeviceId::getId());
        QVERIFY(!first.isEmpty());
        // QUuid::fromString() gives a null UUID for text it cannot read, so this demands a
        // well-formed id and rules out the all-zero one.
        QVERIFY(!QUuid::fromString(first).isNull());
        QCOMPARE(AppPref::getDeviceId(), first);
        QCOMPARE(QCoro::waitFor(PersistentDeviceId::getId()), first);

        // The next start finds the stored id instead of drawing another.
        start(m_dir.filePath(QStringLiteral("elsewhere/preferences.json")));
        // Back to the first file after a detour through another, with the caches dropped again, so
        // the id has to come out of the preferences.
        start(path);
        QCOMPARE(QCoro::waitFor(PersistentDeviceId::getId()), first);

        // Another machine without an id gets an id of its own, not a shared "".
        start();
        const QString other = QCoro::waitFor(PersistentDeviceId::getId());
        QVERIFY(!other.isEmpty());
        QVERIFY(other != first);
    }

    void concurrentCallersShareOneId()
    {
        m_machine->reading = {};
        // Both tasks are started before either is waited for. Two ids made up separately would
        // differ, so equal results show that the callers share one.
        auto a = PersistentDeviceId::getId();
        auto b = PersistentDeviceId::getId();
        const QString first = QCoro::waitFor(std::move(a));
        QCOMPARE(QCoro::waitFor(std::move(b)), first);
        QCOMPARE(AppPref::getDeviceId(), first);
    }

    void modelIsReadOnceUntilItFails()
    {
        QCOMPARE(QCoro::waitFor(DeviceInfoHelper::getModel()), QStringLiteral("Windows 11 Pro"));
        QCOMPARE(QCoro::waitFor(DeviceInfoHelper::getModel()), QStringLiteral("Windows 11 Pro"));
        QCOMPARE(m_info->reads, 1);

        DeviceInfoHelper::clearCache();
        m_info->reading.error = QStringLiteral("registry closed");
        // A failed read gives this text but is not remembered; the next call reads again.
        QCOMPARE(QCoro::waitFor(DeviceInfoHelper::getModel()), QStringLiteral("Failed to get model"));
        m_info->reading.error.clear();
        m_info->reading.productName.clear();
        // A successful read with an empty product name falls back to plain "Windows".
        QCOMPARE(QCoro::waitFor(DeviceInfoHelper::getModel()), QStringLiteral("Windows"));
        // One read for the first two calls, one that failed, and one with the empty name.
        QCOMPARE(m_info->reads, 3);
    }

    void detailsInTheirOrder()
    {
        m_machine->reading.id = QStringLiteral("MID-1");
        const auto details = QCoro::waitFor(DeviceInfoHelper::getDeviceDetails());
        // Comparing the dumped text fixes the order of the keys as well as their values, and that
        // isPhysicalDevice is the text "true", not a boolean.
        QCOMPARE(QByteArray::fromStdString(details.dump()),
                 QByteArray(R"({"model":"Windows 11 Pro","manufacturer":"microsoft","isPhysicalDevice":"true",)"
                            R"("systemVersion":"22621.1.amd64fre.ni_release.220506-1250","name":"COUNTER-1",)"
                            R"("id":"MID-1","productName":"Windows 11 Pro"})"));
        QCoro::waitFor(DeviceInfoHelper::getDeviceDetails());
        QCOMPARE(m_info->reads, 1);
    }

    void concurrentDetailCallersShareOneReading()
    {
        // As with the id, both calls are under way before the first wait, and the count of one
        // shows that they share a reading.
        auto a = DeviceInfoHelper::getDeviceDetails();
        auto b = DeviceInfoHelper::getDeviceDetails();
        const auto first = QCoro::waitFor(std::move(a));
        const auto second = QCoro::waitFor(std::move(b));
        QCOMPARE(QByteArray::fromStdString(first.dump()), QByteArray::fromStdString(second.dump()));
        QCOMPARE(m_info->reads, 1);
    }

    void failedDetailsAreReadAgain()
    {
        m_info->reading.error = QStringLiteral("no registry");
        const auto failed = QCoro::waitFor(DeviceInfoHelper::getDeviceDetails());
        // The error stands alone in the map, with no half-filled details beside it.
        QCOMPARE(QByteArray::fromStdString(failed.dump()), QByteArray(R"({"error":"Failed to get device info"})"));
        m_info->reading.error.clear();
        const auto details = QCoro::waitFor(DeviceInfoHelper::getDeviceDetails());
        QVERIFY(!details.contains("error"));
        // The failure was not kept, so the second call had to read again.
        QCOMPARE(m_info->reads, 2);
    }

    void failedDetailsWithAKnownIdGiveTheErrorMap()
    {
        m_machine->reading.id = QStringLiteral("MID-1");
        // Puts the id into memory first. The failure that follows must still give the bare error
        // map and not details with only an id.
        QCOMPARE(QCoro::waitFor(PersistentDeviceId::getId()), QStringLiteral("MID-1"));
        m_info->reading.error = QStringLiteral("no registry");
        const auto failed = QCoro::waitFor(DeviceInfoHelper::getDeviceDetails());
        QCOMPARE(QByteArray::fromStdString(failed.dump()), QByteArray(R"({"error":"Failed to get device info"})"));
        m_info->reading.error.clear();
        const auto details = QCoro::waitFor(DeviceInfoHelper::getDeviceDetails());
        QVERIFY(!details.contains("error"));
        // dump() of a JSON string includes its quotes, so the expected text has them too.
        QCOMPARE(QByteArray::fromStdString(details.at("id").dump()), QByteArray(R"("MID-1")"));
        QCOMPARE(m_info->reads, 2);
    }

    void tokenIsAFixedFourDigitText()
    {
        const auto token = QCoro::waitFor(DeviceInfoHelper::getTokenId());
        QVERIFY(token);
        QCOMPARE(token->size(), 4);
        bool digits = false;
        // Only the success flag matters here; the number itself is not used.
        token->toInt(&digits);
        QVERIFY(digits);
        QCOMPARE(QCoro::waitFor(DeviceInfoHelper::getTokenId()), token);
    }

    void windowsElevenNamesItself_data()
    {
        QTest::addColumn<QString>("registry");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Windows 11") << QStringLiteral("Windows 10 Pro") << 22621 << QStringLiteral("Windows 11 Pro");
        // The build number decides, not the registry text: from 22000 on the "10" in the name
        // becomes "11", and the edition behind it stays.
        QTest::newRow("first build of 11")
            << QStringLiteral("Windows 10 Home") << 22000 << QStringLiteral("Windows 11 Home");
        QTest::newRow("Windows 10") << QStringLiteral("Windows 10 Pro") << 19045 << QStringLiteral("Windows 10 Pro");
        // A missing name stays empty even with a build that belongs to Windows 11.
        QTest::newRow("empty") << QString() << 22621 << QString();
    }

    void windowsElevenNamesItself()
    {
        QFETCH(QString, registry);
        QFETCH(int, build);
        QFETCH(QString, shown);
        QCOMPARE(windowsProductName(registry, build), shown);
    }
};

QTEST_GUILESS_MAIN(TestDeviceIdentity)
#include "tst_device_identity.moc"
