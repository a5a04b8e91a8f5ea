// The tax screens' state holder over a scripted repository: its flags and
// notifications, the search filter, the two loads it runs side by side,
// changes that stop at the first failing record, refusals shown as failure
// toasts, and the store-type guard of applying a tax to everything.
#include "admin_module/tax_module/provider/tax_provider.h"
#include "admin_module/tax_module/repository/tax_repository.h"
#include "core/network/api_client.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include "support/english_texts.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QTest>
#include <QWidget>

using namespace tax;

namespace {

// Opens once; whoever waits on it goes on then.
class Gate : public QObject {
    Q_OBJECT

public:
    bool isOpen() const { return m_open; }
    void open()
    {
        // The flag is set before the signal goes out, so code resumed by the signal already finds
        // the gate open and does not wait a second time.
        m_open = true;
        emit opened();
    }

signals:
    void opened();

private:
    bool m_open = false;
};

QCoro::Task<> passGate(Gate *gate)
{
    // The state is asked first because the signal is not repeated for those who come late: waiting
    // on an open gate would hang. With no gate the task finishes without a wait. A gate that is
    // waited on must outlive the wait.
    if (gate && !gate->isOpen())
        co_await qCoro(gate, &Gate::opened);
}

ItemTaxModel itemRecord(std::optional<int> itemId, std::optional<int> sizeId, std::optional<QString> name)
{
    // The arguments are optional so that tests can build a record with no item id, no size or no
    // name. The other members keep their defaults.
    ItemTaxModel record;
    record.itemId = itemId;
    record.itemSizeId = sizeId;
    record.itemName = name;
    return record;
}

DealTaxModel dealRecord(int dealId, const QString &name)
{
    DealTaxModel deal;
    deal.dealId = dealId;
    deal.dealName = name;
    return deal;
}

// Every call is noted as "<name> <arguments>"; a call named in `failing`
// throws as the repository does on a failure or a refusal. `gate` holds the
// loads of both lists until it opens.
// (Members are returned as copies: GCC 12 moves a member out of a plain
// `co_return member;`.)
class ScriptedRepository : public TaxRepository {
public:
    // The client is there because the base class asks for one. The calls overridden below answer
    // from the lists held here.
    explicit ScriptedRepository(ApiClient &client) : TaxRepository(client) {}

    QStringList calls;
    QSet<QString> failing;   // call texts, or names alone
    // How a failing call fails: a transport failure of this kind, else a refusal.
    std::optional<ApiErrorKind> failureKind;
    // Without a gate the two list loads run through without waiting, which is what the tests other
    // than bothListsLoadSideBySide() use.
    Gate *gate = nullptr;
    QList<FoodShopTaxModel> storeTaxes;
    QString taxType = QStringLiteral("0");
    QList<ItemTaxModel> items;
    QList<DealTaxModel> deals;
    QList<TaxRegistrationModel> registrations;

