// The display settings holder over its box: what it writes, when, and what
// it tells its listeners.

#include "cfd/cfd_settings/controllers/cfd_settings_controller.h"
#include "cfd/cfd_settings/data_source/customer_display_settings_local_data_source.h"
#include "cfd/ad_ids.h"

#include "core/local_db/local_store.h"
#include "core/prefs/app_pref.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <memory>

using namespace cfd;
using shop::AdCreative;
using shop::CustomerDisplaySettingsModel;

using cfdtest::idsOf;

namespace {

// The settings are one record under this one key; stored() looks it up to see what a setter has
// written.
const localdb::BoxKey kKey = QString::fromLatin1(shop::kCustomerDisplaySettingsKey);

// The ads differ only in their id, so comparing lists of ids is enough to tell which ones were
// kept and in what order.
AdCreative ad(const char *id)
{
    return AdCreative{QString::fromLatin1(id), QStringLiteral("a.png"), QStringLiteral("image/png"),
                      QStringLiteral("QQ==")};
}

// A store with the settings box open, preferences beside it, and a holder
// over it after init().
struct Fixture {
    // Members are destroyed in reverse order: the holder goes first, then its source, then the
    // store, and the directory with their files last.
    QTemporaryDir dir;
    localdb::LocalStore store;
    std::unique_ptr<CustomerDisplaySettingsLocalDataSource> source;
    std::unique_ptr<CfdSettingsController> controller;

