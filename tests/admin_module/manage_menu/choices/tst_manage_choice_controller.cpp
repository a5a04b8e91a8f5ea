// The choice group state over a repository whose replies the test releases:
// order and search, the duplicate-name rules, creating, renaming, adding an
// option and deleting with their refusals, the switches with their guards
// and time-outs, and the menu-change notice after each accepted change.
#include "admin_module/manage_menu/choices/repository/manage_choice_repository.h"
#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/completion_token.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"
#include "support/english_texts.h"
#include "support/manual_timers.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using asyncutil::CompletionToken;
using managechoice::ChoiceWriteResult;
using managechoice::ManageChoiceController;
using managechoice::ManageChoiceModel;
using managechoice::ManageChoiceOptionModel;

using menutest::kTimeout;
using menutest::lastToast;

namespace {

// soldOut and active are flags of 0 or 1. The defaults give a group that is on sale and switched
// on; Bread in init() is the one fixture that passes other values.
ManageChoiceModel group(int id, const QString &name, QList<ManageChoiceOptionModel> options, int soldOut = 0,
                        int active = 1)
{
    ManageChoiceModel model;
    model.choiceId = id;
    model.choiceName = name;
    model.options = std::move(options);
    model.soldOutFlag = soldOut;
    model.isActive = active;
    return model;
}

ManageChoiceOptionModel option(int id, const QString &name, int soldOut = 0)
{
    ManageChoiceOptionModel model;
    model.optionId = id;
    model.optionName = name;
    model.soldOutFlag = soldOut;
    return model;
}

// Each reply waits for `gate`.
class FakeChoices final : public managechoice::ManageChoiceRepository, public menutest::GatedList<ManageChoiceModel> {
public:
    explicit FakeChoices(ApiClient &client) : ManageChoiceRepository(client) {}

    bool accept = true;
    bool offline = false;   // the switches find no connection
    // The reply of all the writes except the switches. Its message is what the user sees in the
    // toast, and false stands for a refusal by the server. Unlike a real server, the fake does not
    // change its list on success, so a test that needs a reload to show something new must put it
    // there itself.
    ChoiceWriteResult writeResult{QStringLiteral("Done"), true};

    QCoro::Task<QList<ManageChoiceModel>> getChoices(QString shopId) override
    {
        // GatedList supplies `calls`, `gate`, `list` and `listFailure`; the line passed here is
        // what gets logged, "list 77" in these tests.
        return listed(QStringLiteral("list %1").arg(shopId));
    }
    QCoro::Task<ChoiceWriteResult> addChoice(QString name, QStringList options, QString shopId) override
    {
        // Logged before the reply is awaited, so a held request can already be checked. The shop
        // id comes last: "add Pizza Toppings [Olives,Corn] 77".
        calls << QStringLiteral("add %1 [%2] %3").arg(name, options.join(QLatin1Char(',')), shopId);
        co_return co_await reply();
    }
    QCoro::Task<ChoiceWriteResult> addChoiceOption(int choiceId, QString optionName) override
    {
        calls << QStringLiteral("add option %1 %2").arg(choiceId).arg(optionName);
        co_return co_await reply();
    }
    QCoro::Task<ChoiceWriteResult> updateChoiceName(int choiceId, QString name) override
    {
        calls << QStringLiteral("rename %1 %2").arg(choiceId).arg(name);
        co_return co_await reply();
    }
    QCoro::Task<ChoiceWriteResult> deleteChoice(int choiceId) override
    {
        calls << QStringLiteral("delete %1").arg(choiceId);
        co_return co_await reply();
    }
    QCoro::Task<ChoiceWriteResult> deleteChoiceOption(int optionId) override
    {
        calls << QStringLiteral("delete option %1").arg(optionId);
        co_return co_await reply();
    }
    QCoro::Task<bool> updateChoiceStatus(int choiceId, int status) override
    {
        calls << QStringLiteral("status %1 %2").arg(choiceId).arg(status);
        co_return co_await answer();
    }
    QCoro::Task<bool> updateChoiceSoldOut(int choiceId, int flag, QString shopId) override
    {
        calls << QStringLiteral("soldout %1 %2 %3").arg(choiceId).arg(flag).arg(shopId);
        co_return co_await answer();
    }
    QCoro::Task<bool> updateOptionSoldOut(int choiceId, int flag, int optionId) override
    {
        calls << QStringLiteral("option soldout %1 %2 %3").arg(choiceId).arg(flag).arg(optionId);
        co_return co_await answer();
    }

private:
    QCoro::Task<ChoiceWriteResult> reply() { return menutest::afterGate(gate, &writeResult); }
    // `offline` is looked at when the switch is called, and that failure comes at once without
    // waiting for the gate; `accept` is answered through the gate.
    QCoro::Task<bool> answer() { return offline ? noConnection() : menutest::afterGate(gate, &accept); }
    // The raw message of this error is technical on purpose: the test expects the translated text
    // for a lost connection in the toast instead, so the controller must go by the kind of error.
    static QCoro::Task<bool> noConnection()
    {
        ApiError error;
        error.kind = ApiErrorKind::NoConnection;
        error.message = QStringLiteral("no connection (refused): GET 127.0.0.1/switch");
        throw OperationFailure(error);
        // Not reached, but a co_return makes this function a coroutine, so the exception is kept
        // in the task and thrown where the task is awaited, as with a real request, not at the
        // call.
        co_return false;
    }
};

// Joins the group names with commas in list order, so one string comparison checks both content
// and order.
QString names(const QList<ManageChoiceModel> &choices)
{
    return menutest::names(choices, &ManageChoiceModel::choiceName);
}

}   // namespace