    QCoro::Task<QList<FoodShopTaxModel>> getAllStoreTax() override
    {
        note(QStringLiteral("getAllStoreTax"));
        co_return QList<FoodShopTaxModel>(storeTaxes);
    }
    QCoro::Task<QString> getTaxType() override
    {
        note(QStringLiteral("getTaxType"));
        co_return QString(taxType);
    }
    QCoro::Task<QList<ItemTaxModel>> getItemListForTax(int taxId, int taxType) override
    {
        // Noted before the gate, while the call itself is noted after it. The gap lets a test see
        // that a request is out and not yet answered; a scripted failure also comes after the
        // gate.
        calls.append(QStringLiteral("items started"));
        co_await passGate(gate);
        note(QStringLiteral("getItemListForTax %1 %2").arg(taxId).arg(taxType));
        co_return QList<ItemTaxModel>(items);
    }
    QCoro::Task<QList<DealTaxModel>> getDealListForTax(int taxId, int taxType) override
    {
        calls.append(QStringLiteral("deals started"));
        co_await passGate(gate);
        note(QStringLiteral("getDealListForTax %1 %2").arg(taxId).arg(taxType));
        co_return QList<DealTaxModel>(deals);
    }
    QCoro::Task<> addTaxWithTaxID(QString itemId, QString sizeId, QString taxId) override
    {
        // An empty size leaves its place empty, so item 101 without sizes and tax 5 read "add 101/
        // 5". Tests that script a failure must spell it the same way.
        note(QStringLiteral("add %1/%2 %3").arg(itemId, sizeId, taxId));
        co_return;
    }
    QCoro::Task<> deleteTaxDetailsWithSize(QString itemId, QString sizeId, QString taxId) override
    {
        note(QStringLiteral("remove %1/%2 %3").arg(itemId, sizeId, taxId));
        co_return;
    }
    QCoro::Task<> addTaxWithDealID(QString dealId, QString taxId) override
    {
        // Calls for deals begin with the same word as those for items. The name alone, "add",
        // would thus fail both; to fail a deal, give the full text, such as "add deal 902 1".
        note(QStringLiteral("add deal %1 %2").arg(dealId, taxId));
        co_return;
    }
    QCoro::Task<> deleteTaxDetailsWithDeal(QString dealId, QString taxId) override
    {
        note(QStringLiteral("remove deal %1 %2").arg(dealId, taxId));
        co_return;
    }
    QCoro::Task<> applyTaxOnAllItems(int taxId) override
    {
        note(QStringLiteral("applyTaxOnAllItems %1").arg(taxId));
        co_return;
    }
    QCoro::Task<> removeTaxOnAllItems(int taxId) override
    {
        note(QStringLiteral("removeTaxOnAllItems %1").arg(taxId));
        co_return;
    }
    QCoro::Task<> applyTaxOnAllDeals(int taxId) override
    {
        note(QStringLiteral("applyTaxOnAllDeals %1").arg(taxId));
        co_return;
    }
    QCoro::Task<> removeTaxOnAllDeals(int taxId) override
    {
        note(QStringLiteral("removeTaxOnAllDeals %1").arg(taxId));
        co_return;
    }
    QCoro::Task<QList<TaxRegistrationModel>> getTaxRegistrations() override
    {
        note(QStringLiteral("getTaxRegistrations"));
        co_return QList<TaxRegistrationModel>(registrations);
    }
    QCoro::Task<> saveTaxRegistration(QString label, QString number) override
    {
        note(QStringLiteral("saveTaxRegistration %1 %2").arg(label, number));
        co_return;
    }

private:
    void note(const QString &call)
    {
        // The call is noted before it may throw, so a failing call is in the list too. The tests
        // rely on this to see how far a run of calls got.
        calls.append(call);
        // The full text or its first word may be listed. "add 103/1031 5" fails for that one size,
        // while "getItemListForTax" fails whatever tax id and type follow it.
        if (!failing.contains(call) && !failing.contains(call.section(QLatin1Char(' '), 0, 0)))
            return;
        // With a kind set, the failure carries an ApiError of that kind; without one it carries a
        // text alone, as a refusal does. eachFailureKindHasItsToast() needs the first form, the
        // refusal tests the second.
        if (failureKind)
            throw OperationFailure(ApiError{*failureKind, 0, QStringLiteral("failed: ") + call, {}, {}});
        throw OperationFailure(QStringLiteral("refused: ") + call);
    }
};

}   // namespace

class TestTaxProvider : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsSetTheirFlagAndFillOrEmpty_data();
    void loadsSetTheirFlagAndFillOrEmpty();
    void storeTypeFallsBackToUnknownSilently();
    void bothListsLoadSideBySide();
    void eitherListFailingEmptiesAll();
    void searchFiltersBothLists_data();
    void searchFiltersBothLists();
    void sameTabDoesNotNotify();
    void itemChangesStopAtTheFailingRecord();
    void recordsWithoutItemIdAreSkipped();
    void failedReloadAfterAChange();
    void refusalsShowTheFailureToast_data();
    void refusalsShowTheFailureToast();
    void applyToAllNeedsTheStoreType_data();
    void applyToAllNeedsTheStoreType();
    void registrationNumbers();
    void eachFailureKindHasItsToast_data();
    void eachFailureKindHasItsToast();

private:
    QStringList toasts() const;
    // The flag under test at each notification.
    QList<bool> flagAtEachNotice(const std::function<bool()> &flag, const std::function<void()> &run);
    void loadRecords();

    QWidget m_window;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<ScriptedRepository> m_repository;
    std::unique_ptr<TaxProvider> m_provider;
};

void TestTaxProvider::initTestCase()
{
    // The toasts are compared by their displayed text, so the texts are loaded first. A failed
    // check in this function keeps the tests from running at all.
    QVERIFY(tablorix_test::loadEnglishTexts());
    // One client with default settings serves the whole run; the scripted calls do not use it. The
    // repository and provider are built anew for each test.
    m_client = std::make_unique<ApiClient>(ApiSettings());
    m_window.resize(800, 600);
    m_window.show();
    CustomToast::setHost(&m_window);
}

void TestTaxProvider::init()
{
    m_repository = std::make_unique<ScriptedRepository>(*m_client);
    // The counts in the tests rest on these records: 103 comes twice, once per size under the same
    // name, and 105 has no name, so a search text cannot match it but an empty search keeps it.
    m_repository->items = {
        itemRecord(101, std::nullopt, QStringLiteral("Margherita")), itemRecord(103, 1031, QStringLiteral("Pepperoni")),
        itemRecord(103, 1032, QStringLiteral("Pepperoni")), itemRecord(105, std::nullopt, std::nullopt)};
    m_repository->deals = {dealRecord(901, QStringLiteral("Pizza Night")),
                           dealRecord(902, QStringLiteral("Burger Lunch"))};
    // The provider is given the repository by reference, so the repository must be there first.
    // Tests change its lists and failures afterwards, and the provider's next call meets the
    // change.
    m_provider = std::make_unique<TaxProvider>(*m_repository);
    CustomToast::closeAll();
}

