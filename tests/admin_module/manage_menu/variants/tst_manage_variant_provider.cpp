// The variant state over a repository whose replies the test releases:
// order and search, the selection of the side panel, the duplicate-name
// rules, adding, renaming and deleting with their refusals and time-outs,
// and the menu-change notice after each accepted change.
#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/variants/repository/manage_variant_repository.h"
#include "admin_module/manage_menu/variants/state/manage_variant_provider.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "core/utils/completion_token.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"
#include "support/manual_timers.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

using asyncutil::CompletionToken;
using managevariant::ManageVariantModel;
using managevariant::ManageVariantProvider;
using managevariant::VariantWriteResult;

using menutest::kTimeout;
using menutest::lastToast;

namespace {

// Builds a bare model with just an id and a name, the two fields these tests compare.
ManageVariantModel variant(int id, const QString &name)
{
    ManageVariantModel model;
    model.sizeId = id;
    model.sizeName = name;
    return model;
}

// Each reply waits for `gate`.
class FakeVariants final : public managevariant::ManageVariantRepository,
                           public menutest::GatedList<ManageVariantModel> {
public:
    explicit FakeVariants(ApiClient &client) : ManageVariantRepository(client) {}

    // What the next write answers, accepted unless a test overwrites it. Add, update and delete
    // share it, so a test that needs a refusal sets it before making the call.
    VariantWriteResult writeResult{QStringLiteral("Done"), true};

    QCoro::Task<QList<ManageVariantModel>> getVariants(QString shopId) override
    {
        return listed(QStringLiteral("list %1").arg(shopId));
    }
    QCoro::Task<VariantWriteResult> addVariant(QString shopId, QString name) override
    {
        // Recorded before the wait on the gate, so a request that later times out still shows up
        // in the calls.
        calls << QStringLiteral("add %1 %2").arg(shopId, name);
        co_return co_await reply();
    }
    QCoro::Task<VariantWriteResult> updateVariant(int sizeId, QString name) override
    {
        calls << QStringLiteral("update %1 %2").arg(sizeId).arg(name);
        co_return co_await reply();
    }
    QCoro::Task<VariantWriteResult> deleteVariant(int sizeId) override
    {
        calls << QStringLiteral("delete %1").arg(sizeId);
        co_return co_await reply();
    }

private:
    // Passes the address of writeResult, not a copy, so the fake has to stay alive while a reply
    // is pending.
    QCoro::Task<VariantWriteResult> reply() { return menutest::afterGate(gate, &writeResult); }
};

QString names(const QList<ManageVariantModel> &variants)
{
    return menutest::names(variants, &ManageVariantModel::sizeName);
}

}   // namespace

// Each test gets a fresh fake and provider from init(), with three variants already loaded, and
// then checks four things: the provider's state, the calls that reached the fake, the last toast
// and the count of menu-change notices.
class TestManageVariantProvider : public menutest::StateTestCase {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase() { QCoro::waitFor(AppPref::flush()); }

    void listIsNewestFirstAndSearched();
    void failedLoadEmptiesTheListButATimeOutKeepsIt();
    void selectionChangesOnlyForAnotherVariant();
    void duplicateNames_data();
    void duplicateNames();
    void addSendsTrimmedNameAndReloads();
    void addRefusals_data();
    void addRefusals();
    void renameRules();
    void deleteRemovesOrShowsTheRefusal();

private:
    // Declared before the provider, which is built on a reference to it, so the provider is
    // destroyed first.
    std::unique_ptr<FakeVariants> m_variants;
    std::unique_ptr<ManageVariantProvider> m_provider;
};

void TestManageVariantProvider::initTestCase()
{
    openBench();
}

