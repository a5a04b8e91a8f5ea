// The start's handling of a demo session left in the preferences.
#include "core/prefs/app_pref.h"
#include "startup/process_start.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs process_start::endLeftoverDemoSession on preferences that init() loads afresh for each test
// function or data row. One test stores demo mode together with login flags and a shop id and
// expects them cleared; the other leaves demo mode off and expects login and shop id to survive.
class TestProcessStart : public QObject {
    Q_OBJECT

private slots:
    void init();
    void leftoverDemoSessionEnds();
    void noDemoSessionChangesNothing_data();
    void noDemoSessionChangesNothing();

private:
    QTemporaryDir m_dir;
};

void TestProcessStart::init()
{
    QVERIFY(m_dir.isValid());
    // Named after the data row, or after the function when there is no row: prefs-unset.json,
    // prefs-leftoverDemoSessionEnds.json.
    const QString file =
        m_dir.filePath(QStringLiteral("prefs-%1.json")
                           .arg(QTest::currentDataTag() ? QTest::currentDataTag() : QTest::currentTestFunction()));
    QFile::remove(file);
    AppPref::setStoreFile(file);
    QCoro::waitFor(AppPref::init());
}

void TestProcessStart::leftoverDemoSessionEnds()
{
    QCoro::waitFor(AppPref::setIsDemoMode(true));
    QCoro::waitFor(AppPref::setIsUserLogin(true));
    QCoro::waitFor(AppPref::setIsAdminLogin(true));
    QCoro::waitFor(AppPref::setIsSignUpDone(true));
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("demo-7")));

    QCoro::waitFor(process_start::endLeftoverDemoSession());

    // Demo mode must end as a stored false; an unset value would not equal this optional.
    QCOMPARE(AppPref::getIsDemoMode(), std::optional<bool>(false));
    QCOMPARE(AppPref::getIsUserLogin(), false);
    QCOMPARE(AppPref::getIsAdminLogin(), false);
    QCOMPARE(AppPref::getIsSignUpDone(), false);
    // Present but empty: nullopt would fail here.
    QCOMPARE(AppPref::getShopId(), std::optional<QString>(QString()));
}

void TestProcessStart::noDemoSessionChangesNothing_data()
{
    QTest::addColumn<int>("demo");   // -1 unset, 0 false
    QTest::newRow("unset") << -1;
    QTest::newRow("false") << 0;
}

void TestProcessStart::noDemoSessionChangesNothing()
{
    QFETCH(int, demo);
    if (demo == 0)
        QCoro::waitFor(AppPref::setIsDemoMode(false));
    // A normal login, which would be lost if the session were ended without looking at demo mode.
    QCoro::waitFor(AppPref::setIsUserLogin(true));
    QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));

    QCoro::waitFor(process_start::endLeftoverDemoSession());

    QCOMPARE(AppPref::getIsUserLogin(), true);
    QCOMPARE(AppPref::getShopId(), std::optional<QString>(QStringLiteral("1001")));
}

QTEST_GUILESS_MAIN(TestProcessStart)
#include "tst_process_start.moc"