void TestTaxProvider::cleanup()
{
    // Taken down in the reverse order of init(), so the provider is gone before the repository it
    // was given.
    m_provider.reset();
    m_repository.reset();
    CustomToast::closeAll();
}

QStringList TestTaxProvider::toasts() const
{
    // Newest first on screen; oldest first here.
    QStringList out;
    // A line reads "ok:" or "failed:" and then the message, and a kind other than Success counts
    // as failed. Comparing the whole list also catches a toast too many.
    for (const CustomToast::Shown &shown : CustomToast::shown())
        out.prepend(
            QStringLiteral("%1:%2").arg(shown.kind == CustomToast::Kind::Success ? "ok" : "failed", shown.message));
    return out;
}

QList<bool> TestTaxProvider::flagAtEachNotice(const std::function<bool()> &flag, const std::function<void()> &run)
{
    // The flag is read inside the handler, at the moment of the notice. A result of {true, false}
    // therefore says that there were exactly two notices, the first with the flag already up and
    // the second with it down again.
    QList<bool> seen;
    const QMetaObject::Connection watching =
        connect(m_provider.get(), &TaxProvider::changed, this, [&] { seen.append(flag()); });
    run();
    // The handler refers to the local list and to the caller's flag function, so it must be cut
    // off before this function returns; a later notice would reach through dead references.
    disconnect(watching);
    return seen;
}

void TestTaxProvider::loadRecords()
{
    // Forgetting the calls afterwards lets a test compare the list with just the calls of its own
    // change.
    QCoro::waitFor(m_provider->getItemListForTax(1, 0));
    m_repository->calls.clear();
}

void TestTaxProvider::loadsSetTheirFlagAndFillOrEmpty_data()
{
    // The text in the first column does two jobs: it picks the provider's method in the test and,
    // in the failing rows, names the repository call that throws.
    QTest::addColumn<QString>("load");
    QTest::addColumn<bool>("fails");
    QTest::newRow("store taxes") << "getAllStoreTax" << false;
    QTest::newRow("store taxes failing") << "getAllStoreTax" << true;
    QTest::newRow("registrations") << "getTaxRegistrations" << false;
    QTest::newRow("registrations failing") << "getTaxRegistrations" << true;
}

void TestTaxProvider::loadsSetTheirFlagAndFillOrEmpty()
{
    QFETCH(QString, load);
    QFETCH(bool, fails);
    FoodShopTaxModel sales;
    sales.foodShopTaxId = 1;
    sales.taxName = QStringLiteral("Sales Tax");
    m_repository->storeTaxes = {sales};
    m_repository->registrations = {TaxRegistrationModel{QStringLiteral("GST"), QStringLiteral("29AB")}};
    const bool stores = load == QLatin1String("getAllStoreTax");
    // A list held from before: a failure empties it.
    QCoro::waitFor(stores ? m_provider->getAllStoreTax() : m_provider->getTaxRegistrationNo());
    if (fails)
        m_repository->failing.insert(load);

    const QList<bool> flags = flagAtEachNotice(
        [&] { return stores ? m_provider->isStoreTaxLoading() : m_provider->isRegistrationLoading(); },
        [&] { QCoro::waitFor(stores ? m_provider->getAllStoreTax() : m_provider->getTaxRegistrationNo()); });
    // The flag goes up and comes down with one notice each, in the failing rows as well, so a
    // screen does not stay in its loading state after an error.
    QCOMPARE(flags, (QList<bool>{true, false}));
    const qsizetype held = stores ? m_provider->storeTaxes().size() : m_provider->registrations().size();
    QCOMPARE(held, fails ? 0 : 1);
    // True just for a registration that was loaded with success: "29AB" is not blank. After a
    // failure the list is empty and there is no number to find.
    QCOMPARE(m_provider->hasTaxRegistrationNo(), !stores && !fails);
    QCOMPARE(toasts(), fails
                           ? QStringList{QStringLiteral("failed:") + l10n::tr("something_went_wrong_please_try_again")}
                           : QStringList{});
}