void TestManageVariantProvider::init()
{
    m_variants = std::make_unique<FakeVariants>(*m_client);
    // Deliberately not in id order, so that the expected Large, Small, Regular (9, 4, 1) can only
    // come from sorting.
    m_variants->list = {variant(4, QStringLiteral("Small")), variant(9, QStringLiteral("Large")),
                        variant(1, QStringLiteral("Regular"))};
    renewNotices();
    // The timer factory hands the provider manual timers, so a time-out happens when a test
    // advances them and not by real waiting.
    m_provider = std::make_unique<ManageVariantProvider>(*m_variants, *m_sync, m_timers.factory());
    QCoro::waitFor(m_provider->getVariants());
    // Drops the record of the initial load; a test's expected calls then hold just what it caused
    // itself.
    m_variants->calls.clear();
    CustomToast::closeAll();
}

void TestManageVariantProvider::cleanup()
{
    // Releases replies still waiting, such as the one left behind by a time-out case, before the
    // provider goes away.
    m_variants->gate.complete();
    m_provider.reset();
    CustomToast::closeAll();
}

void TestManageVariantProvider::listIsNewestFirstAndSearched()
{
    QCOMPARE(names(m_provider->variants()), QStringLiteral("Large,Small,Regular"));
    // The search trims blanks, ignores case and matches anywhere in the name: "lar" is found in
    // Large and at the end of Regular.
    m_provider->filterVariants(QStringLiteral("  LAR "));
    QCOMPARE(names(m_provider->filteredVariants()), QStringLiteral("Large,Regular"));
    m_provider->filterVariants(QStringLiteral("sma"));
    QCOMPARE(names(m_provider->filteredVariants()), QStringLiteral("Small"));
    QCoro::waitFor(m_provider->getVariants());
    // A single list request, from the explicit reload, shows that filtering works on the loaded
    // list without asking the repository.
    QCOMPARE(m_variants->calls, QStringList{QStringLiteral("list 77")});
    // The search text survives a reload and is applied to the new list.
    QCOMPARE(names(m_provider->filteredVariants()), QStringLiteral("Small"));
    m_provider->selectVariant(m_provider->variants().first());
    m_provider->resetViewState();
    QVERIFY(!m_provider->selectedVariant());
    QCOMPARE(m_provider->filteredVariants().size(), 3);
}

void TestManageVariantProvider::failedLoadEmptiesTheListButATimeOutKeepsIt()
{
    // A new token is an unreleased gate, so replies asked for from here on wait until complete()
    // is called.
    m_variants->gate = CompletionToken();
    auto late = m_provider->getVariants();
    // The coroutine runs up to its first suspension when called, so the loading flag can be
    // checked before anything is awaited.
    QVERIFY(m_provider->isLoading());
    m_timers.advance(ManageVariantProvider::kRequestLimit);
    QCoro::waitFor(std::move(late));
    QCOMPARE(m_provider->variants().size(), 3);
    QCOMPARE(lastToast().message, l10n::tr(kTimeout));
    QVERIFY(!m_provider->isLoading());

    // Opens the gate again; otherwise the next load would wait as well and never reach the failure
    // set below.
    m_variants->gate.complete();
    m_variants->listFailure = OperationFailure(QStringLiteral("Failed to get variants: no route"));
    QCoro::waitFor(m_provider->getVariants());
    QVERIFY(m_provider->variants().isEmpty());
    QVERIFY(m_provider->filteredVariants().isEmpty());
    // The toast carries the translated text, not the message held in the failure.
    QCOMPARE(lastToast().message, l10n::tr("managemenu_failed_to_get_variants"));
}

void TestManageVariantProvider::selectionChangesOnlyForAnotherVariant()
{
    int notified = 0;
    connect(m_provider.get(), &ManageVariantProvider::changed, this, [&notified] { ++notified; });
    m_provider->selectVariant(variant(9, QStringLiteral("Large")));
    // Selections are compared by id alone: 9 is already selected, so the different name neither
    // notifies nor replaces the stored model.
    m_provider->selectVariant(variant(9, QStringLiteral("renamed elsewhere")));
    QCOMPARE(notified, 1);
    QCOMPARE(m_provider->selectedVariant()->sizeName, QStringLiteral("Large"));
    m_provider->selectVariant(std::nullopt);
    // Clearing an empty selection is silent, so the count rises from 1 to 2 and not to 3.
    m_provider->selectVariant(std::nullopt);
    QCOMPARE(notified, 2);
}