// The base class supplies the client, the hand-driven timers, the notice counter and the sync
// provider. The time limits run on those timers, so a test reaches a time-out with
// m_timers.advance() instead of waiting.
class TestManageChoiceController : public menutest::StateTestCase {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void listIsNewestFirstAndSearchesOptionsToo();
    void failedLoadEmptiesTheListButATimeOutKeepsIt();
    void duplicateNames_data();
    void duplicateNames();
    void draftOptions();
    void addChoiceSendsTrimmedNameAndOptions();
    void addChoiceRefusals_data();
    void addChoiceRefusals();
    void createdButNotRefreshedStillSucceeds();
    void renameRules();
    void addOptionRefusesADuplicateOfTheGroup();
    void deleteRemovesOrShowsTheServersReason();
    void switchesFlipAndSendTheNotice_data();
    void switchesFlipAndSendTheNotice();
    void refusedOrLateSwitchChangesNothing_data();
    void refusedOrLateSwitchChangesNothing();
    void secondTapWhileOneRunsSendsNothing();
    void deleteOptionKeepsTheLastOne();

private:
    QCoro::Task<> toggle(const QString &kind, const ManageChoiceModel &target);

    std::unique_ptr<FakeChoices> m_choices;
    std::unique_ptr<ManageChoiceController> m_controller;
};

// The texts come first because some expected toasts are written out in English, such as "Choice
// status disabled", and the data functions, which run after this, call tr() for others.
void TestManageChoiceController::initTestCase()
{
    QVERIFY(tablorix_test::loadEnglishTexts());
    openBench();
}

void TestManageChoiceController::init()
{
    m_choices = std::make_unique<FakeChoices>(*m_client);
    // The ids are stored as 3, 12, 7, in neither order, so a missing sort would show. Each group
    // has a part to play: Spicy has one option on sale and one sold out, Bread is sold out,
    // switched off and has a single option, and Toppings matches "spi" through its option alone.
    m_choices->list = {group(3, QStringLiteral("Toppings"), {option(31, QStringLiteral("Spinach"))}),
                       group(12, QStringLiteral("Spicy"),
                             {option(121, QStringLiteral("Mild")), option(122, QStringLiteral("Hot"), 1)}),
                       group(7, QStringLiteral("Bread"), {option(71, QStringLiteral("Naan"))}, 1, 0)};
    // Before the controller, which takes m_sync by reference and has to get the renewed one.
    renewNotices();
    m_controller = std::make_unique<ManageChoiceController>(*m_choices, *m_sync, m_timers.factory());
    QCoro::waitFor(m_controller->getChoices());
    // Drops the "list 77" of the load above, so each test's log starts with its own first request.
    m_choices->calls.clear();
    CustomToast::closeAll();
}