void TestTaxProvider::storeTypeFallsBackToUnknownSilently()
{
    m_repository->taxType = QStringLiteral("1");
    // refreshStoreTaxes() brings the store's type along with its taxes, so a known type is held
    // before the failing load below.
    QCoro::waitFor(m_provider->refreshStoreTaxes());
    QCOMPARE(m_provider->taxType(), QStringLiteral("1"));
    QVERIFY(m_provider->isTaxTypeKnown());

    m_repository->failing.insert(QStringLiteral("getTaxType"));
    int notices = 0;
    connect(m_provider.get(), &TaxProvider::changed, this, [&] { ++notices; });
    QCoro::waitFor(m_provider->getTaxType());
    // One notice, unlike the two of the flagged loads: the type has no loading flag that goes up
    // and down.
    QCOMPARE(notices, 1);
    // The unknown state is the text "null", not an empty one, and it replaces the "1" held before.
    // Code that needs the type should ask isTaxTypeKnown().
    QCOMPARE(m_provider->taxType(), QStringLiteral("null"));
    QVERIFY(!m_provider->isTaxTypeKnown());
    QCOMPARE(toasts(), QStringList{});
}

void TestTaxProvider::bothListsLoadSideBySide()
{
    Gate gate;
    m_repository->gate = &gate;
    // Set before there are records. The text is held by the provider and applied when the lists
    // arrive, which the filtered counts below depend on.
    m_provider->searchQuery(QStringLiteral("pep"));
    // The task runs at once until its first wait, here the closed gate, so both starts can be seen
    // without an event loop. If the loads ran one after the other, "deals started" would be
    // missing.
    QCoro::Task<> loading = m_provider->getItemListForTax(7, 1);
    // Both requests are out before either has answered.
    QCOMPARE(m_repository->calls, (QStringList{"items started", "deals started"}));
    QVERIFY(m_provider->isItemListLoading());
    gate.open();
    // The task is moved in because it cannot be copied. It must be waited for before the test
    // returns, as the loads use the local gate.
    QCoro::waitFor(std::move(loading));
    QVERIFY(!m_provider->isItemListLoading());
    QCOMPARE(m_provider->itemRecords().size(), 4);
    QCOMPARE(m_provider->dealRecords().size(), 2);
    // The held search text filters the new records at once.
    QCOMPARE(m_provider->filteredItemRecords().size(), 2);
    QCOMPARE(m_provider->filteredDealRecords().size(), 0);
    QVERIFY(m_repository->calls.contains(QStringLiteral("getItemListForTax 7 1")));
    QVERIFY(m_repository->calls.contains(QStringLiteral("getDealListForTax 7 1")));
}

void TestTaxProvider::eitherListFailingEmptiesAll()
{
    for (const char *failing : {"getItemListForTax", "getDealListForTax"}) {
        // Both lists are filled anew in each round, so the emptiness checked below comes from the
        // failure and not from the round before.
        loadRecords();
        QCOMPARE(m_provider->filteredItemRecords().size(), 4);
        CustomToast::closeAll();
        m_repository->failing = {QString::fromLatin1(failing)};
        QCoro::waitFor(m_provider->getItemListForTax(1, 0));
        // The side that did not fail is emptied as well, in its full and in its filtered list.
        // Items and deals are shown together or not at all; the text at the end names the failing
        // side.
        QVERIFY2(m_provider->itemRecords().isEmpty() && m_provider->filteredItemRecords().isEmpty()
                     && m_provider->dealRecords().isEmpty() && m_provider->filteredDealRecords().isEmpty(),
                 failing);
        QCOMPARE(toasts(), QStringList{QStringLiteral("failed:") + l10n::tr("something_went_wrong_please_try_again")});
        // Needed for the next round, as its loadRecords() would otherwise meet the failure of this
        // one.
        m_repository->failing.clear();
    }
}

void TestTaxProvider::searchFiltersBothLists_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("items");
    QTest::addColumn<QStringList>("deals");
    // An empty search lets everything through, including item 105 that has no name. Blanks alone
    // count as empty.
    QTest::newRow("nothing") << "" << 4 << QStringList{"Pizza Night", "Burger Lunch"};
    QTest::newRow("blanks only") << "   " << 4 << QStringList{"Pizza Night", "Burger Lunch"};
    // The text is trimmed and compared without regard to case, so "  PEPP " finds both sizes of
    // Pepperoni.
    QTest::newRow("capitals and blanks around") << "  PEPP " << 2 << QStringList{};
    QTest::newRow("inside a word") << "ght" << 0 << QStringList{"Pizza Night"};
    // "r" is in Margherita and in both Pepperoni records, which makes three; 105 has no name to
    // match. Of the deals, Burger Lunch has the letter and Pizza Night does not.
    QTest::newRow("both") << "r" << 3 << QStringList{"Burger Lunch"};
    QTest::newRow("no match") << "sushi" << 0 << QStringList{};
}

