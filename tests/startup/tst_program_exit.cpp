// The exit question's "yes": the preferences are written and every box of
// the local store is closed before the event loop ends with code 0, so that
// the boxes open again (no lock left behind) with what was written.
#include "startup/composition_root.h"

#include "core/di/service_registry.h"
#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"
#include "core/prefs/pref_store.h"
#include "shared/navigation/app_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestProgramExit : public QObject {
    Q_OBJECT

private slots:
    void exitWritesAndClosesEverything();
};

void TestProgramExit::exitWritesAndClosesEverything()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString boxes = dir.filePath(QStringLiteral("boxes"));
    QVERIFY(QDir().mkpath(boxes));
    AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
    QCoro::waitFor(AppPref::init());
    getIt().registerInstance(std::make_unique<localdb::LocalStore>());
    localdb::LocalStore &store = getIt().get<localdb::LocalStore>();
    store.init(boxes);
    const QStringList names{QStringLiteral("orders"), QStringLiteral("customers")};
    for (const QString &name : names) {
        localdb::Result<localdb::Box *> opened = store.openBox(name);
        QVERIFY(opened.ok());
        QVERIFY(opened.value()->put(QStringLiteral("kept"), localdb::Value(name)).ok());
    }
    // Written just before the question is answered.
    (void)AppPref::setShopName(QStringLiteral("Left at the exit"));

    wireProgramExit();
    const auto exitApp = nav::registry().get<nav::Id::ExitApp>();
    QVERIFY(exitApp);
    QTimer::singleShot(0, this, exitApp);
    QCOMPARE(QCoreApplication::exec(), 0);

    for (const QString &name : names)
        QVERIFY2(!store.isBoxOpen(name), qPrintable(name));
    // Another store, as the next start opens them: no lock held, the values there.
    localdb::LocalStore again;
    again.init(boxes);
    for (const QString &name : names) {
        localdb::Result<localdb::Box *> reopened = again.openBox(name);
        QVERIFY2(reopened.ok(), qPrintable(name));
        QCOMPARE(reopened.value()->get(QStringLiteral("kept")), localdb::Value(name));
    }
    PrefStore prefs(dir.filePath(QStringLiteral("prefs.json")));
    prefs.open();
    const PrefValue *name = prefs.find(PrefKeyId::shopName);
    QVERIFY(name);
    QCOMPARE(std::get<QString>(*name), QStringLiteral("Left at the exit"));
}

QTEST_MAIN(TestProgramExit)
#include "tst_program_exit.moc"