void TestManageChoiceController::cleanup()
{
    // Lets a request that is still held finish while the controller exists; only then is the
    // controller destroyed. The fake stays until the next init() replaces it.
    m_choices->gate.complete();
    m_controller.reset();
    CustomToast::closeAll();
}

void TestManageChoiceController::listIsNewestFirstAndSearchesOptionsToo()
{
    QCOMPARE(names(m_controller->choices()), QStringLiteral("Spicy,Bread,Toppings"));
    // The search text is trimmed and its case ignored: "  SPI " becomes "spi", which is in Spicy
    // and in Spinach.
    m_controller->filterChoices(QStringLiteral("  SPI "));
    QCOMPARE(names(m_controller->filteredChoices()), QStringLiteral("Spicy,Toppings"));   // Spinach is an option
    m_controller->filterChoices(QStringLiteral("mil"));
    QCOMPARE(names(m_controller->filteredChoices()), QStringLiteral("Spicy"));
    // A reload keeps the search.
    QCoro::waitFor(m_controller->getChoices());
    // One request in the whole test so far: the reload. Searching works on the loaded list and
    // asks the server for nothing.
    QCOMPARE(m_choices->calls, QStringList{QStringLiteral("list 77")});
    QCOMPARE(names(m_controller->filteredChoices()), QStringLiteral("Spicy"));
    QVERIFY(m_controller->addDraftOption(QStringLiteral("x")));
    // Clears both the search and the draft options, which is why one of each is set up before the
    // call.
    m_controller->resetViewState();
    QCOMPARE(m_controller->filteredChoices().size(), 3);
    QVERIFY(m_controller->newOptions().isEmpty());
}

void TestManageChoiceController::failedLoadEmptiesTheListButATimeOutKeepsIt()
{
    m_choices->gate = CompletionToken();
    // The task starts running when it is called, so isLoading() is already true on the next line,
    // before anything awaits it.
    auto late = m_controller->getChoices();
    QVERIFY(m_controller->isLoading());
    // Reaching the limit ends the load without a reply. A time-out says nothing about the list, so
    // the three groups stay on show.
    m_timers.advance(ManageChoiceController::kRequestLimit);
    QCoro::waitFor(std::move(late));
    QCOMPARE(m_controller->choices().size(), 3);
    QCOMPARE(lastToast().message, l10n::tr(kTimeout));
    QVERIFY(!m_controller->isLoading());
    // The held reply would now be an empty list, so the next check would find 0 groups, not 3, if
    // the abandoned request could still store its result.
    m_choices->list = {};
    m_choices->gate.complete();   // the late reply changes nothing
    QCOMPARE(m_controller->choices().size(), 3);

    // The gate is open by now, so this load fails straight away. Unlike a time-out, such a failure
    // empties both lists, and the toast shows a fixed translated text, not the message given here.
    m_choices->listFailure = OperationFailure(QStringLiteral("Failed to get choices: no route"));
    QCoro::waitFor(m_controller->getChoices());
    QVERIFY(m_controller->choices().isEmpty());
    QVERIFY(m_controller->filteredChoices().isEmpty());
    QCOMPARE(lastToast().kind, CustomToast::Kind::Failure);
    QCOMPARE(lastToast().message, l10n::tr("managemenu_failed_to_get_choices"));
}

// `exclude` is the id of the group being renamed, which must not count as its own duplicate:
// "SPICY" is free for group 12, but "bread" belongs to group 7. Whole names are compared, a blank
// is no duplicate because other checks refuse it, and option names don't count.
void TestManageChoiceController::duplicateNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("exclude");   // 0: none
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("same") << "Spicy" << 0 << true;
    QTest::newRow("other case") << "sPICY" << 0 << true;
    QTest::newRow("blanks around") << "  spicy  " << 0 << true;
    QTest::newRow("renamed to itself") << "SPICY" << 12 << false;
    QTest::newRow("renamed onto another") << "bread" << 12 << true;
    QTest::newRow("a part of a name") << "Spic" << 0 << false;
    QTest::newRow("blank") << "   " << 0 << false;
    QTest::newRow("an option's name") << "Mild" << 0 << false;
}