void TestTaxProvider::searchFiltersBothLists()
{
    QFETCH(QString, search);
    QFETCH(int, items);
    QFETCH(QStringList, deals);
    loadRecords();
    // The filter does not depend on the tab.
    m_provider->setApplyTaxTab(1);
    // The counter is connected after the tab change, whose own notice would otherwise make two.
    int notices = 0;
    connect(m_provider.get(), &TaxProvider::changed, this, [&] { ++notices; });
    m_provider->searchQuery(search);
    QCOMPARE(notices, 1);
    // The text is kept as typed, with its blanks and capitals; trimming and folding apply to the
    // comparison and not to what the search field gets back.
    QCOMPARE(m_provider->searchText(), search);
    QCOMPARE(m_provider->filteredItemRecords().size(), items);
    QStringList names;
    for (const DealTaxModel &deal : m_provider->filteredDealRecords())
        names.append(deal.dealName);
    QCOMPARE(names, deals);
    // Clearing it brings both lists back whole.
    m_provider->searchQuery(QString());
    // The filter leaves the full lists alone, so clearing it needs no new load. The records are
    // compared in their order, not just by number.
    QCOMPARE(m_provider->filteredItemRecords(), m_provider->itemRecords());
    QCOMPARE(m_provider->filteredDealRecords(), m_provider->dealRecords());
}

void TestTaxProvider::sameTabDoesNotNotify()
{
    int notices = 0;
    connect(m_provider.get(), &TaxProvider::changed, this, [&] { ++notices; });
    // Tab 0 is where a new provider starts, so this sets what is already set and must stay silent.
    m_provider->setApplyTaxTab(0);
    QCOMPARE(notices, 0);
    m_provider->setApplyTaxTab(1);
    QCOMPARE(notices, 1);
    QCOMPARE(m_provider->applyTabIndex(), 1);
    m_provider->setApplyTaxTab(1);
    QCOMPARE(notices, 1);
}

void TestTaxProvider::itemChangesStopAtTheFailingRecord()
{
    loadRecords();
    const QList<ItemTaxModel> chosen = {itemRecord(101, std::nullopt, QStringLiteral("Margherita")),
                                        itemRecord(103, 1031, QStringLiteral("Pepperoni")),
                                        itemRecord(103, 1032, QStringLiteral("Pepperoni"))};
    // The full text fails just the second of the three records, which leaves one before it to
    // succeed and one after it that must not go out.
    m_repository->failing = {QStringLiteral("add 103/1031 5")};
    const QList<bool> applying = flagAtEachNotice([&] { return m_provider->isApplying(); },
                                                  [&] { QCoro::waitFor(m_provider->setItemsTax(true, chosen, 5, 0)); });
    QCOMPARE(applying, (QList<bool>{true, false}));
    // The third record is not sent, and nothing is reloaded.
    QCOMPARE(m_repository->calls, (QStringList{"add 101/ 5", "add 103/1031 5"}));
    QCOMPARE(m_provider->itemRecords().size(), 4);
    QCOMPARE(toasts(), QStringList{QStringLiteral("failed:") + l10n::tr("failed_to_add_tax_please_try_again")});

    // Taking it off: the removing flag, the same stop, its own text.
    CustomToast::closeAll();
    m_repository->calls.clear();
    // Here the first record fails, so the list of calls ends after one entry.
    m_repository->failing = {QStringLiteral("remove 101/ 5")};
    const QList<bool> removing =
        flagAtEachNotice([&] { return m_provider->isRemoving(); },
                         [&] { QCoro::waitFor(m_provider->setItemsTax(false, chosen, 5, 0)); });
    QCOMPARE(removing, (QList<bool>{true, false}));
    QCOMPARE(m_repository->calls, (QStringList{"remove 101/ 5"}));
    QCOMPARE(toasts(), QStringList{QStringLiteral("failed:") + l10n::tr("failed_tax_deleted")});

    // All sent: one reload, then the success text.
    CustomToast::closeAll();
    m_repository->calls.clear();
    m_repository->failing.clear();
    QCoro::waitFor(m_provider->setItemsTax(true, chosen, 5, 0));
    // The records go out one by one in the given order, and the lists are loaded once at the end,
    // with the tax id and type passed to setItemsTax(). With no gate the item load runs to its end
    // before the deal load starts.
    QCOMPARE(m_repository->calls, (QStringList{"add 101/ 5", "add 103/1031 5", "add 103/1032 5", "items started",
                                               "getItemListForTax 5 0", "deals started", "getDealListForTax 5 0"}));
    QCOMPARE(toasts(), QStringList{QStringLiteral("ok:") + l10n::tr("tax_added")});
    QVERIFY(!m_provider->isApplying() && !m_provider->isRemoving());
}

