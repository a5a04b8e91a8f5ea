// The zone screens show their texts in the chosen language, not their keys:
// the screens are widgets, whose own tr() would hand a key back unchanged.
#include "admin_module/delivery_zone/repository/delivery_zone_repository.h"
#include "admin_module/delivery_zone/state/delivery_zone_controller.h"
#include "admin_module/delivery_zone/view/add_edit_zone_view.h"
#include "admin_module/delivery_zone/view/map/zone_map_canvas.h"
#include "admin_module/delivery_zone/view/map/zone_tile_cache.h"
#include "admin_module/profile/repository/profile_repository.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "support/guarded_test_main.h"
#include "support/stand_in.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace deliveryzone;

// Loads the English texts once, then builds the zone view in add and in edit mode and collects the
// text of its labels and buttons. The language has to be loaded before a view is built, as the
// texts are read straight after show(). Exact matches are looked for: the translated title must be
// among the texts, and some known keys must not.
class TestZoneTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The path is fixed at compile time, so the test finds the assets from any working
        // directory. It must be set before load(), which needs the files.
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
    }

    void addAndEditShowTranslatedTexts_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("title");
        QTest::newRow("add") << false << QStringLiteral("Add Zone");
        QTest::newRow("edit") << true << QStringLiteral("Edit Zone");
    }

    // QKeySequence::mnemonic(), used at the end, gives Alt plus the character after a single "&"
    // and nothing for a doubled "&&", so button texts need the doubled form to pass.
    void addAndEditShowTranslatedTexts()
    {
        QFETCH(bool, edit);
        QFETCH(QString, title);
        const standin::Local standIn;
        QVERIFY2(standIn.started(), qPrintable(standIn.error));
        ApiClient client(standIn.settings());
        profile::ProfileRepository profile(client);
        DeliveryZoneRepository repository(client);
        DeliveryZoneController zones(profile, repository);
        ZoneTileCache tiles(m_dir.filePath(QStringLiteral("tiles")));
        QCoro::waitFor(zones.loadZones());
        // Both rows start from a new zone; the view's edit flag alone decides between "Add Zone"
        // and "Edit Zone".
        zones.startAddZone();

        AddEditZoneView view({&zones, &tiles}, edit);
        view.findChild<ZoneMapCanvas *>()->map()->setTileUrl({});
        view.resize(1000, 800);
        view.show();
        QStringList texts;
        // findChildren() goes through all levels and includes hidden widgets, so texts not on
        // screen are checked as well.
        for (const QLabel *label : view.findChildren<QLabel *>())
            texts << label->text();
        for (const QAbstractButton *button : view.findChildren<QAbstractButton *>())
            texts << button->text();
        // On failure every collected text is printed, which shows what stood in place of the
        // title.
        QVERIFY2(texts.contains(title), qPrintable(texts.join(QStringLiteral(" | "))));
        // The comparison is case-sensitive, so the key "cancel" is told apart from a button
        // reading "Cancel".
        for (const char *key : {"addZone", "editZoneHeader", "cancel", "addedZonesSection"})
            QVERIFY2(!texts.contains(QString::fromLatin1(key)), key);
        // A "&" of a label ("Save & Add Another") is shown, not taken as a shortcut mark.
        for (const QAbstractButton *button : view.findChildren<QAbstractButton *>())
            QVERIFY2(QKeySequence::mnemonic(button->text()).isEmpty(), qPrintable(button->text()));
    }

private:
    QTemporaryDir m_dir;
};

TABLORIX_GUARDED_TEST_MAIN(TestZoneTexts)
#include "tst_zone_texts.moc"