void TestManageChoiceController::duplicateNames()
{
    QFETCH(QString, name);
    QFETCH(int, exclude);
    QFETCH(bool, duplicate);
    // 0 in the table stands for no exclusion and is passed on as an empty optional.
    QCOMPARE(m_controller->isDuplicateChoiceName(name, exclude ? std::optional<int>(exclude) : std::nullopt),
             duplicate);
}

void TestManageChoiceController::draftOptions()
{
    // Stored as "Mild", without its blanks; the next line then fails because the check for repeats
    // ignores case.
    QVERIFY(m_controller->addDraftOption(QStringLiteral(" Mild ")));
    QVERIFY(!m_controller->addDraftOption(QStringLiteral("MILD")));
    QCOMPARE(lastToast().message, l10n::tr("managemenu_option_name_already_exists"));
    QVERIFY(!m_controller->addDraftOption(QStringLiteral("  ")));
    QCOMPARE(lastToast().message, l10n::tr("managemenu_enter_valid_choice_option"));
    QVERIFY(m_controller->addDraftOption(QStringLiteral("Hot")));
    QCOMPARE(m_controller->newOptions(), (QStringList{QStringLiteral("Mild"), QStringLiteral("Hot")}));
    // Removing is stricter than adding: "mild" could not be added beside "Mild", yet it doesn't
    // remove it either.
    m_controller->removeDraftOption(QStringLiteral("mild"));   // exact text only
    QCOMPARE(m_controller->newOptions().size(), 2);
    m_controller->removeDraftOption(QStringLiteral("Mild"));
    QCOMPARE(m_controller->newOptions(), QStringList{QStringLiteral("Hot")});
    m_controller->clearDraftOptions();
    QVERIFY(m_controller->newOptions().isEmpty());
}

void TestManageChoiceController::addChoiceSendsTrimmedNameAndOptions()
{
    m_controller->addDraftOption(QStringLiteral("Olives"));
    m_controller->addDraftOption(QStringLiteral("Corn"));
    // The fake doesn't store what it is told to add, so the created group is put in its list
    // beforehand for the reload to find. Id 20 is above 12, which makes it the first name.
    m_choices->list.append(group(20, QStringLiteral("Pizza Toppings"), {option(201, QStringLiteral("Olives"))}));
    m_choices->gate = CompletionToken();
    // Runs up to the held reply, so the saving flag is set and the request logged by the time the
    // call returns.
    auto adding = m_controller->addChoice(QStringLiteral("  Pizza Toppings "));
    QVERIFY(m_controller->isSaving());
    auto second = m_controller->addChoice(QStringLiteral("Other"));   // refused at once while saving
    QVERIFY(!QCoro::waitFor(std::move(second)));
    m_choices->gate.complete();
    QVERIFY(QCoro::waitFor(std::move(adding)));
    // One add and one reload: the second call, made while the first was saving, left no trace in
    // the log.
    QCOMPARE(m_choices->calls,
             (QStringList{QStringLiteral("add Pizza Toppings [Olives,Corn] 77"), QStringLiteral("list 77")}));
    QVERIFY(!m_controller->isSaving());
    QVERIFY(m_controller->newOptions().isEmpty());
    QCOMPARE(m_notices->sent, 1);
    QCOMPARE(names(m_controller->choices()).section(QLatin1Char(','), 0, 0), QStringLiteral("Pizza Toppings"));
    QCOMPARE(lastToast().kind, CustomToast::Kind::Success);
    // The success toast shows the server's own message, here the fake's "Done".
    QCOMPARE(lastToast().message, QStringLiteral("Done"));
}

// `outcome` decides both how the reply is driven and how many requests are expected: none for 0,
// one for 1 and 2. A request that fails is not followed by a reload.
void TestManageChoiceController::addChoiceRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withOption");
    QTest::addColumn<int>("outcome");   // 0 nothing sent, 1 refused by server, 2 time-out
    QTest::addColumn<QString>("toast");
    QTest::newRow("duplicate with blanks")
        << "  spicy " << true << 0 << l10n::tr("managemenu_choice_name_already_exists");
    QTest::newRow("no options") << "Sauces" << false << 0 << l10n::tr("managemenu_enter_valid_choice_option");
    QTest::newRow("blank name") << "   " << true << 0 << QString();
    QTest::newRow("server refuses") << "Sauces" << true << 1 << "Choice name already exists";
    QTest::newRow("time-out") << "Sauces" << true << 2 << l10n::tr(kTimeout);
}