void TestTaxProvider::recordsWithoutItemIdAreSkipped()
{
    // It has a size and a name but no item id, and without that id there is nothing to address the
    // change to.
    const ItemTaxModel nameless = itemRecord(std::nullopt, 1031, QStringLiteral("Ghost"));
    QCoro::waitFor(m_provider->setItemsTax(false, {nameless, itemRecord(103, 1032, QString())}, 5, 0));
    // The list opens with the second record, so the one without an id was passed over and did not
    // stop the run. One record sent is enough for the reload and the success toast.
    QCOMPARE(m_repository->calls.first(), QStringLiteral("remove 103/1032 5"));
    QVERIFY(!m_repository->calls.join(QLatin1Char(',')).contains(QStringLiteral("null")));
    QCOMPARE(toasts(), QStringList{QStringLiteral("ok:") + l10n::tr("tax_deleted")});

    // Nothing could be sent: nothing changed, so no reload and no success.
    CustomToast::closeAll();
    m_repository->calls.clear();
    QCoro::waitFor(m_provider->setItemsTax(true, {nameless}, 5, 0));
    // With nothing sent, the provider reports failure although no call was refused, since a
    // success text would claim a change that did not happen.
    QCOMPARE(m_repository->calls, QStringList{});
    QCOMPARE(toasts(), QStringList{QStringLiteral("failed:") + l10n::tr("failed_to_add_tax_please_try_again")});
    QVERIFY(!m_provider->isApplying());
}

void TestTaxProvider::failedReloadAfterAChange()
{
    loadRecords();
    // The change itself is accepted and just the deal half of the reload fails.
    m_repository->failing = {QStringLiteral("getDealListForTax")};
    QCoro::waitFor(m_provider->setDealTax(true, dealRecord(901, QStringLiteral("Pizza Night")), 5, 0));
    // The reload reports its failure first and the success of the change follows, because the
    // change did reach the server. The failed load has emptied both lists by then.
    QCOMPARE(toasts(), (QStringList{QStringLiteral("failed:") + l10n::tr("something_went_wrong_please_try_again"),
                                    QStringLiteral("ok:") + l10n::tr("tax_added")}));
    QVERIFY(m_provider->itemRecords().isEmpty());
    QVERIFY(m_provider->dealRecords().isEmpty());
}

using Operation = std::function<QCoro::Task<>(TaxProvider &)>;
// Both types are columns of test data, which needs them known to the meta-type system. The macro
// has to stand outside the unnamed namespace and ahead of the first addColumn() with the type.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(ApiErrorKind)

void TestTaxProvider::refusalsShowTheFailureToast_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<QString>("success");
    // The operations run after this function has returned, so they hold the deal by value; a
    // reference to this local would dangle.
    const DealTaxModel deal = dealRecord(902, QStringLiteral("Burger Lunch"));
    QTest::newRow("deal on") << Operation([deal](TaxProvider &p) { return p.setDealTax(true, deal, 1, 0); })
                             << "add deal 902 1"
                             << "failed_to_add_tax_please_try_again"
                             << "tax_added";
    QTest::newRow("deal off") << Operation([deal](TaxProvider &p) { return p.setDealTax(false, deal, 1, 0); })
                              << "remove deal 902 1"
                              << "failed_tax_deleted"
                              << "tax_deleted";
    // Changes to everything are refused with the general text, whereas a single deal has one text
    // for putting on and another for taking off.
    QTest::newRow("all items on") << Operation([](TaxProvider &p) { return p.applyTaxOnAllItems(1, 0); })
                                  << "applyTaxOnAllItems 1"
                                  << "something_went_wrong_please_try_again"
                                  << "tax_applied_on_items";
    QTest::newRow("all items off") << Operation([](TaxProvider &p) { return p.removeTaxOnAllItems(1, 0); })
                                   << "removeTaxOnAllItems 1"
                                   << "something_went_wrong_please_try_again"
                                   << "tax_deleted";
    // Applying to all deals shows the same success text as applying to all items; the column is
    // right as it stands.
    QTest::newRow("all deals on") << Operation([](TaxProvider &p) { return p.applyTaxOnAllDeals(1, 0); })
                                  << "applyTaxOnAllDeals 1"
                                  << "something_went_wrong_please_try_again"
                                  << "tax_applied_on_items";
    QTest::newRow("all deals off") << Operation([](TaxProvider &p) { return p.removeTaxOnAllDeals(1, 0); })
                                   << "removeTaxOnAllDeals 1"
                                   << "something_went_wrong_please_try_again"
                                   << "tax_deleted";
}

