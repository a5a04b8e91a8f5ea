// The kitchen-display terminal screen against the local stand-in of the
// back end: a terminal added on the form with two of the menu's categories
// is what every till then downloads; a refused save or deletion says so
// with the failure toast and keeps what was entered; the narrow layout
// pushes the form as a page.
#include "backend_stub.h"
#include "core/local_db/local_store.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "settings/kds_terminal/delete_kds_terminal_dialog.h"
#include "settings/kds_terminal/kds_terminal_form_widget.h"
#include "settings/kds_terminal/kds_terminal_list_widget.h"
#include "settings/kds_terminal/kds_terminal_provider.h"
#include "settings/kds_terminal/kds_terminal_screen.h"
#include "settings/provider/setting_provider.h"
#include "settings/view/setting_screen.h"
#include "shared/controls/busy_button.h"
#include "shared/navigation/app_registry.h"
#include "shared/navigation/navigator.h"
#include "shared/toast/custom_toast.h"
#include "support/fake_http_server.h"
#include "support/guarded_test_main.h"
#include "support/settings_screen_host.h"
#include "support/stand_in.h"
#include "support/ui_lookups.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using settings::KdsTerminalProvider;

namespace {

QStringList namesOf(const QList<settings::KdsTerminal> &terminals)
{
    QStringList names;
    for (const settings::KdsTerminal &terminal : terminals)
        names.append(terminal.terminalName);
    return names;
}

}   // namespace

class TestKdsTerminalScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_host.start(); }

    void init()
    {
        CustomToast::closeAll();
        // A fresh stand-in each time: its terminals change as the tests go.
        standin::start(m_stub, m_port);
        if (QTest::currentTestFailed())
            return;
        m_client = std::make_unique<ApiClient>(standin::settingsFor(m_port));
        m_terminals = std::make_unique<KdsTerminalProvider>(*m_client);
        m_screen = new settings::KdsTerminalScreen(*m_terminals);
        navigatorKey().push(m_screen);
        resize(1280);
        QTRY_VERIFY(!m_terminals->categories().isEmpty() && !m_terminals->isCategoriesLoading());
        QCOMPARE(namesOf(m_terminals->terminals()), QStringList{QStringLiteral("Main Kitchen")});
    }

    void cleanup()
    {
        m_host.clear();
        m_terminals.reset();
        m_stub.reset();
    }

    // What the owner adds is what the stand-in keeps and another till reads.
    void aTerminalAddedWithTwoCategories()
    {
        settings::KdsTerminalFormWidget *form = m_screen->form();
        QCOMPARE(form->heading()->text(), l10n::tr("setting_add_new_terminal"));
        QVERIFY(!form->saveButton()->isEnabled());
        QTest::keyClicks(form->nameField(), QStringLiteral("Pass"));
        QVERIFY(!form->saveButton()->isEnabled());
        const QList<settings::KdsCategory> offered = m_terminals->categories();
        QVERIFY(offered.size() >= 3);
        tapCategory(form, 2);
        tapCategory(form, 0);
        QCOMPARE(m_terminals->selectedCategoryIds(), QList<int>({offered.at(2).id, offered.at(0).id}));
        QVERIFY(form->saveButton()->isEnabled());
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);

        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                     QStringList{QStringLiteral("Terminal added successfully")});
        QCOMPARE(namesOf(m_terminals->terminals()),
                 QStringList({QStringLiteral("Main Kitchen"), QStringLiteral("Pass")}));
        QCOMPARE(m_screen->list()->view()->model()->rowCount(), 2);
        QCOMPARE(m_terminals->terminals().last().categoryIds, QList<int>({offered.at(2).id, offered.at(0).id}));
        QCOMPARE(form->nameField()->text(), QString());
        QVERIFY(m_terminals->selectedCategoryIds().isEmpty());
        QVERIFY(!form->saveButton()->isEnabled());

        KdsTerminalProvider anotherTill(*m_client);
        QCoro::waitFor(anotherTill.fetchKdsTerminals());
        QCOMPARE(anotherTill.terminals(), m_terminals->terminals());
    }

    // The categories offered are the menu's: one the owner adds to the menu
    // is offered the next time the screen loads.
    void aCategoryAddedToTheMenuIsOffered()
    {
        ApiRequest adding =
            ApiRequest::post(ApiEndpoint::Main, QStringLiteral("/api/MenuMaster/AddStoreCategoryWithSubCategory"),
                             {{"shop_id", "1001"}, {"cate_name", "Breakfast Bar"}});
        QVERIFY(QCoro::waitFor(m_client->send(std::move(adding))).ok());
        QCoro::waitFor(m_terminals->fetchKdsCategories());
        QStringList names;
        for (const settings::KdsCategory &category : m_terminals->categories())
            names.append(category.name);
        QVERIFY2(names.contains(QStringLiteral("Breakfast Bar")), qPrintable(names.join(QLatin1Char(','))));
        QCOMPARE(names.first(), QStringLiteral("Pizzas"));
    }

    // On a wide screen a row's edit fills the form beside the list; ticks
    // there leave the listed terminal as it is until saved, and the close
    // returns the form to adding.
    void editingFillsTheFormBesideTheList()
    {
        settings::KdsTerminalListWidget *list = m_screen->list();
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->editRect(0).center());
        settings::KdsTerminalFormWidget *form = m_screen->form();
        QCOMPARE(form->nameField()->text(), QStringLiteral("Main Kitchen"));
        QCOMPARE(form->heading()->text(), l10n::tr("setting_update_terminal"));
        QCOMPARE(form->saveButton()->text(), l10n::tr("setting_update_terminal"));
        const QList<int> listed = m_terminals->terminals().first().categoryIds;
        QCOMPARE(m_terminals->selectedCategoryIds(), listed);
        tapCategory(form, 5);
        QCOMPARE(m_terminals->terminals().first().categoryIds, listed);
        QVERIFY(form->closeButton()->isVisible());
        QTest::mouseClick(form->closeButton(), Qt::LeftButton);
        QVERIFY(!m_terminals->isEditing());
        QCOMPARE(form->nameField()->text(), QString());
        QCOMPARE(form->saveButton()->text(), l10n::tr("setting_add_terminal"));
    }

    // The server refused the update (the terminal is gone): the failure
    // toast with its words, and the form as it was.
    void aRefusedSaveKeepsTheForm()
    {
        settings::KdsTerminal gone;
        gone.terminalId = 999;
        gone.terminalName = QStringLiteral("Old pass");
        gone.categoryIds = {m_terminals->categories().first().id};
        m_terminals->setKdsEditData(gone);
        settings::KdsTerminalFormWidget *form = m_screen->form();
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                     QStringList{QStringLiteral("no such terminal")});
        QVERIFY(testsupport::toastTexts(CustomToast::Kind::Success).isEmpty());
        QCOMPARE(form->nameField()->text(), QStringLiteral("Old pass"));
        QCOMPARE(m_terminals->editingTerminalId(), 999);
        QCOMPARE(m_terminals->selectedCategoryIds(), gone.categoryIds);
        QTRY_VERIFY(form->saveButton()->isEnabled());
    }

    void deletingATerminal()
    {
        settings::KdsTerminalListWidget *list = m_screen->list();
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->deleteRect(0).center());
        settings::DeleteKdsTerminalDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_host.window().findChild<settings::DeleteKdsTerminalDialog *>()) != nullptr);
        QPointer<settings::DeleteKdsTerminalDialog> open(dialog);
        QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(!open || !open->isVisible());
        QCOMPARE(testsupport::toastTexts(CustomToast::Kind::Success),
                 QStringList{QStringLiteral("Terminal deleted successfully")});
        QTRY_VERIFY(m_terminals->terminals().isEmpty() && !m_terminals->isTerminalsLoading());
        // The empty state; the wide list adds through the form beside it.
        QCOMPARE(list->shownPage(), 1);
        QVERIFY(!list->emptyAddButton()->isVisible());
    }

    // A deletion the server refused leaves the dialog open, with the
    // failure toast, and the list as it was.
    void aRefusedDeletionKeepsTheDialog()
    {
        settings::KdsTerminalListWidget *list = m_screen->list();
        QTest::mouseClick(list->view()->viewport(), Qt::LeftButton, {}, list->deleteRect(0).center());
        settings::DeleteKdsTerminalDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_host.window().findChild<settings::DeleteKdsTerminalDialog *>()) != nullptr);
        // Another till deletes it first.
        KdsTerminalProvider anotherTill(*m_client);
        QCOMPARE(QCoro::waitFor(anotherTill.deleteKdsTerminal(m_terminals->terminals().first().terminalId)), 1);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Error deleting KDS terminal: ")));
        QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
        QTRY_COMPARE(testsupport::toastTexts(CustomToast::Kind::Failure),
                     QStringList{QStringLiteral("no such terminal")});
        QVERIFY(dialog->isVisible());
        QTRY_VERIFY(dialog->deleteButton()->isEnabled());
        QCOMPARE(namesOf(m_terminals->terminals()), QStringList{QStringLiteral("Main Kitchen")});
    }

    // Narrow: the list alone with its add button; the form is a page that
    // an accepted save closes.
    void narrowAddOpensTheFormPage()
    {
        resize(500);
        settings::KdsTerminalListWidget *list = m_screen->list();
        QTRY_VERIFY(list->isNarrow());
        QVERIFY(!m_screen->form()->isVisible());
        QVERIFY(list->addButton()->isVisible());
        // An edit left unsaved is not what the add button opens.
        m_terminals->setKdsEditData(m_terminals->terminals().first());
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        auto *page = qobject_cast<settings::KdsTerminalFormWidget *>(navigatorKey().current());
        QVERIFY(page);
        QVERIFY(!page->heading());
        QVERIFY(!m_terminals->isEditing());
        QCOMPARE(page->nameField()->text(), QString());
        QTRY_VERIFY(page->shownCategoryPage() == 2);
        QTest::keyClicks(page->nameField(), QStringLiteral("Bar"));
        tapCategory(page, 1);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        QTRY_COMPARE(navigatorKey().current(), m_screen);
        QCOMPARE(namesOf(m_terminals->terminals()),
                 QStringList({QStringLiteral("Main Kitchen"), QStringLiteral("Bar")}));
    }

    // Kitchen displays are a counter setting: the hub's card shows in the
    // counter modes only, and opens the screen.
    void hubCardFollowsTheShopMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("shown");
        QTest::newRow("counter") << 0 << true;
        QTest::newRow("online") << 1 << false;
        QTest::newRow("both") << 2 << true;
    }

    void hubCardFollowsTheShopMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, shown);
        nav::registry().provide<nav::Id::KdsTerminalSettings>([]() -> QWidget * { return new QWidget; });
        const auto cleared = qScopeGuard([] { nav::registry().clear(); });
        for (int width : {500, 1280})
            QCOMPARE(testsupport::SettingsScreenHost::hubCards(mode, width)
                         .contains(QStringLiteral("setting_kds_terminal_settings")),
                     shown);
    }

private:
    void resize(int width) { m_host.resize(width); }

    static void tapCategory(settings::KdsTerminalFormWidget *form, int row)
    {
        const QRect tile = form->categoryRect(row);
        QVERIFY2(tile.isValid(), "no such category row");
        form->categoryView()->scrollTo(form->categoryView()->model()->index(row, 0));
        QTest::mouseClick(form->categoryView()->viewport(), Qt::LeftButton, {}, form->categoryRect(row).center());
    }

    testsupport::SettingsScreenHost m_host;
    std::unique_ptr<BackendStub> m_stub;
    quint16 m_port = 0;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<KdsTerminalProvider> m_terminals;
    settings::KdsTerminalScreen *m_screen = nullptr;
};

TABLORIX_GUARDED_TEST_MAIN(TestKdsTerminalScreen)
#include "tst_kds_terminal_screen.moc"
