// The WhatsApp messaging campaigns against the local stand-in of the back
// end: the stored switches merged into the catalogue, a save that sends
// only what changed (a new kind as a new record, a known one by its status)
// and says success only when every change was taken, and the token, which
// is never shown, kept or logged in clear.
#include "backend_stub.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "settings/whatsapp/notification_item.h"
#include "settings/whatsapp/whatsapp_connect_api_widget.h"
#include "settings/whatsapp/whatsapp_provider.h"
#include "settings/whatsapp/whatsapp_screen.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/toggle_switch.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>

using settings::NotificationItem;
using settings::WhatsappProvider;

namespace {

QStringList g_logged;

// Qt takes a plain function as handler, so the lines go to a list at file level. Nothing is passed
// on to the earlier handler.
void keepLogLine(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_logged.append(message);
}

// Gives null for a kind the catalogue lacks. Callers use the pointer within the same statement,
// before the provider loads again.
const NotificationItem *itemOf(const WhatsappProvider &provider, const QString &type)
{
    for (const settings::NotificationCategory &category : provider.categories())
        for (const NotificationItem &item : category.items)
            if (item.notificationType == type)
                return &item;
    return nullptr;
}

// The result follows the catalogue, not the order of switching: a test that toggles payment_failed
// before order_delivered still finds order_delivered first.
QStringList switchedOn(const WhatsappProvider &provider)
{
    QStringList on;
    for (const settings::NotificationCategory &category : provider.categories())
        for (const NotificationItem &item : category.items)
            if (item.isEnabled)
                on.append(item.notificationType);
    return on;
}

// A button's text as read, without the escape of its "&".
QString shownText(const QAbstractButton *button)
{
    // text() returns a copy, so the button itself keeps its escaped text.
    return button->text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

}   // namespace

class TestWhatsappCampaigns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_host.start(); }

    void init()
    {
        CustomToast::closeAll();
        standin::start(m_stub, m_port);
        // A check that failed inside the helper does not end init() by itself, and without a
        // server the load below would be pointless.
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_whatsapp = std::make_unique<WhatsappProvider>(*m_client);
        // Every test starts from the loaded catalogue, so a toggle changes a known state.
        QCoro::waitFor(m_whatsapp->getAllData());
    }

    void cleanup()
    {
        // Taken down in the reverse of their making: screens, provider, client, server, so none
        // outlives what it refers to.
        m_host.clear();
        m_whatsapp.reset();
        m_client.reset();
        m_stub.reset();
    }

    void theStoredSwitchesInTheCatalogue()
    {
        QCOMPARE(m_whatsapp->totalMessages(), 128);
        QVERIFY(!m_whatsapp->hasApiKey());
        QCOMPARE(m_whatsapp->categories().size(), 4);
        QCOMPARE(m_whatsapp->savedStatuses().size(), 17);
        QCOMPARE(switchedOn(*m_whatsapp), QStringList{QStringLiteral("order_accepted")});
        // This kind has a record but is not switched on. The id, not the switch, tells a stored
        // kind from a new one.
        QCOMPARE(itemOf(*m_whatsapp, QStringLiteral("new_order_alert"))->id, std::optional<qint64>(2));
        QCOMPARE(itemOf(*m_whatsapp, QStringLiteral("new_order_alert"))->forWhom, QStringLiteral("2"));
        QCOMPARE(itemOf(*m_whatsapp, QStringLiteral("table_booking_cancelled"))->name,
                 QStringLiteral("Table Booking Cancelled"));
        // No id means the server has no record of this kind yet, which makes it the new kind in
        // the saving tests.
        QVERIFY(!itemOf(*m_whatsapp, QStringLiteral("payment_failed"))->id);
    }

    // A new kind goes out as a record, a known one by its status; another
    // terminal reads what was saved.
    void aCampaignSaved()
    {
        // The three toggles cover the cases: payment_failed has no record and must be created,
        // order_accepted goes off, and new_order_alert, stored as off, goes on.
        m_whatsapp->toggleNotificationStatus(QStringLiteral("payment_failed"));
        m_whatsapp->toggleNotificationStatus(QStringLiteral("order_accepted"));
        m_whatsapp->toggleNotificationStatus(QStringLiteral("new_order_alert"));
        // Twice is as never: nothing goes out for it.
        m_whatsapp->toggleNotificationStatus(QStringLiteral("invoice"));
        m_whatsapp->toggleNotificationStatus(QStringLiteral("invoice"));
        QCoro::waitFor(m_whatsapp->saveSettings());
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                 QStringList{l10n::tr("whatsapp_marketing_settings_updated_successfully")});
        QVERIFY(testsupport::toastTexts(CustomToast::Kind::Failure).isEmpty());
        QVERIFY(!m_whatsapp->isLoading());
        // A fresh provider has no memory of the toggles, so what it shows can only have come from
        // the server.
        WhatsappProvider anotherTill(*m_client);
        QCoro::waitFor(anotherTill.getAllData());
        QCOMPARE(switchedOn(anotherTill),
                 QStringList({QStringLiteral("payment_failed"), QStringLiteral("new_order_alert")}));
        QVERIFY(itemOf(anotherTill, QStringLiteral("payment_failed"))->id.has_value());
        // Still without an id: toggling it there and back must not have created a record.
        QVERIFY(!itemOf(anotherTill, QStringLiteral("invoice"))->id);
        // After saving, the first provider must match a fresh load in its whole catalogue, not
        // just in its switches.
        QCOMPARE(anotherTill.categories(), m_whatsapp->categories());
    }

    // The mended fault: one refused change used to end in the success
    // toast all the same.
    void aRefusedChangeIsNoSuccess()
    {
        // Another terminal stores the kind first; this one still thinks it new.
        WhatsappProvider anotherTill(*m_client);
        QCoro::waitFor(anotherTill.getAllData());
        anotherTill.toggleNotificationStatus(QStringLiteral("payment_failed"));
        QCoro::waitFor(anotherTill.saveSettings());
        // The other terminal's save succeeded and said so; its toast would break the check for no
        // success below.
        CustomToast::closeAll();
        m_whatsapp->toggleNotificationStatus(QStringLiteral("payment_failed"));
        // A second change that the server does take, so the save ends with one refused and one
        // accepted.
        m_whatsapp->toggleNotificationStatus(QStringLiteral("order_delivered"));
        QCoro::waitFor(m_whatsapp->saveSettings());
        QVERIFY(testsupport::toastTexts(CustomToast::Kind::Success).isEmpty());
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("something_went_wrong_please_try_again")});
        // Loaded again: the refused one shows the stored record, the taken one is on.
        QVERIFY(itemOf(*m_whatsapp, QStringLiteral("payment_failed"))->id.has_value());
        // order_accepted was on from the start, order_delivered was taken now, and payment_failed
        // is on because the other terminal stored it.
        QCOMPARE(switchedOn(*m_whatsapp),
                 QStringList({QStringLiteral("order_delivered"), QStringLiteral("order_accepted"),
                              QStringLiteral("payment_failed")}));
        QVERIFY(!m_whatsapp->isLoading());
    }

    // The token is stored, then only told apart: its last four characters,
    // and whether a typed one is it. No log line and no widget holds it.
    void theTokenIsNeverShownOrLogged()
    {
        // The word searched for below lies outside the last four characters, so showing the tail
        // is allowed while showing more is caught.
        const QString token = QStringLiteral("EAAG-secret-token-7Kq9");
        g_logged.clear();
        const QtMessageHandler before = qInstallMessageHandler(keepLogLine);
        QCoro::waitFor(m_whatsapp->addApiKey(token));
        WhatsappProvider anotherTill(*m_client);
        QCoro::waitFor(anotherTill.getAllData());
        // Put back before the first check, because a failing check returns at once and would leave
        // the handler installed.
        qInstallMessageHandler(before);
        for (const QString &line : std::as_const(g_logged))
            QVERIFY2(!line.contains(QStringLiteral("secret")), qPrintable(line));
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                 QStringList{l10n::tr("whatsapp_marketing_api_key_added_successfully")});
        // Both the provider that sent the token and the one that only loaded afterwards must know
        // the same about it.
        for (const WhatsappProvider *provider : {m_whatsapp.get(), &anotherTill}) {
            QVERIFY(provider->hasApiKey());
            QCOMPARE(provider->apiKeyTail(), QStringLiteral("7Kq9"));
            // Blanks at the end are ignored in the comparison, but one extra character makes it a
            // different token.
            QVERIFY(provider->isStoredApiKey(token + QStringLiteral("  ")));
            QVERIFY(!provider->isStoredApiKey(token + QStringLiteral("x")));
        }

        settings::WhatsappScreen screen(*m_whatsapp);
        screen.resize(1280, 800);
        settings::WhatsAppConnectApiWidget panel(*m_whatsapp, true);
        QCOMPARE(screen.tokenTitle()->text(), l10n::tr("whatsapp_marketing_api_connected"));
        // A stored token is not put back into the field; only the line beside it hints at it by
        // its tail.
        QCOMPARE(panel.tokenField()->text(), QString());
        QVERIFY(panel.storedLine()->text().endsWith(QStringLiteral("7Kq9)")));
        // The casts give the braced list a single element type, which it needs as the two widgets
        // differ.
        for (QWidget *shown : {static_cast<QWidget *>(&screen), static_cast<QWidget *>(&panel)}) {
            for (const QLabel *label : shown->findChildren<QLabel *>())
                QVERIFY(!label->text().contains(QStringLiteral("secret")));
            for (const QLineEdit *line : shown->findChildren<QLineEdit *>())
                QVERIFY(!line->text().contains(QStringLiteral("secret")));
        }
        QCOMPARE(shownText(panel.connectButton()), l10n::tr("whatsapp_marketing_validate_connect"));
        // Typing the stored token, even with a blank after it, turns the button to connected.
        QTest::keyClicks(panel.tokenField(), token + QStringLiteral(" "));
        QCOMPARE(shownText(panel.connectButton()), l10n::tr("whatsapp_marketing_connected"));
        // The first backspace takes only the blank, so the token still matches; the second takes
        // its last character, and the button offers to connect again.
        QTest::keyClick(panel.tokenField(), Qt::Key_Backspace);
        QTest::keyClick(panel.tokenField(), Qt::Key_Backspace);
        QCOMPARE(shownText(panel.connectButton()), l10n::tr("whatsapp_marketing_validate_connect"));
    }

    void aBlankTokenIsNotSent()
    {
        settings::WhatsAppConnectApiWidget panel(*m_whatsapp, false);
        QTest::keyClicks(panel.tokenField(), QStringLiteral("   "));
        QTest::mouseClick(panel.connectButton(), Qt::LeftButton);
        // Compared without waiting, so the panel has to refuse at the click itself, before any
        // request.
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{QStringLiteral("Please enter token")});
        QVERIFY(!m_whatsapp->isSaving());
        QVERIFY(!m_whatsapp->hasApiKey());
    }

    // The screen loads when it opens and saves with its button; a switch
    // follows the state holder.
    void theScreenSavesASwitch()
    {
        auto *screen = new settings::WhatsappScreen(*m_whatsapp);
        navigatorKey().push(screen);
        // The loader disappearing marks the end of the load, after which the count and the title
        // can be compared directly.
        QTRY_VERIFY(!screen->isLoaderShown());
        QCOMPARE(screen->countText()->text(), QStringLiteral("128"));
        QCOMPARE(screen->tokenTitle()->text(), l10n::tr("whatsapp_marketing_connect_api"));
        ToggleSwitch *toggle = nullptr;
        QTRY_VERIFY((toggle = screen->findChild<ToggleSwitch *>(QStringLiteral("switch_order_ready_for_pickup"))));
        QVERIFY(!toggle->isChecked());
        toggle->click();
        // The click must reach the provider, since the save sends its state and not the widget's.
        QTRY_VERIFY(itemOf(*m_whatsapp, QStringLiteral("order_ready_for_pickup"))->isEnabled);
        QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                     QStringList{l10n::tr("whatsapp_marketing_settings_updated_successfully")});
        QTRY_VERIFY(!screen->isLoaderShown());
        // Looked up again, because the switches may have been rebuilt after the save and the old
        // pointer must not be relied on.
        QTRY_VERIFY((toggle = screen->findChild<ToggleSwitch *>(QStringLiteral("switch_order_ready_for_pickup"))));
        QVERIFY(toggle->isChecked());
    }

    // Replies the stand-in does not give: a count that is no number, a
    // record of the wrong form, a time-out.
    void repliesTheStandInDoesNotGive()
    {
        // Uses a server, client and provider of its own, since here the test dictates the replies.
        testsupport::FakeHttpServer fake;
        QVERIFY(fake.start());
        ApiClient client(testsupport::settingsAt(fake.baseUrl()));
        WhatsappProvider whatsapp(client);
        fake.reply("GET", QStringLiteral("/api/UserMaster/GetShopWhatsAppNotificationCount"),
                   testsupport::CannedReply::json(R"({"message":"Success","data":{"total_message":"abc"}})"));
        fake.reply("GET", QStringLiteral("/api/WhatsappMaster/GetWhatsappApiKey"),
                   testsupport::CannedReply::json(R"({"message":"Success","data":[]})"));
        // Two records of one kind, with the status once as text and once as a number. The second
        // wins, so the kind ends with id 4 and switched off.
        fake.reply(
            "GET", QStringLiteral("/api/UserMaster/GetWhatsappNotificationCampaign"),
            testsupport::CannedReply::json(
                R"({"message":"Success","data":[{"id":3,"notification_type":"invoice","status":"1"},{"id":4,"notification_type":"invoice","status":0}]})"));
        QCoro::waitFor(whatsapp.getAllData());
        // The unreadable count "abc" becomes 0 and does not stop the campaigns from loading.
        QCOMPARE(whatsapp.totalMessages(), 0);
        QVERIFY(!whatsapp.hasApiKey());
        // The later record of a kind counts.
        QCOMPARE(itemOf(whatsapp, QStringLiteral("invoice"))->id, std::optional<qint64>(4));
        QVERIFY(!itemOf(whatsapp, QStringLiteral("invoice"))->isEnabled);
        // An id that is no number makes the reply unusable: a failure toast appears and the record
        // loaded before, id 4, stays.
        fake.reply("GET", QStringLiteral("/api/UserMaster/GetWhatsappNotificationCampaign"),
                   testsupport::CannedReply::json(
                       R"({"message":"Success","data":[{"id":"x","notification_type":"invoice"}]})"));
        // Leaves only the toast of the next call to be counted.
        CustomToast::closeAll();
        QCoro::waitFor(whatsapp.getNotificationSettings());
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                 QStringList{l10n::tr("something_went_wrong_please_try_again")});
        QCOMPARE(itemOf(whatsapp, QStringLiteral("invoice"))->id, std::optional<qint64>(4));
    }

private:
    testsupport::SettingsScreenHost m_host;
    // Declared in the order they depend on each other, so that destruction, which runs backwards,
    // also takes the provider first and the server last.
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<WhatsappProvider> m_whatsapp;
};

TABLORIX_GUARDED_TEST_MAIN(TestWhatsappCampaigns)
#include "tst_whatsapp_campaigns.moc"
