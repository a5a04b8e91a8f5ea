// The profile editor as the owner uses it, against the back end's stand-in:
// the sidebar and the page chosen last, the owner page filled from the
// server and its checks, the searchable selection dialog, and the week's
// Save kept off while the week could not be read.
#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/repository/profile_repository.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "admin_module/profile/view/screen/profile_home_screen.h"
#include "admin_module/profile/view/widget/personl_infomation/profile_person_information_widget.h"
#include "admin_module/profile/view/widget/store_infomation/common_selection_dialog.h"
#include "admin_module/profile/view/widget/store_infomation/profile_store_info_mation_widget.h"
#include "admin_module/profile/view/widget/store_timing/profile_store_timing_widget.h"
#include "backend_stub.h"
#include "core/geocoding/geocoding_service.h"
#include "core/network/api_client.h"
#include "shared/navigation/navigator.h"
#include "shared/phone_field/country_phone_field.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace profile;

class TestProfileScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_host.start(); }

    // Qt Test calls this before each test and each data row. Toasts and window width outlive a
    // test, so both are put back first: the tests read the toast at the front of the list, and one
    // of them narrows the window to 480.
    void init()
    {
        CustomToast::closeAll();
        m_host.resize(1280);
        standin::start(m_stub, m_port);
        // A failed check inside a helper returns from the helper only. Without this test the code
        // below would go on with a port on which nothing may be listening.
        if (QTest::currentTestFailed())
            return;
        // Each object is handed the ones made before it by reference or pointer: the client goes
        // to the repository and the geocoder, and those two go to the provider. The order cannot
        // be changed.
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_repository = std::make_unique<ProfileRepository>(*m_client);
        m_geocoding = std::make_unique<GeocodingService>(m_client.get());
        m_provider = std::make_unique<ProfileProvider>(*m_repository, m_geocoding.get());
    }

    void cleanup()
    {
        // The screens work on the provider, so they go first. The rest follows in the reverse of
        // the order in init(), so that nothing outlives what it refers to.
        m_host.clear();
        m_provider.reset();
        m_geocoding.reset();
        m_repository.reset();
        m_client.reset();
        m_stub.reset();
    }

    void theEditorReopensOnThePageChosenLast()
    {
        auto *editor = open();
        QCOMPARE(editor->tiles().size(), 9);
        QVERIFY(qobject_cast<ProfilePersonInformationWidget *>(editor->currentPage()));
        QTest::mouseClick(editor->tiles()[4], Qt::LeftButton);
        QVERIFY(qobject_cast<ProfileStoreTimingWidget *>(editor->currentPage()));
        // The second editor is a new object that shares only the provider with the first, so the
        // chosen page has to be remembered there and not in the screen.
        navigatorKey().pop();
        auto *again = open();
        QVERIFY(qobject_cast<ProfileStoreTimingWidget *>(again->currentPage()));
    }

    void aNarrowWindowOpensEachPageAsItsOwnScreen()
    {
        // The width is set before the editor opens. At 480 there is no page beside the list, so
        // currentPage() is null and a tile pushes a ProfilePageScreen instead.
        m_host.resize(480);
        auto *editor = open();
        QVERIFY(!editor->currentPage());
        QTest::mouseClick(editor->tiles()[2], Qt::LeftButton);
        auto *page = qobject_cast<ProfilePageScreen *>(navigatorKey().current());
        QVERIFY(page);
        QCOMPARE(page->page()->objectName(), QStringLiteral("ProfileStoreAddressWidget"));
        QCOMPARE(m_provider->selectedIndex(), 0);   // the list marks nothing
    }

    void theOwnerPageFillsFromTheServerAndSaves()
    {
        auto *editor = open();
        auto *page = qobject_cast<ProfilePersonInformationWidget *>(editor->currentPage());
        QVERIFY(page);
        // The fields are filled when the server's reply arrives through the event loop, so the
        // first check has to wait. Once the first name is there, the e-mail can be compared at
        // once.
        QTRY_COMPARE(page->firstName()->text(), QStringLiteral("Demo"));
        QCOMPARE(page->email()->text(), QStringLiteral("owner@demo-kitchen.test"));
        // Blanks alone count as a missing promo code. The message is compared straight after the
        // click, without waiting, because this check does not need the server.
        page->promoCode()->setText(QStringLiteral("   "));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QCOMPARE(page->promoCode()->errorLabel()->text(),
                 QStringLiteral("Please enter ") + l10n::tr("restaurant_profile_promocode").toLower());
        page->promoCode()->setText(QStringLiteral("SUMMER"));
        page->lastName()->setText(QStringLiteral("Kitchen"));
        page->mobile()->setText(QStringLiteral("2175550142"));
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!CustomToast::shown().isEmpty());
        QCOMPARE(CustomToast::shown().first().message, QStringLiteral("Profile updated successfully"));
        QCOMPARE(m_stub->seed()["restaurant_profile"]["promo_code"], nlohmann::ordered_json("SUMMER"));
    }

    void ownerEmailCheck_data()
    {
        // An empty message marks an address that is accepted.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("valid") << "maya@demo-kitchen.test"
                               << "";
        QTest::newRow("blank") << "   "
                               << "Please enter email address";
        // The address is not trimmed before it is checked, so one leading blank makes it invalid,
        // while blanks alone are reported as a missing address.
        QTest::newRow("leading blank") << " maya@demo.example"
                                       << "Please enter a valid email address";
        // The length of the last part matters: "test" with four letters passes in the first row,
        // "restaurant" with ten does not.
        QTest::newRow("long ending") << "maya@demo.restaurant"
                                     << "Please enter a valid email address";
        QTest::newRow("no domain") << "maya@"
                                   << "Please enter a valid email address";
    }

    void ownerEmailCheck()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // The check returns no value when the address is fine, which is turned into an empty text
        // here to match the first row.
        QCOMPARE(ProfilePersonInformationWidget::checkEmail(typed).value_or(QString()), message);
    }

    void selectionDialogSearchesAndKeepsTicks()
    {
        QList<SelectionItem> items{{3, std::nullopt, QStringLiteral("Italian"), std::nullopt},
                                   {7, std::nullopt, QStringLiteral("Indian"), std::nullopt},
                                   {9, std::nullopt, QStringLiteral("Mexican"), std::nullopt}};
        // The fourth argument allows several choices; the next test passes false and gets a dialog
        // that closes on a tap. The preset 42 stands for a choice that the list no longer offers.
        CommonSelectionDialog dialog(QStringLiteral("Cuisines"), items, {QVariant(7), QVariant(42)}, true,
                                     &m_host.window());
        QCOMPARE(dialog.count()->text(), QStringLiteral("2 selected"));   // 42 matches no row and stays
        // The search ignores case and matches inside the name: "IAN" is found in Italian and
        // Indian but not in Mexican.
        dialog.search()->setText(QStringLiteral("IAN"));
        QCOMPARE(dialog.filtered().size(), 2);
        dialog.tapRow(0);   // Italian
        // A search without results empties the visible rows but not the choice, which is kept
        // apart from the list. After clearing it, Indian in row 1 is still ticked.
        dialog.search()->setText(QStringLiteral("zz"));
        QVERIFY(dialog.filtered().isEmpty());
        dialog.search()->clear();
        QCOMPARE(dialog.filtered().size(), 3);
        QCOMPARE(dialog.list()->item(1)->checkState(), Qt::Checked);
        // Earlier choices keep their order and a new one is added at the end, so Italian's 3
        // follows 7 and 42.
        QCOMPARE(dialog.chosen(), QList<QVariant>({QVariant(7), QVariant(42), QVariant(3)}));
        // Values are compared with their type: the text "3" does not stand for the number 3.
        QVERIFY(!CommonSelectionDialog::holds({QVariant(QStringLiteral("3"))}, QVariant(3)));
    }

    void aSingleChoiceClosesOnTheRowTapped()
    {
        // This item has no id, so its text is what the dialog takes and returns as the choice.
        QList<SelectionItem> items{{std::nullopt, QStringLiteral("(UTC) London"), QStringLiteral("GMT Standard Time"),
                                    QStringLiteral("(UTC) London")}};
        CommonSelectionDialog dialog(QStringLiteral("Zone"), items, {QVariant(QStringLiteral("(UTC) London"))}, false,
                                     &m_host.window());
        // The row tapped is the one already chosen. With a single choice that does not untick it;
        // the dialog is accepted with the same value.
        dialog.tapRow(0);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.chosen(), QList<QVariant>({QVariant(QStringLiteral("(UTC) London"))}));
    }

    void aClosingTimeMustFollowItsOpening()
    {
        // The page is picked on the provider before the editor is built, so open() comes up
        // directly on the week.
        m_provider->updateSelectedIndex(4);
        auto *page = qobject_cast<ProfileStoreTimingWidget *>(open()->currentPage());
        QVERIFY(page);
        // The week has to be read before it is edited, or the server's times could arrive later
        // and replace those set here.
        QTRY_VERIFY(m_provider->timingsRead());
        m_provider->setSelectedOption(QStringLiteral("Monday"), ProfileProvider::kTiming);
        // Slot 0 is Monday's opening time and slot 1 its closing time.
        page->chooseTime(QStringLiteral("Monday"), 0, QTime(9, 0));
        page->chooseTime(QStringLiteral("Monday"), 1, QTime(9, 0));
        // Using value(0) gives an empty toast when none is shown, so the comparison fails with a
        // message where first() would be undefined on an empty list.
        QCOMPARE(CustomToast::shown().value(0).message,
                 l10n::tr("restaurant_profile_closing_time_must_be_after_opening_time"));
        // The refused time leaves the slot as it was. A closing time equal to the opening is
        // refused, and one minute later, 9:01 after 9:00, is enough.
        QCOMPARE(m_provider->timeSlots(QStringLiteral("Monday")).value(1), QStringLiteral("11:59 PM"));
        page->chooseTime(QStringLiteral("Monday"), 1, QTime(9, 1));
        QCOMPARE(m_provider->timeSlots(QStringLiteral("Monday")).mid(0, 2), QStringList({"9:00 am", "9:01 am"}));
        // An opening time is never held against its closing time.
        page->chooseTime(QStringLiteral("Monday"), 0, QTime(22, 0));
        QCOMPARE(m_provider->timeSlots(QStringLiteral("Monday")).value(0), QStringLiteral("10:00 pm"));
    }

    void theStoreSaveStopsAtTheFirstMissingChoice()
    {
        m_provider->updateSelectedIndex(1);
        auto *page = qobject_cast<ProfileStoreInfoMationWidget *>(open()->currentPage());
        QVERIFY(page);
        // Waiting for the server's name first keeps the reply from overwriting the edits that
        // follow.
        QTRY_COMPARE(page->storeName()->text(), QStringLiteral("Demo Kitchen"));
        page->phone()->setText(QStringLiteral("2175550100"));
        // Both choices are cleared, yet the first save reports only the cuisine, because the
        // checks run in order and stop at the first that fails.
        m_provider->updateCuisines({});
        m_provider->updateBusinessType(std::nullopt);
        page->storeName()->setText(QStringLiteral("Not Sent"));
        page->save();
        QCOMPARE(CustomToast::shown().value(0).message,
                 l10n::tr("restaurant_profile_please_select_atleast_one_cuisine"));
        // The old toast is removed so that value(0) below can only be the message of the second
        // save.
        CustomToast::closeAll();
        m_provider->updateCuisines({2});
        page->save();
        QCOMPARE(CustomToast::shown().value(0).message, l10n::tr("restaurant_profile_please_select_business_type"));
        // The name typed above is still not on the server, so neither of the stopped saves sent
        // the form.
        QCOMPARE(m_stub->seed()["shop_details"]["ShopName"], nlohmann::ordered_json("Demo Kitchen"));
    }

    void theWeekCannotBeSavedUntilItWasRead()
    {
        // Nothing answers at this address, so reading the week fails. The three locals are
        // declared in the order in which they depend on each other and are destroyed in reverse.
        ApiClient closed(testsupport::settingsAt(testsupport::FakeHttpServer::closedBaseUrl()));
        ProfileRepository nowhere(closed);
        ProfileProvider offline(nowhere, m_geocoding.get());
        offline.updateSelectedIndex(4);
        // open() would use the shared provider, so the editor is pushed by hand with the offline
        // one.
        navigatorKey().push(new ProfileHomeScreen(offline));
        auto *page = qobject_cast<ProfileStoreTimingWidget *>(
            qobject_cast<ProfileHomeScreen *>(navigatorKey().current())->currentPage());
        QVERIFY(page);
        QTRY_VERIFY(!CustomToast::shown().isEmpty());
        QCOMPARE(CustomToast::shown().first().message, QStringLiteral("No Internet Available"));
        QVERIFY(!page->saveButton()->isEnabled());
        // The screen refers to the local provider, which is destroyed when this function returns.
        // Waiting for cleanup() would be too late, as it runs after that.
        m_host.clear();
    }

private:
    // Puts a new editor on top of the navigator. The tests only borrow the pointer and do not
    // delete it. Whether it has a current page depends on the width of the window when it opens.
    ProfileHomeScreen *open()
    {
        auto *editor = new ProfileHomeScreen(*m_provider);
        navigatorKey().push(editor);
        return editor;
    }

    testsupport::SettingsScreenHost m_host;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ProfileRepository> m_repository;
    std::unique_ptr<GeocodingService> m_geocoding;
    std::unique_ptr<ProfileProvider> m_provider;
};

TABLORIX_GUARDED_TEST_MAIN(TestProfileScreens)
#include "tst_profile_screens.moc"