void TestManageChoiceController::addChoiceRefusals()
{
    QFETCH(QString, name);
    QFETCH(bool, withOption);
    QFETCH(int, outcome);
    QFETCH(QString, toast);
    if (withOption)
        m_controller->addDraftOption(QStringLiteral("Mayo"));
    CustomToast::closeAll();
    // Set for all rows but seen only with outcome 1: with 0 nothing is sent, and with 2 the
    // time-out comes before the reply.
    m_choices->writeResult = {QStringLiteral("Choice name already exists"), false};
    if (outcome == 2)
        m_choices->gate = CompletionToken();
    // Started but not awaited yet, because the time-out row has to move the clock while the
    // request is running.
    auto adding = m_controller->addChoice(name);
    if (outcome == 2)
        m_timers.advance(ManageChoiceController::kRequestLimit);
    QVERIFY(!QCoro::waitFor(std::move(adding)));
    QCOMPARE(m_choices->calls.size(), outcome == 0 ? 0 : 1);
    QCOMPARE(lastToast().message, toast);
    if (outcome == 1)
        QCOMPARE(lastToast().kind, CustomToast::Kind::DetailedFailure);
    QCOMPARE(m_notices->sent, 0);
    QVERIFY(!m_controller->isSaving());
    // The typed options survive every failure here, so the user can correct the name or try again
    // without entering them anew.
    QCOMPARE(m_controller->newOptions().size(), withOption ? 1 : 0);   // kept for another try
}

void TestManageChoiceController::createdButNotRefreshedStillSucceeds()
{
    m_controller->addDraftOption(QStringLiteral("Mayo"));
    // Only the reload after the add fails; the add itself is answered as usual.
    m_choices->listFailure = OperationFailure(QStringLiteral("Failed to get choices: no route"));
    QVERIFY(QCoro::waitFor(m_controller->addChoice(QStringLiteral("Sauces"))));
    QCOMPARE(lastToast().message, l10n::tr("managemenu_saved__but_the_list_could_not_be_refreshed"));
    // Toasts are listed newest first: the refresh warning came last and is at 0, the success
    // message before it at 1.
    QCOMPARE(CustomToast::shown().value(1).message, QStringLiteral("Done"));
    // The old groups stay. A plain failed load would have emptied the list, but here the save went
    // through and only its refresh failed.
    QCOMPARE(m_controller->choices().size(), 3);
    QCOMPARE(m_notices->sent, 1);
}

void TestManageChoiceController::renameRules()
{
    // A copy taken before any change. It keeps the name "Spicy" throughout, so the later calls
    // also show that the controller copes with a caller whose copy is out of date.
    const ManageChoiceModel spicy = *m_controller->findChoiceById(12);
    // Trimmed, the name equals the current one, so this counts as success without a request.
    QVERIFY(QCoro::waitFor(m_controller->updateChoiceName(spicy, QStringLiteral("  Spicy "))));
    QVERIFY(m_choices->calls.isEmpty());
    QCOMPARE(lastToast().message, l10n::tr("managemenu_no_changes_to_save"));

    QVERIFY(!QCoro::waitFor(m_controller->updateChoiceName(spicy, QStringLiteral("BREAD"))));
    QVERIFY(m_choices->calls.isEmpty());
    QCOMPARE(lastToast().message, l10n::tr("managemenu_choice_name_already_exists"));

    // A change of case alone is a real change: it is sent, and the group's own name doesn't count
    // as a duplicate.
    QVERIFY(QCoro::waitFor(m_controller->updateChoiceName(spicy, QStringLiteral("spicy"))));
    QCOMPARE(m_choices->calls, QStringList{QStringLiteral("rename 12 spicy")});   // no reload
    QCOMPARE(m_controller->findChoiceById(12)->choiceName, QStringLiteral("spicy"));
    // The new name is put into the controller's group without a reload, and its options must come
    // through untouched.
    QCOMPARE(m_controller->findChoiceById(12)->options.size(), 2);
    QCOMPARE(m_notices->sent, 1);

    m_choices->writeResult = {QStringLiteral("Failed"), false};
    QVERIFY(!QCoro::waitFor(m_controller->updateChoiceName(spicy, QStringLiteral("Hot Stuff"))));
    QCOMPARE(m_controller->findChoiceById(12)->choiceName, QStringLiteral("spicy"));
    QCOMPARE(m_notices->sent, 1);
}