void TestManageVariantProvider::duplicateNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("exclude");   // 0: none
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("other case") << "LARGE" << 0 << true;
    QTest::newRow("blanks around") << "  large " << 0 << true;
    // Id 9 is Large itself, so excluding it leaves nothing with that name.
    QTest::newRow("renamed to itself") << "large" << 9 << false;
    // Excluding 9 still leaves Small, id 4, to collide with.
    QTest::newRow("renamed onto another") << "small" << 9 << true;
    QTest::newRow("part of a name") << "Larg" << 0 << false;
    QTest::newRow("blank") << "  " << 0 << false;
}

void TestManageVariantProvider::duplicateNames()
{
    QFETCH(QString, name);
    QFETCH(int, exclude);
    QFETCH(bool, duplicate);
    QCOMPARE(m_provider->isDuplicateVariantName(name, exclude ? std::optional<int>(exclude) : std::nullopt), duplicate);
}

void TestManageVariantProvider::addSendsTrimmedNameAndReloads()
{
    m_provider->selectVariant(m_provider->variants().first());
    // The fake's add does not touch its list, so the new entry is placed there beforehand and
    // becomes visible only if the provider reloads.
    m_variants->list.append(variant(15, QStringLiteral("Half")));
    m_variants->gate = CompletionToken();
    auto adding = m_provider->addVariant(QStringLiteral("  Half "));
    QVERIFY(m_provider->isSaving());
    // Has to be refused without waiting on the gate, which is still closed; otherwise waitFor
    // would not return.
    QVERIFY(!QCoro::waitFor(m_provider->addVariant(QStringLiteral("Full"))));   // one save at a time
    QVERIFY(!QCoro::waitFor(m_provider->updateVariant(QStringLiteral("Full"), m_provider->variants().first())));
    m_variants->gate.complete();
    QVERIFY(QCoro::waitFor(std::move(adding)));
    QCOMPARE(m_variants->calls, (QStringList{QStringLiteral("add 77 Half"), QStringLiteral("list 77")}));
    // Half has id 15, the highest, and so comes first.
    QCOMPARE(names(m_provider->variants()), QStringLiteral("Half,Large,Small,Regular"));
    QVERIFY(!m_provider->selectedVariant());
    QVERIFY(!m_provider->isSaving());
    QCOMPARE(m_notices->sent, 1);
    QCOMPARE(lastToast().kind, CustomToast::Kind::Success);
}

void TestManageVariantProvider::addRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("outcome");   // 0 nothing sent, 1 refused by server, 2 time-out
    QTest::addColumn<QString>("toast");
    QTest::newRow("duplicate with blanks") << "  large " << 0 << l10n::tr("managemenu_variant_name_already_exists");
    QTest::newRow("blank") << "   " << 0 << QString();
    QTest::newRow("server refuses") << "Half" << 1 << "Variant name already exists";
    QTest::newRow("time-out") << "Half" << 2 << l10n::tr(kTimeout);
}

void TestManageVariantProvider::addRefusals()
{
    QFETCH(QString, name);
    QFETCH(int, outcome);
    QFETCH(QString, toast);
    // Matters only for outcome 1: with 0 no request is made, and with 2 the time-out comes before
    // the reply.
    m_variants->writeResult = {QStringLiteral("Variant name already exists"), false};
    if (outcome == 2)
        m_variants->gate = CompletionToken();
    auto adding = m_provider->addVariant(name);
    // Advanced after the call, since the request has to be running before its limit can expire.
    if (outcome == 2)
        m_timers.advance(ManageVariantProvider::kRequestLimit);
    QVERIFY(!QCoro::waitFor(std::move(adding)));
    // One call at most: a failed add does not go on to reload the list.
    QCOMPARE(m_variants->calls.size(), outcome == 0 ? 0 : 1);
    QCOMPARE(lastToast().message, toast);
    if (outcome == 1)
        QCOMPARE(lastToast().kind, CustomToast::Kind::DetailedFailure);
    QCOMPARE(m_notices->sent, 0);
    QVERIFY(!m_provider->isSaving());
}