    // The preferences are reached through static calls, so each fixture points them at a file in
    // its own directory. The adapters are registered before the box is opened, and start() comes
    // last because it needs the open box.
    Fixture()
    {
        AppPref::setStoreFile(dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        store.init(dir.path());
        shop::registerCustomerDisplayAdapters(store.adapters());
        store.openBox(QString::fromLatin1(shop::kCustomerDisplaySettingsBox));
        start();
    }
    // The box is looked up by name on each call and not kept, so a test can close and reopen it
    // and still read through the current one.
    localdb::TypedBox<CustomerDisplaySettingsModel> box()
    {
        return store.box<CustomerDisplaySettingsModel>(QString::fromLatin1(shop::kCustomerDisplaySettingsBox));
    }
    // A new holder over the same box, as at the next start.
    void start()
    {
        // The old holder was built on *source, so it has to go before the next line replaces that
        // source.
        controller.reset();
        source = std::make_unique<CustomerDisplaySettingsLocalDataSource>(box());
        controller = std::make_unique<CfdSettingsController>(*source);
        QCoro::waitFor(controller->init());
    }
    // Reads the box and not the holder. An empty result means that no record was written, which is
    // different from a record full of defaults.
    std::optional<CustomerDisplaySettingsModel> stored() { return box().get(kKey); }
};

}   // namespace

class TstCfdSettingsController : public QObject {
    Q_OBJECT

private slots:
    void freshStoreWritesNothing();
    void firstChangeWritesEveryField();
    void everySetterWritesAndNotifiesOnce();
    void adsStopAtSix();
    void removeAdGoesById();
    void adsGivesACopy();
    void logoAndColour();
    void connectModeIsStored();
    void writesLandInTheOrderMade();
    void buildAdCreativeEncodes();
};

// On an empty box init() leaves the holder with the defaults in memory and does not save them. The
// box must be empty altogether, not just lack a record under kKey.
void TstCfdSettingsController::freshStoreWritesNothing()
{
    Fixture f;
    const CfdSettingsController &c = *f.controller;
    QCOMPARE(c.settings(), CustomerDisplaySettingsModel());
    QVERIFY(c.enabled() && c.showAds() && c.showLogo() && c.showOfferBanner() && c.showOrderOnlineQr());
    QCOMPARE(c.displayMode(), shop::DisplayMode::fullMarketing);
    QCOMPARE(c.adPlacement(), QStringLiteral("banner"));
    QCOMPARE(c.adRotateMs(), 5000);
    QCOMPARE(c.logoDataUri(), std::nullopt);
    QCOMPARE(c.connectDisplayMode(), QStringLiteral("physical"));
    QVERIFY(!f.stored());
    QVERIFY(f.box().isEmpty());
}

// The expected record is a default one with only the name changed, so the comparison shows that
// the untouched fields are stored along with it. The second holder then has to read the same
// record back.
void TstCfdSettingsController::firstChangeWritesEveryField()
{
    Fixture f;
    f.controller->setRestaurantName(QStringLiteral("Cafe One"));
    CustomerDisplaySettingsModel expected;
    expected.restaurantName = QStringLiteral("Cafe One");
    QCOMPARE(f.stored(), expected);
    f.start();
    QCOMPARE(f.controller->settings(), expected);
}

void TstCfdSettingsController::everySetterWritesAndNotifiesOnce()
{
    Fixture f;
    CfdSettingsController &c = *f.controller;
    const QList<std::function<void()>> setters{
        [&] { c.setEnabled(false); },
        [&] { c.setDisplayMode(shop::DisplayMode::cartPaymentQr); },
        [&] { c.setShowAds(false); },
        [&] { c.setAdPlacement(QStringLiteral("full")); },
        [&] { c.setAdRotateMs(10000); },
        [&] { c.addAd(ad("1")); },
        [&] { c.setOfferBannerText(QStringLiteral("Free tea")); },
        [&] { c.setShowTablorixBranding(false); },
        [&] { c.setShowLogo(false); },
        [&] { c.setShowOfferBanner(false); },
        [&] { c.setShowOrderOnlineQr(false); },
        [&] { c.setOrderOnlineQrUrl(QStringLiteral("https://order.example")); },
        [&] { c.setRotateWelcome(false); },
        [&] { c.setPostOrderQrUrl(QStringLiteral("https://review.example")); },
        [&] { c.setShowCustomerName(false); },
        // The same value again still writes and notifies.
        [&] { c.setShowCustomerName(false); },
    };
    QSignalSpy changed(&c, &CfdSettingsController::changed);
    for (const auto &set : setters) {
        changed.clear();
        // With the box emptied first, a record found after the call can only come from this
        // setter, and it must hold all the current settings, not just the changed field.
        f.box().clear();
        set();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(f.stored(), c.settings());
    }
    // The loop compares the store with the holder, which would also agree if a setter had changed
    // nothing. These checks show that the values really arrived in their fields.
    const CustomerDisplaySettingsModel &s = c.settings();
    QVERIFY(!s.enabled && !s.showAds && !s.showTablorixBranding && !s.showLogo && !s.showOfferBanner
            && !s.showOrderOnlineQr && !s.rotateWelcome && !s.showCustomerName);
    QCOMPARE(s.displayMode, shop::DisplayMode::cartPaymentQr);
    QCOMPARE(s.adPlacement, QStringLiteral("full"));
    QCOMPARE(s.adRotateMs, 10000);
    QCOMPARE(s.offerBannerText, QStringLiteral("Free tea"));
    QCOMPARE(s.orderOnlineQrUrl, QStringLiteral("https://order.example"));
    QCOMPARE(s.postOrderQrUrl, QStringLiteral("https://review.example"));
}

// The seventh image is dropped without a write, yet listeners are still told once. The box is
// cleared after the sixth, so any record found later would have come from the seventh call.
void TstCfdSettingsController::adsStopAtSix()
{
    Fixture f;
    CfdSettingsController &c = *f.controller;
    for (const char *id : {"1", "2", "3", "4", "5", "6"})
        c.addAd(ad(id));
    f.box().clear();
    QSignalSpy changed(&c, &CfdSettingsController::changed);
    c.addAd(ad("7"));
    QCOMPARE(changed.size(), 1);
    QVERIFY(!f.stored());
    QCOMPARE(idsOf(c.ads()), (QStringList{"1", "2", "3", "4", "5", "6"}));
}

// addAd() accepts an id that is already in the list, so the list starts as 1, 2, 1, 3. The spy is
// created after the adding, and its count of 2 is one signal for each removal, however many images
// matched.
void TstCfdSettingsController::removeAdGoesById()
{
    Fixture f;
    CfdSettingsController &c = *f.controller;
    for (const char *id : {"1", "2", "1", "3"})
        c.addAd(ad(id));
    QSignalSpy changed(&c, &CfdSettingsController::changed);
    // Both images with the id go.
    c.removeAd(QStringLiteral("1"));
    QCOMPARE(idsOf(c.ads()), (QStringList{"2", "3"}));
    // An id no image has writes the same images again and notifies.
    f.box().clear();
    c.removeAd(QStringLiteral("1"));
    QCOMPARE(changed.size(), 2);
    QCOMPARE(idsOf(f.stored()->ads), (QStringList{"2", "3"}));
}

// The list taken after the first add must still hold just "1" after the holder has added "2" and
// removed "1".
void TstCfdSettingsController::adsGivesACopy()
{
    Fixture f;
    f.controller->addAd(ad("1"));
    const QList<AdCreative> before = f.controller->ads();
    f.controller->addAd(ad("2"));
    f.controller->removeAd(QStringLiteral("1"));
    QCOMPARE(idsOf(before), QStringList{"1"});
}

// The data URI is joined from the stored type and the base64 text as they were given; without a
// logo there is none, not an empty string.
void TstCfdSettingsController::logoAndColour()
{
    Fixture f;
    CfdSettingsController &c = *f.controller;
    c.setLogo(QStringLiteral("TE9HTw=="), QStringLiteral("image/jpg"));
    QCOMPARE(c.logoDataUri(), QStringLiteral("data:image/jpg;base64,TE9HTw=="));
    QCOMPARE(f.stored()->logoMime, QStringLiteral("image/jpg"));
    c.clearLogo();
    QCOMPARE(c.logoDataUri(), std::nullopt);
    QCOMPARE(f.stored()->logoBase64, std::nullopt);
    // Stored as given, colour or not.
    c.setPrimaryColorHex(QStringLiteral("not a colour"));
    QCOMPARE(f.stored()->primaryColorHex, QStringLiteral("not a colour"));
    c.resetPrimaryColor();
    QCOMPARE(c.primaryColorHex(), QStringLiteral("#0AA89E"));
}

// The connect mode is kept in the preferences and not in the settings record, which is why the
// stored record still equals the defaults.
void TstCfdSettingsController::connectModeIsStored()
{
    Fixture f;
    CfdSettingsController &c = *f.controller;
    QSignalSpy changed(&c, &CfdSettingsController::changed);
    QString modeSeen;
    // Reads the mode inside the signal, so the new value must be in place before changed is
    // emitted.
    connect(&c, &CfdSettingsController::changed, this, [&] { modeSeen = c.connectDisplayMode(); });
    QCoro::waitFor(c.setConnectDisplayMode(QStringLiteral("simulate_connected")));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(modeSeen, QStringLiteral("simulate_connected"));
    // The unchanged record is written again.
    QCOMPARE(f.stored(), CustomerDisplaySettingsModel());
    QCOMPARE(AppPref::getConnectDisplayMode(), QStringLiteral("simulate_connected"));
    // start() destroys the holder that c refers to, so from here on only f.controller may be used.
    f.start();
    QCOMPARE(f.controller->connectDisplayMode(), QStringLiteral("simulate_connected"));
}

// The setters are called back to back, so the last rotation, 15000, must win, and the later name
// write must carry it along. The box is closed and reopened so that the check reads a freshly
// opened one.
void TstCfdSettingsController::writesLandInTheOrderMade()
{
    Fixture f;
    CfdSettingsController &c = *f.controller;
    for (int ms : {3000, 5000, 10000, 15000})
        c.setAdRotateMs(ms);
    c.setRestaurantName(QStringLiteral("Last"));
    f.store.closeBox(QString::fromLatin1(shop::kCustomerDisplaySettingsBox));
    f.store.openBox(QString::fromLatin1(shop::kCustomerDisplaySettingsBox));
    QCOMPARE(f.stored()->adRotateMs, 15000);
    QCOMPARE(f.stored()->restaurantName, QStringLiteral("Last"));
}

void TstCfdSettingsController::buildAdCreativeEncodes()
{
    // Scaled from milliseconds to microseconds, the unit the id is compared in.
    const qint64 before = QDateTime::currentMSecsSinceEpoch() * 1000;
    // The length is passed because the data contains a zero byte, which would otherwise end it
    // after ff. The bytes ff 00 01 split into the six-bit groups 63, 48, 0 and 1, which base64
    // writes as "/wAB".
    const AdCreative made = CfdSettingsController::buildAdCreative(
        QByteArray("\xff\x00\x01", 3), QStringLiteral("image/jpg"), QStringLiteral("x.jpg"));
    QCOMPARE(made.base64, QStringLiteral("/wAB"));
    QCOMPARE(made.mime, QStringLiteral("image/jpg"));
    QCOMPARE(made.name, QStringLiteral("x.jpg"));
    bool ok = false;
    // The conversion runs before ok is read, since && evaluates its left side first.
    QVERIFY(made.id.toLongLong(&ok) >= before && ok);
}

QTEST_GUILESS_MAIN(TstCfdSettingsController)
#include "tst_cfd_settings_controller.moc"