void TestManageChoiceController::addOptionRefusesADuplicateOfTheGroup()
{
    const ManageChoiceModel spicy = *m_controller->findChoiceById(12);
    // " hot " matches the group's own Hot once trimmed and with case ignored. Neither this nor the
    // blank below reaches the server.
    QVERIFY(!QCoro::waitFor(m_controller->addOption(spicy, QStringLiteral(" hot "))));
    QCOMPARE(lastToast().message, l10n::tr("managemenu_option_name_already_exists"));
    QVERIFY(!QCoro::waitFor(m_controller->addOption(spicy, QStringLiteral(" "))));
    QVERIFY(m_choices->calls.isEmpty());
    QVERIFY(QCoro::waitFor(m_controller->addOption(spicy, QStringLiteral(" Extra Hot "))));
    // Adding an option is followed by a reload, unlike a rename or a deleted option, which the
    // controller applies to its own list.
    QCOMPARE(m_choices->calls, (QStringList{QStringLiteral("add option 12 Extra Hot"), QStringLiteral("list 77")}));
    QCOMPARE(m_notices->sent, 1);
    QVERIFY(!m_controller->isAddingOption());
}

void TestManageChoiceController::deleteRemovesOrShowsTheServersReason()
{
    const ManageChoiceModel spicy = *m_controller->findChoiceById(12);
    m_choices->writeResult = {QStringLiteral("This choice is assigned to items, please remove it first"), false};
    QVERIFY(!QCoro::waitFor(m_controller->deleteChoice(spicy)));
    QCOMPARE(lastToast().kind, CustomToast::Kind::DetailedFailure);
    QCOMPARE(lastToast().message, m_choices->writeResult.message);
    QVERIFY(m_controller->findChoiceById(12));
    QCOMPARE(m_notices->sent, 0);

    // "sp" finds Spicy by name and Toppings through Spinach. After the delete only Toppings may be
    // left, so the filtered list has to be updated along with the full one.
    m_controller->filterChoices(QStringLiteral("sp"));
    m_choices->writeResult = {QStringLiteral("Choice deleted"), true};
    m_choices->gate = CompletionToken();
    // Held at the gate so that the group is still marked as being deleted when the second tap
    // comes.
    auto deleting = m_controller->deleteChoice(spicy);
    QVERIFY(m_controller->isDeleting(12));
    QVERIFY(!QCoro::waitFor(m_controller->deleteChoice(spicy)));   // a second tap sends nothing
    m_choices->gate.complete();
    QVERIFY(QCoro::waitFor(std::move(deleting)));
    // The first entry is the attempt the server refused, the second the one held at the gate; the
    // second tap added none.
    QCOMPARE(m_choices->calls, (QStringList{QStringLiteral("delete 12"), QStringLiteral("delete 12")}));
    QVERIFY(!m_controller->findChoiceById(12));
    QCOMPARE(names(m_controller->filteredChoices()), QStringLiteral("Toppings"));
    QVERIFY(!m_controller->isDeleting(12));
    QCOMPARE(m_notices->sent, 1);
}

// Runs the switch named by `kind` on `target`; any kind other than "status" or "stock" means the
// group's last option. Both arguments are references held by a coroutine, so the caller must keep
// them alive until the task has ended.
QCoro::Task<> TestManageChoiceController::toggle(const QString &kind, const ManageChoiceModel &target)
{
    if (kind == QLatin1String("status")) {
        auto running = m_controller->toggleChoiceStatus(target);
        co_await std::move(running);
    } else if (kind == QLatin1String("stock")) {
        auto running = m_controller->toggleChoiceStock(target);
        co_await std::move(running);
    } else {
        auto running = m_controller->toggleOptionStock(target, target.options.last());
        co_await std::move(running);
    }
}