void TestTaxProvider::refusalsShowTheFailureToast()
{
    QFETCH(Operation, operation);
    QFETCH(QString, refused);
    QFETCH(QString, toast);
    QFETCH(QString, success);
    // Applying a tax to everything is guarded by the store's type. The operations use type 0, so
    // the type must be loaded as "0" or the guard would refuse them before the scripted call is
    // made.
    QCoro::waitFor(m_provider->refreshStoreTaxes());   // the store's type is "0"
    loadRecords();
    m_repository->failing = {refused};
    QCoro::waitFor(operation(*m_provider));
    // loadRecords() has cleared the list, so the refused call must be its one entry.
    QCOMPARE(m_repository->calls, QStringList{refused});   // no reload
    QCOMPARE(toasts(), QStringList{QStringLiteral("failed:") + l10n::tr(toast)});
    // The three busy flags are checked together, whichever of them the operation used, so a
    // refusal that leaves a screen locked is caught.
    QVERIFY(!m_provider->isOnAllBusy() && !m_provider->isApplying() && !m_provider->isRemoving());
    QCOMPARE(m_provider->itemRecords().size(), 4);

    // Accepted: a reload, then the success text.
    CustomToast::closeAll();
    m_repository->calls.clear();
    m_repository->failing.clear();
    QCoro::waitFor(operation(*m_provider));
    // The same operation is run again with the failure lifted. That the change comes first
    // matters: lists loaded before it would show the old state.
    QCOMPARE(m_repository->calls.first(), refused);
    QVERIFY(m_repository->calls.contains(QStringLiteral("getItemListForTax 1 0")));
    QCOMPARE(toasts(), QStringList{QStringLiteral("ok:") + l10n::tr(success)});
}

void TestTaxProvider::applyToAllNeedsTheStoreType_data()
{
    QTest::addColumn<QString>("storeType");
    QTest::addColumn<int>("taxType");
    QTest::addColumn<QString>("refusal");   // empty: the request goes out
    // The tax's type must equal the store's: "0" goes with 0 and "1" with 1. A mismatch is
    // refused, with a text that differs from the one for a store whose type is unknown.
    QTest::newRow("exclusive store, exclusive tax") << "0" << 0 << "";
    QTest::newRow("exclusive store, inclusive tax") << "0" << 1 << "other_type_of_tax_applied";
    QTest::newRow("inclusive store, exclusive tax") << "1" << 0 << "other_type_of_tax_applied";
    QTest::newRow("inclusive store, inclusive tax") << "1" << 1 << "";
    // Unknown is not taken for either type. Both rows are refused, so a failed load of the type
    // cannot let a tax of the wrong type through.
    QTest::newRow("unknown store, exclusive tax") << "null" << 0 << "store_tax_type_unknown";
    QTest::newRow("unknown store, inclusive tax") << "null" << 1 << "store_tax_type_unknown";
}

void TestTaxProvider::applyToAllNeedsTheStoreType()
{
    QFETCH(QString, storeType);
    QFETCH(int, taxType);
    QFETCH(QString, refusal);
    m_repository->taxType = storeType;
    QCoro::waitFor(m_provider->getTaxType());
    // The question a screen can ask beforehand must agree with what the operations do below.
    QCOMPARE(m_provider->canApplyTaxOfType(taxType), refusal.isEmpty());
    for (const bool deals : {false, true}) {
        CustomToast::closeAll();
        m_repository->calls.clear();
        // The conditional evaluates just the chosen call, so one operation runs per round. Items
        // and deals share the guard and both texts, which is why one set of checks serves them.
        QCoro::waitFor(deals ? m_provider->applyTaxOnAllDeals(4, taxType) : m_provider->applyTaxOnAllItems(4, taxType));
        const QString request = QString::fromLatin1(deals ? "applyTaxOnAllDeals 4" : "applyTaxOnAllItems 4");
        if (refusal.isEmpty()) {
            QCOMPARE(m_repository->calls.first(), request);
            QCOMPARE(toasts(), QStringList{QStringLiteral("ok:") + l10n::tr("tax_applied_on_items")});
        } else {
            // The guard acts before the repository is reached: neither the request nor a reload is
            // noted, and the toast is the one sign of the refusal.
            QCOMPARE(m_repository->calls, QStringList{});
            QCOMPARE(toasts(), QStringList{QStringLiteral("failed:") + l10n::tr(refusal)});
        }
    }
    // Taking a tax off everything is never held back.
    m_repository->calls.clear();
    QCoro::waitFor(m_provider->removeTaxOnAllItems(4, taxType));
    QCOMPARE(m_repository->calls.first(), QStringLiteral("removeTaxOnAllItems 4"));
}