void TestManageVariantProvider::renameRules()
{
    const ManageVariantModel large = m_provider->variants().first();
    m_provider->selectVariant(large);
    // Trimmed, this equals the current name, so it counts as success without a request or toast,
    // yet still clears the selection.
    QVERIFY(QCoro::waitFor(m_provider->updateVariant(QStringLiteral(" Large "), large)));
    QVERIFY(m_variants->calls.isEmpty());
    QVERIFY(!m_provider->selectedVariant());
    QVERIFY(CustomToast::shown().isEmpty());

    QVERIFY(!QCoro::waitFor(m_provider->updateVariant(QStringLiteral("SMALL"), large)));
    QCOMPARE(lastToast().message, l10n::tr("managemenu_variant_name_already_exists"));
    QVERIFY(m_variants->calls.isEmpty());

    // Index 1 is id 9 in the fake's unsorted list. The entry is changed by hand so that the reload
    // returns the new name.
    m_variants->list[1] = variant(9, QStringLiteral("large"));
    // A change of case alone is still a real rename: the variant's own id is excluded from the
    // duplicate check, and the request is sent.
    QVERIFY(QCoro::waitFor(m_provider->updateVariant(QStringLiteral("large"), large)));
    QCOMPARE(m_variants->calls, (QStringList{QStringLiteral("update 9 large"), QStringLiteral("list 77")}));
    QCOMPARE(m_provider->variants().first().sizeName, QStringLiteral("large"));
    QCOMPARE(m_notices->sent, 1);

    m_variants->writeResult = {QStringLiteral("Failed to update variant"), false};
    QVERIFY(!QCoro::waitFor(m_provider->updateVariant(QStringLiteral("Jumbo"), m_provider->variants().first())));
    QCOMPARE(m_provider->variants().first().sizeName, QStringLiteral("large"));
    // Still the one notice from the accepted rename above.
    QCOMPARE(m_notices->sent, 1);
}

void TestManageVariantProvider::deleteRemovesOrShowsTheRefusal()
{
    // Second in the sorted list, which is Small with id 4.
    const ManageVariantModel small = m_provider->variants().at(1);
    const QString refusal = QString::fromLatin1(managevariant::ManageVariantRepository::kAssignedRefusal);
    m_variants->writeResult = {refusal, false};
    QVERIFY(!QCoro::waitFor(m_provider->deleteVariant(small)));
    QCOMPARE(lastToast().kind, CustomToast::Kind::DetailedFailure);
    QCOMPARE(lastToast().message, refusal);
    QCOMPARE(m_provider->variants().size(), 3);
    QCOMPARE(m_notices->sent, 0);

    m_provider->selectVariant(small);
    m_variants->writeResult = {QStringLiteral("Variant deleted successfully"), true};
    m_variants->gate = CompletionToken();
    auto deleting = m_provider->deleteVariant(small);
    // Deletion is tracked by variant id, and the closed gate keeps it in progress long enough to
    // be seen.
    QVERIFY(m_provider->isDeleting(4));
    QVERIFY(!QCoro::waitFor(m_provider->deleteVariant(small)));   // a second tap sends nothing
    m_variants->gate.complete();
    QVERIFY(QCoro::waitFor(std::move(deleting)));
    // One entry from the refused delete and one from the accepted delete; the second tap added
    // none.
    QCOMPARE(m_variants->calls, (QStringList{QStringLiteral("delete 4"), QStringLiteral("delete 4")}));
    // The fake's list still contains Small, so a reload would have brought it back. Its absence
    // shows that the provider removed the entry itself.
    QCOMPARE(names(m_provider->variants()), QStringLiteral("Large,Regular"));   // not fetched again
    QVERIFY(!m_provider->selectedVariant());
    QVERIFY(!m_provider->isDeleting(4));
    QCOMPARE(m_notices->sent, 1);
}

QTEST_MAIN(TestManageVariantProvider)
#include "tst_manage_variant_provider.moc"