// Each expected value is the opposite of the fixture's: group 12 is on, so 0 is sent; group 7 is
// off, so 1. For stock, 1 means sold out: 12 becomes 1 and 7 becomes 0. The option rows use the
// last option, so 122, sold out, goes to 0 and 31 goes to 1.
void TestManageChoiceController::switchesFlipAndSendTheNotice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("choiceId");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("toast");
    QTest::newRow("switch off") << "status" << 12 << "status 12 0"
                                << "Choice status disabled";
    QTest::newRow("switch on") << "status" << 7 << "status 7 1" << l10n::tr("managemenu_choice_status_enabled");
    QTest::newRow("mark sold out") << "stock" << 12 << "soldout 12 1 77"
                                   << l10n::tr("managemenu_choice_marked_as_sold_out");
    QTest::newRow("mark available") << "stock" << 7 << "soldout 7 0 77"
                                    << "Choice marked as Available";
    QTest::newRow("option available") << "option" << 12 << "option soldout 12 0 122"
                                      << "Option marked as Available";
    QTest::newRow("option sold out") << "option" << 3 << "option soldout 3 1 31"
                                     << l10n::tr("managemenu_option_marked_as_sold_out");
}

void TestManageChoiceController::switchesFlipAndSendTheNotice()
{
    QFETCH(QString, kind);
    QFETCH(int, choiceId);
    QFETCH(QString, call);
    QFETCH(QString, toast);
    // Copied, so it still holds the old flags after the controller has changed its own group.
    const ManageChoiceModel before = *m_controller->findChoiceById(choiceId);
    QCoro::waitFor(toggle(kind, before));
    QCOMPARE(m_choices->calls, QStringList{call});
    const ManageChoiceModel after = *m_controller->findChoiceById(choiceId);
    if (kind == QLatin1String("status"))
        QCOMPARE(after.isActive, 1 - before.isActive);
    else if (kind == QLatin1String("stock"))
        QCOMPARE(after.soldOutFlag, 1 - before.soldOutFlag);
    else
        QCOMPARE(after.options.last().soldOutFlag, 1 - before.options.last().soldOutFlag);
    QCOMPARE(after.choiceName, before.choiceName);
    QCOMPARE(lastToast().kind, CustomToast::Kind::Success);
    QCOMPARE(lastToast().message, toast);
    QCOMPARE(m_notices->sent, 1);
    // The guards must be lifted after success as well, or the switch would stay busy and ignore
    // the next tap.
    QVERIFY(!m_controller->isUpdatingStatus(choiceId) && !m_controller->isUpdatingStock(choiceId));
}

void TestManageChoiceController::refusedOrLateSwitchChangesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how");   // refused, late or offline
    QTest::addColumn<QString>("toast");
    QTest::newRow("status refused") << "status"
                                    << "refused" << l10n::tr("managemenu_failed_to_update_choice_status");
    QTest::newRow("stock refused") << "stock"
                                   << "refused" << l10n::tr("managemenu_failed_to_update_stock_status");
    QTest::newRow("option refused") << "option"
                                    << "refused" << l10n::tr("managemenu_failed_to_update_stock_status");
    QTest::newRow("status late") << "status"
                                 << "late" << l10n::tr(kTimeout);
    QTest::newRow("option late") << "option"
                                 << "late" << l10n::tr(kTimeout);
    // A lost connection says so, as the other menu calls do.
    QTest::newRow("stock offline") << "stock"
                                   << "offline" << l10n::tr("managemenu_no_internet_connection");
}

// Covers three ways to fail: the server says no, the reply comes after the limit, or there is no
// connection. In each the group must stay as it was, with one failure toast, no notice and no
// guard left set.
void TestManageChoiceController::refusedOrLateSwitchChangesNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, how);
    QFETCH(QString, toast);
    const bool timesOut = how == QLatin1String("late");
    m_choices->offline = how == QLatin1String("offline");
    const ManageChoiceModel before = *m_controller->findChoiceById(12);
    // For a late reply this is true, so applying it would flip the flag and fail the comparison
    // below; for a refusal it is false.
    m_choices->accept = timesOut;   // a late reply would have accepted
    m_choices->gate = CompletionToken();
    auto running = toggle(kind, before);
    if (timesOut)
        m_timers.advance(ManageChoiceController::kRequestLimit);
    else
        m_choices->gate.complete();
    QCoro::waitFor(std::move(running));
    // In the late rows this releases the reply after the time-out has been reported. In the others
    // the gate is already open and this changes nothing.
    m_choices->gate.complete();
    // Compares the whole model, so a change to any field it takes into account is noticed, not
    // just one to the flag being switched.
    QCOMPARE(*m_controller->findChoiceById(12), before);
    QCOMPARE(lastToast().kind, CustomToast::Kind::Failure);
    QCOMPARE(lastToast().message, toast);
    QCOMPARE(m_notices->sent, 0);
    QVERIFY(!m_controller->isUpdatingStatus(12) && !m_controller->isUpdatingStock(12)
            && !m_controller->isUpdatingOption(122));
}