void TestTaxProvider::registrationNumbers()
{
    // A registration is held, but its number is two blanks. The provider then answers as if there
    // were none, so a label alone does not count.
    m_repository->registrations = {TaxRegistrationModel{QStringLiteral("VAT"), QStringLiteral("  ")}};
    QCoro::waitFor(m_provider->getTaxRegistrationNo());
    QVERIFY(!m_provider->hasTaxRegistrationNo());

    const QList<bool> saving = flagAtEachNotice(
        [&] { return m_provider->isRegistrationSaving(); },
        [&] {
            // A failing QVERIFY leaves just this lambda, not the test. The failure is recorded all
            // the same, and the watching connection is still cut off afterwards.
            QVERIFY(QCoro::waitFor(m_provider->saveTaxRegistrationNo(QStringLiteral("VAT"), QStringLiteral("V-1"))));
        });
    QCOMPARE(saving, (QList<bool>{true, false}));
    // The save is the last call noted, so the provider does not load the registrations again by
    // itself.
    QCOMPARE(m_repository->calls.last(), QStringLiteral("saveTaxRegistration VAT V-1"));

    m_repository->failing = {QStringLiteral("saveTaxRegistration")};
    QVERIFY(!QCoro::waitFor(m_provider->saveTaxRegistrationNo(QStringLiteral("VAT"), QStringLiteral("V-2"))));
    // The single toast belongs to the second save. The first one succeeded without a toast,
    // leaving its caller to go by the returned true.
    QCOMPARE(toasts(), QStringList{QStringLiteral("failed:") + l10n::tr("something_went_wrong_please_try_again")});
    QVERIFY(!m_provider->isRegistrationSaving());
}

void TestTaxProvider::eachFailureKindHasItsToast_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<ApiErrorKind>("kind");
    QTest::addColumn<QString>("toast");

    const DealTaxModel deal = dealRecord(902, QStringLiteral("Burger Lunch"));
    const Operation dealOn = [deal](TaxProvider &p) { return p.setDealTax(true, deal, 1, 0); };
    const Operation dealOff = [deal](TaxProvider &p) { return p.setDealTax(false, deal, 1, 0); };
    const Operation load = [](TaxProvider &p) { return p.getItemListForTax(1, 0); };
    // The save returns a task with a result, while Operation asks for one without, so a small
    // coroutine waits for it and drops the result. That inner lambda captures nothing and takes
    // the provider as a parameter: the lambda object is gone once the call returns, and captures
    // would go with it while the coroutine may still run.
    const Operation save = [](TaxProvider &p) {
        return [](TaxProvider &provider) -> QCoro::Task<> {
            auto saving = provider.saveTaxRegistrationNo(QStringLiteral("VAT"), QStringLiteral("V-1"));
            co_await std::move(saving);
        }(p);
    };
    // These two texts are the same for whatever operation failed. Both go through tr() in the
    // test, the full sentence as well as the key.
    const QString connection = QStringLiteral("please_check_your_internet_connection");
    const QString timedOut = QStringLiteral("Request Timed Out. Please try again.");
    struct Case {
        const char *name;
        Operation operation;
        const char *refused;
        const char *moduleKey;   // the operation's own text for "other" failures
    };
    const Case cases[] = {
        {"deal on", dealOn, "add deal 902 1", "failed_to_add_tax_please_try_again"},
        {"deal off", dealOff, "remove deal 902 1", "failed_tax_deleted"},
        {"item list", load, "getItemListForTax", "something_went_wrong_please_try_again"},
        {"registration", save, "saveTaxRegistration", "something_went_wrong_please_try_again"},
    };
    // Four operations by three kinds make twelve rows. A lost connection and a time-out override
    // the operation's own text, while a server error leaves it in place, so that row takes its
    // toast from the case.
    for (const Case &c : cases) {
        QTest::addRow("%s, no connection", c.name)
            << c.operation << c.refused << ApiErrorKind::NoConnection << connection;
        QTest::addRow("%s, time-out", c.name) << c.operation << c.refused << ApiErrorKind::Timeout << timedOut;
        QTest::addRow("%s, server error", c.name)
            << c.operation << c.refused << ApiErrorKind::ServerError << QString::fromLatin1(c.moduleKey);
    }
}

void TestTaxProvider::eachFailureKindHasItsToast()
{
    QFETCH(Operation, operation);
    QFETCH(QString, refused);
    QFETCH(ApiErrorKind, kind);
    QFETCH(QString, toast);
    // The failing call is given by its full text for the deals and by name for the load and the
    // save; note() accepts both.
    m_repository->failing = {refused};
    // This turns the scripted refusal into a transport failure of the given kind. It must be set
    // before the operation runs, as note() reads it when it throws.
    m_repository->failureKind = kind;
    QCoro::waitFor(operation(*m_provider));
    QCOMPARE(toasts(), QStringList{QStringLiteral("failed:") + l10n::tr(toast)});
    // Four flags are checked whichever operation ran, so a failure of these kinds must bring the
    // busy state down just as a refusal does.
    QVERIFY(!m_provider->isApplying() && !m_provider->isRemoving() && !m_provider->isItemListLoading()
            && !m_provider->isRegistrationSaving());
}

// The toasts need a window, and with it a full application object. The include after this line
// brings in the meta-object code for the classes declared here with Q_OBJECT, Gate as well as the
// test.
QTEST_MAIN(TestTaxProvider)
#include "tst_tax_provider.moc"
