// The void-reason screens against the local stand-in of the back end: a
// reason added on the form is listed and stored for the offline readers,
// a refused or failed save says so with the failure toast, and the entry's
// switch and delete reach the server.
#include "backend_stub.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "local_database_source/models/shop/reference_models.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/void_reason/view/add_reason_screen.h"
#include "settings/void_reason/view/add_reason_widget.h"
#include "settings/void_reason/view/reason_list_widget.h"
#include "settings/void_reason/view/void_reason_delete_dialog.h"
#include "settings/void_reason/view/void_reason_screen.h"
#include "settings/provider/setting_provider.h"
#include "settings/void_reason/void_reason_provider.h"
#include "shared/controls/busy_button.h"
#include "settings/view/setting_screen.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/stand_in.h"
#include "support/fake_http_server.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using Reason = shop::OfflineShopVoidReasonDataModel;

namespace {

QStringList texts(const QList<Reason> &reasons)
{
    QStringList out;
    for (const Reason &reason : reasons)
        out.append(reason.reason);
    return out;
}

}   // namespace

class TestVoidReasonScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The store file is named before AppPref::init() runs, so the preferences live in this
        // run's temporary directory.
        AppPref::setStoreFile(m_dir.filePath(QStringLiteral("prefs.json")));
        QCoro::waitFor(AppPref::init());
        assets::setRoot(QStringLiteral(TABLORIX_SOURCE_DIR "/assets"));
        // The tests compare English wording, so the language has to be loaded; a failure here
        // stops the whole run, since QtTest runs no test after a failed initTestCase().
        QVERIFY(QCoro::waitFor(l10n::AppLocalizationsDelegate::load(l10n::Locale{QStringLiteral("en"), QString()})));
        m_window.resize(1280, 800);
        m_host = new QStackedWidget(&m_window);
        // No layout ties the host to the window, so both are sized by hand, here and wherever a
        // test changes the width.
        m_host->resize(1280, 800);
        m_window.show();
        navigatorKey().attach(m_host);
        CustomToast::setHost(&m_window);
    }

    void init()
    {
        // Toasts outlive a test, and one left over would spoil the exact toast lists compared
        // later.
        CustomToast::closeAll();
        // The same id is used later to pick this shop's reasons out of the box.
        QCoro::waitFor(AppPref::setShopId(QStringLiteral("1001")));
        // A fresh stand-in each time: its reasons change as the tests go.
        quint16 port = 0;
        standin::start(m_stub, port);
        // A failed check inside a helper only leaves the helper, so init() has to ask for itself;
        // going on would build a client for a port that was never set.
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(port));
        // Replacing the directory deletes the previous test's one, whose store cleanup() has
        // already destroyed.
        m_boxes = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<localdb::LocalStore>();
        m_store->init(m_boxes->path());
        // The order counts: directory, then adapters, then boxes, so the record types are known
        // before a box of them is opened.
        shop::registerReferenceAdapters(m_store->adapters());
        QVERIFY(m_store->openBox(QString::fromLatin1(shop::kShopVoidReasonBox)).ok());
        QVERIFY(m_store->openBox(QString::fromLatin1(shop::kMasterReasonBox)).ok());
        m_reasons = std::make_unique<settings::VoidReasonProvider>(*m_client, *m_store);
        // A plain pointer, because the pushed screen is disposed of through the navigator in
        // cleanup().
        m_screen = new settings::VoidReasonScreen(*m_reasons);
        navigatorKey().push(m_screen);
        // The narrow test leaves window and host 500 wide; without this the tests after it would
        // not have the form beside the list.
        m_window.resize(1280, 800);
        m_host->resize(1280, 800);
        // Only the wait for page 2 is patient. The compare after it is immediate, so the reasons
        // must be in by the time that page shows.
        QTRY_COMPARE(m_screen->list()->shownPage(), 2);
        QCOMPARE(texts(m_reasons->shopVoidReasons()),
                 QStringList({QStringLiteral("Customer changed their mind"), QStringLiteral("Dish burnt")}));
    }

    void cleanup()
    {
        // Popping goes on until the navigator refuses; a screen still current after that is
        // deleted directly.
        while (navigatorKey().pop()) {
        }
        if (navigatorKey().current())
            delete navigatorKey().current();
        // Runs pending deleteLater() calls now, while the provider that those widgets may refer to
        // still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The provider was given references to the client and the store, so it goes before the
        // store.
        m_reasons.reset();
        m_store.reset();
        m_stub.reset();
    }

    // What the form writes is what the shop's reasons are afterwards: the
    // list and the box the counter reads offline.
    void anAddedReasonIsListedAndStored()
    {
        settings::AddReasonWidget *form = m_screen->form();
        QVERIFY(form->isVisible());
        // The blanks on both sides are there to be trimmed: the list and the box are expected to
        // hold "Spilled drink".
        QTest::keyClicks(form->reasonField(), QStringLiteral("  Spilled drink  "));
        selectType(form, QStringLiteral("Kitchen"));
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);

        // The success toast is the only thing waited for; list, box and form are compared at once,
        // so all three must be up to date when it appears.
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Information),
                     QStringList{QStringLiteral("Reason added successfully")});
        const QStringList expected = {QStringLiteral("Customer changed their mind"), QStringLiteral("Dish burnt"),
                                      QStringLiteral("Spilled drink")};
        QCOMPARE(texts(m_reasons->shopVoidReasons()), expected);
        QCOMPARE(m_screen->list()->view()->model()->rowCount(), 3);
        // Row 2 is the new reason, after the two starting ones, and column 1 shows its type.
        QCOMPARE(m_screen->list()->view()->model()->index(2, 1).data().toString(), QStringLiteral("Kitchen"));
        // The box is read directly and then narrowed to shop 1001, which proves the reason was
        // stored and not merely held by the provider.
        const QList<Reason> stored = m_store->box<Reason>(QString::fromLatin1(shop::kShopVoidReasonBox)).values();
        QCOMPARE(texts(shop::voidReasonsOfShop(stored, QStringLiteral("1001"))), expected);
        QCOMPARE(stored.last().status, 1);
        QCOMPARE(form->reasonField()->text(), QString());
        // Index -1 means no type is chosen, so the next reason starts from an empty form.
        QCOMPARE(form->typeBox()->currentIndex(), -1);
    }

    // Every refusal and failure of the form uses the failure toast, and the
    // form keeps what it holds.
    void refusalsUseTheFailureToast_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("editedId");   // 0: adding
        QTest::addColumn<QString>("toast");
        QTest::newRow("no text") << ""
                                 << "Kitchen" << 0 << "Please fill all fields";
        // Blanks count as no text, yet the field must still hold all three of them afterwards.
        QTest::newRow("blanks only") << "   "
                                     << "Kitchen" << 0 << "Please fill all fields";
        QTest::newRow("no type") << "Cold food"
                                 << "" << 0 << "Please fill all fields";
        // Differs from the stored "Dish burnt" of type Kitchen in case only, so the duplicate
        // check has to ignore case.
        QTest::newRow("duplicate") << "DISH BURNT"
                                   << "Kitchen" << 0 << "This reason with the same type already exists!";
        // Passes the form's own checks; the refusal comes from the server, which does not accept
        // an edit of id 999.
        QTest::newRow("server refuses the edit") << "Gone cold"
                                                 << "Kitchen" << 999 << "Failed to update reason";
    }

    void refusalsUseTheFailureToast()
    {
        QFETCH(QString, text);
        QFETCH(QString, type);
        QFETCH(int, editedId);
        QFETCH(QString, toast);
        settings::AddReasonWidget *form = m_screen->form();
        // Editing starts with no text and no type, so what the row types is all the form holds.
        if (editedId)
            m_reasons->setEditingMode(true, editedId, QString(), std::nullopt);
        QTest::keyClicks(form->reasonField(), text);
        if (!type.isEmpty())
            selectType(form, type);
        QTest::mouseClick(form->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Failure), QStringList{toast});
        // Counts toasts of every kind, so a success toast beside the failure would be caught.
        QCOMPARE(CustomToast::shown().size(), 1);
        QCOMPARE(m_reasons->shopVoidReasons().size(), 2);
        QCOMPARE(form->reasonField()->text(), text);
        // A refused edit stays an edit, ready to be sent again; the adding rows must not slip into
        // edit mode.
        QCOMPARE(m_reasons->isEditing(), editedId != 0);
    }

    void switchingAndDeletingReachTheServer()
    {
        settings::ReasonListWidget *list = m_screen->list();
        // The list reports where a row's switch lies, and the click goes to the viewport because
        // that is where the view takes its mouse events.
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->switchRect(0).center());
        // value(0) gives a default record when the list is empty, so polling cannot run past its
        // end.
        QTRY_COMPARE(m_reasons->shopVoidReasons().value(0).status, 0);

        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->deleteRect(1).center());
        settings::VoidReasonDeleteDialog *dialog = nullptr;
        // The assignment sits inside the condition so that each retry searches again, and the
        // dialog found last is the one clicked.
        QTRY_VERIFY((dialog = m_window.findChild<settings::VoidReasonDeleteDialog *>()) != nullptr);
        QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
        // Row 1 was "Dish burnt", so only the first reason is left.
        QTRY_COMPARE(texts(m_reasons->shopVoidReasons()), QStringList{QStringLiteral("Customer changed their mind")});
        QVERIFY(CustomToast::shown().isEmpty());
    }

    // On a wide screen a second edit replaces the form's contents.
    void editingFillsTheFormBesideTheList()
    {
        settings::ReasonListWidget *list = m_screen->list();
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->editRect(0).center());
        // The second edit starts without closing the first; the form must then show row 1 and
        // nothing of row 0.
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->editRect(1).center());
        settings::AddReasonWidget *form = m_screen->form();
        QCOMPARE(form->reasonField()->text(), QStringLiteral("Dish burnt"));
        QCOMPARE(form->typeBox()->currentText(), QStringLiteral("Kitchen"));
        QCOMPARE(form->submitButton()->text(), l10n::tr("setting_update"));
        QVERIFY(form->closeButton()->isVisible());
        // Closing both empties the field and ends the edit in the provider.
        QTest::mouseClick(form->closeButton(), Qt::LeftButton);
        QCOMPARE(form->reasonField()->text(), QString());
        QVERIFY(!m_reasons->isEditing());
    }

    // Narrow: the form opens on its own page, which a save closes.
    void narrowAddOpensAndClosesTheFormPage()
    {
        m_window.resize(500, 800);
        m_host->resize(500, 800);
        QTRY_VERIFY(m_screen->list()->isNarrow());
        QVERIFY(!m_screen->form()->isVisible());
        auto *add = m_screen->list()->findChild<QPushButton *>(QStringLiteral("addReasonButton"));
        QVERIFY(add && add->isVisible());
        QTest::mouseClick(add, Qt::LeftButton);
        // The cast gives null when another kind of screen is current, which the next check
        // reports.
        auto *page = qobject_cast<settings::AddReasonScreen *>(navigatorKey().current());
        QVERIFY(page);
        QTest::keyClicks(page->form()->reasonField(), QStringLiteral("Wrong table"));
        // The page has a form of its own; the one inside m_screen is hidden at this width and must
        // not be used here.
        selectType(page->form(), QStringLiteral("Customer"));
        QTest::mouseClick(page->form()->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(navigatorKey().current(), m_screen);
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Information),
                 QStringList{QStringLiteral("Reason added successfully")});
        QCOMPARE(m_reasons->shopVoidReasons().size(), 3);
    }

    // The hub lists the card before the customer display's at any width,
    // and a tap opens the screen.
    void hubCardOpensTheScreen()
    {
        int opened = 0;
        nav::registry().provide<nav::Id::VoidReasons>([&opened]() -> QWidget * {
            ++opened;
            return new QWidget;
        });
        nav::registry().provide<nav::Id::CfdSettings>([]() -> QWidget * { return new QWidget; });
        {
            ApiSettings closed;
            closed.setBaseUrl(ApiEndpoint::Main, QUrl(testsupport::FakeHttpServer::closedBaseUrl()));
            auto offline = std::make_unique<ApiClient>(closed);
            settings::SettingProvider settingState(*offline, *m_store);
            // The holder's refresh may still be out: the client goes first, and
            // a reply deleted with it never reaches the holder.
            const auto clientFirst = qScopeGuard([&offline] { offline.reset(); });
            // Locals go in reverse order: first the hub, then the client through the guard, then
            // the state holder.
            settings::SettingScreen hub(settingState);
            hub.resize(1280, 800);
            hub.show();
            QCOMPARE(hub.shownCards(), QStringList({QStringLiteral("setting_add_reason"),
                                                    QStringLiteral("cfd_customer_display_settings")}));
            hub.resize(500, 800);
            // At 500 wide only the reason card is shown, so the tap that follows must raise the
            // count from 0 to 1.
            QCOMPARE(hub.shownCards(), QStringList{QStringLiteral("setting_add_reason")});
            QTest::mouseClick(hub.findChild<QFrame *>(QStringLiteral("settingCard")), Qt::LeftButton);
            QCOMPARE(opened, 1);
        }
        // The first builder holds a reference to the local counter and must not stay registered
        // once this test returns.
        nav::registry().clear();
    }

private:
    // setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice made by the
    // user, so the signal is sent by hand. A name the box does not list fails the test and leaves
    // the selection alone.
    static void selectType(settings::AddReasonWidget *form, const QString &name)
    {
        const int index = form->typeBox()->findText(name);
        QVERIFY(index >= 0);
        form->typeBox()->setCurrentIndex(index);
        emit form->typeBox()->activated(index);
    }

    QTemporaryDir m_dir;
    QWidget m_window;
    QStackedWidget *m_host = nullptr;
    std::unique_ptr<BackendStub> m_stub;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<QTemporaryDir> m_boxes;
    std::unique_ptr<localdb::LocalStore> m_store;
    std::unique_ptr<settings::VoidReasonProvider> m_reasons;
    // Not owned here; valid from the push in init() until cleanup().
    settings::VoidReasonScreen *m_screen = nullptr;
};

// The test object has a QWidget member, so the application must exist before it; QTEST_MAIN
// creates them in that order.
QTEST_MAIN(TestVoidReasonScreen)
#include "tst_void_reason_screen.moc"