// The guards are kept apart by kind and id: each second call of the same kind is dropped, while
// status, stock and option 121 may run side by side. Six calls therefore make three requests.
void TestManageChoiceController::secondTapWhileOneRunsSendsNothing()
{
    const ManageChoiceModel spicy = *m_controller->findChoiceById(12);
    m_choices->gate = CompletionToken();
    auto first = m_controller->toggleChoiceStatus(spicy);
    QVERIFY(m_controller->isUpdatingStatus(12));
    auto second = m_controller->toggleChoiceStatus(spicy);
    auto stock = m_controller->toggleChoiceStock(spicy);
    auto stockAgain = m_controller->toggleChoiceStock(spicy);
    auto option = m_controller->toggleOptionStock(spicy, spicy.options.first());
    auto optionAgain = m_controller->toggleOptionStock(spicy, spicy.options.first());
    QVERIFY(m_controller->isUpdatingOption(121));
    QCOMPARE(m_choices->calls, (QStringList{QStringLiteral("status 12 0"), QStringLiteral("soldout 12 1 77"),
                                            QStringLiteral("option soldout 12 1 121")}));
    m_choices->gate.complete();
    // All six tasks are awaited, the dropped ones too, so none is still running when the results
    // are checked.
    QCoro::waitFor(std::move(first));
    QCoro::waitFor(std::move(second));
    QCoro::waitFor(std::move(stock));
    QCoro::waitFor(std::move(stockAgain));
    QCoro::waitFor(std::move(option));
    QCoro::waitFor(std::move(optionAgain));
    QCOMPARE(m_choices->calls.size(), 3);
    // The three switches of one group do not undo each other.
    const ManageChoiceModel after = *m_controller->findChoiceById(12);
    // All three calls were given the same old copy of the group. Each reply must change its own
    // flag in the controller's current group; writing the old copy back would undo the replies
    // before it.
    QCOMPARE(after.isActive, 0);
    QCOMPARE(after.soldOutFlag, 1);
    QCOMPARE(after.options.first().soldOutFlag, 1);
    QCOMPARE(m_notices->sent, 3);
}

void TestManageChoiceController::deleteOptionKeepsTheLastOne()
{
    // Bread has the single option Naan, so the refusal comes from the controller itself and no
    // request is made.
    const ManageChoiceModel bread = *m_controller->findChoiceById(7);
    QVERIFY(!QCoro::waitFor(m_controller->deleteOption(bread, bread.options.first())));
    QCOMPARE(lastToast().message, l10n::tr("managemenu_you_cannot_delete_the_last_option"));
    QVERIFY(m_choices->calls.isEmpty());

    const ManageChoiceModel spicy = *m_controller->findChoiceById(12);
    QVERIFY(QCoro::waitFor(m_controller->deleteOption(spicy, spicy.options.first())));
    QCOMPARE(m_choices->calls, QStringList{QStringLiteral("delete option 121")});
    // Spicy keeps Hot alone. The controller takes the option out of its own list, as the log shows
    // no reload.
    QCOMPARE(m_controller->findChoiceById(12)->options.size(), 1);
    QCOMPARE(m_notices->sent, 1);
    // Now the last one: refused with the group's current copy, though the
    // caller still holds the old one.
    QVERIFY(!QCoro::waitFor(m_controller->deleteOption(spicy, spicy.options.last())));
    // Still the one delete from before. The caller's copy lists two options, so counting there
    // would have let the request through.
    QCOMPARE(m_choices->calls.size(), 1);
}

QTEST_MAIN(TestManageChoiceController)
#include "tst_manage_choice_controller.moc"
