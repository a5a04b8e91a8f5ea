/*
 * Plays the server for tests of the extras without any network. Each overridden call logs itself,
 * passes through wait(), where the gate and the connection failure sit, and then takes its answer
 * from `reply`: the load directly, the writes through written() and the on/off switches through
 * switched(). Because `reply` is read after the gate, a test can start a call, look at the state
 * in between, change the answer and then let it go. Writes never alter `list`, so a test sets what
 * the next load should return.
 */
#pragma once

// Stand-ins for the extras state tests: a repository whose every call
// answers as the test says (at once, or when the test opens its gate) and a
// menu-change notice that only counts.
#include "core/utils/completion_token.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "admin_module/manage_menu/extras/repository/manage_extra_repository.h"
#include "core/network/api_client.h"
#include "shared/operation/run_operation.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

namespace extratest {

using namespace manageextra;

// Refuse is a normal answer that carries a false flag, while Fail and NoConnection are thrown. A
// load has no such flag, so getExtras() returns the list for Refuse just as for Accept.
enum class Reply { Accept, Refuse, Fail, NoConnection };

// Calls wait for the gate while `hold` is set.
class FakeExtraRepository : public ManageExtraRepository, public menutest::CallGate {
public:
    explicit FakeExtraRepository(ApiClient &client) : ManageExtraRepository(client) {}

    Reply reply = Reply::Accept;
    QList<ManageExtraCategoryModel> list;
    // Filled before the gate, so a call that is still held is already listed.
    QStringList calls;

    QCoro::Task<QList<ManageExtraCategoryModel>> getExtras(QString shopId) override
    {
        calls << QStringLiteral("list ") + shopId;
        auto waiting = wait();
        co_await std::move(waiting);
        if (reply == Reply::Fail)
            throw OperationFailure(QStringLiteral("Failed to get extras: boom"));
        // Copied after the wait, so the answer is the list as it stands when the gate opens, and
        // the member keeps its contents for the next load.
        QList<ManageExtraCategoryModel> answered = list;
        co_return answered;
    }
    QCoro::Task<ExtraWriteResult> saveCategory(std::optional<qint64> id, QString name, QString shopId) override
    {
        // A missing id is logged as 0: saving Dips for shop 77 gives "save 0 Dips 77" without an
        // id and "save 3 Dips 77" with id 3.
        calls << QStringLiteral("save %1 %2 %3").arg(id.value_or(0)).arg(name, shopId);
        auto answering = written();
        co_return co_await std::move(answering);
    }
    QCoro::Task<ExtraWriteResult> deleteCategory(qint64 id) override
    {
        calls << QStringLiteral("delete category %1").arg(id);
        auto answering = written();
        co_return co_await std::move(answering);
    }
    QCoro::Task<ExtraWriteResult> deleteItem(qint64 id) override
    {
        calls << QStringLiteral("delete extra %1").arg(id);
        auto answering = written();
        co_return co_await std::move(answering);
    }
    QCoro::Task<ExtraWriteResult> addItem(qint64 categoryId, ManageExtraItemModel item, QString shopId) override
    {
        calls << QStringLiteral("add extra %1 %2 %3").arg(categoryId).arg(item.ingredientName, shopId);
        auto answering = written();
        co_return co_await std::move(answering);
    }
    QCoro::Task<ExtraWriteResult> updateItem(ManageExtraItemModel item) override
    {
        calls << QStringLiteral("update extra %1").arg(item.ingredientId);
        auto answering = written();
        co_return co_await std::move(answering);
    }
    QCoro::Task<bool> updateCategoryStatus(qint64 id, int status) override
    {
        calls << QStringLiteral("category status %1 %2").arg(id).arg(status);
        auto answering = switched();
        co_return co_await std::move(answering);
    }
    QCoro::Task<bool> updateItemStatus(qint64 id, int status) override
    {
        calls << QStringLiteral("extra status %1 %2").arg(id).arg(status);
        auto answering = switched();
        co_return co_await std::move(answering);
    }
    QCoro::Task<bool> updateItemSoldOut(int flag, qint64 id, QString shopId) override
    {
        // Flag first, then id, matching the parameters here; the two status calls log the id
        // first.
        calls << QStringLiteral("sold out %1 %2 %3").arg(flag).arg(id).arg(shopId);
        auto answering = switched();
        co_return co_await std::move(answering);
    }

private:
    // Shared by loads, writes and switches. The connection failure is thrown only after the gate
    // has opened, and no caller in this class catches it, so it reaches the code under test.
    QCoro::Task<> wait()
    {
        auto passing = pass();
        co_await std::move(passing);
        if (reply == Reply::NoConnection) {
            ApiError error;
            error.kind = ApiErrorKind::NoConnection;
            throw OperationFailure(error);
        }
    }
    QCoro::Task<ExtraWriteResult> written()
    {
        auto waiting = wait();
        co_await std::move(waiting);
        if (reply == Reply::Fail)
            throw OperationFailure(QStringLiteral("boom"));
        // Only Accept and Refuse get this far, the other two replies having thrown: Accept gives
        // "Done" with true, Refuse gives "Server says no" with false.
        ExtraWriteResult result{reply == Reply::Accept ? QStringLiteral("Done") : QStringLiteral("Server says no"),
                                reply == Reply::Accept};
        co_return result;
    }
    // Same path as written(), but the answer is a bare bool, so a refusal brings no message from
    // the server.
    QCoro::Task<bool> switched()
    {
        auto waiting = wait();
        co_await std::move(waiting);
        if (reply == Reply::Fail)
            throw OperationFailure(QStringLiteral("boom"));
        const bool accepted = reply == Reply::Accept;
        co_return accepted;
    }
};

using CountingMenuSync = menutest::CountingNotices;

// The price is fixed at 1; a test that needs another one sets it on the returned item.
inline ManageExtraItemModel extra(qint64 id, const char *name, qint64 status = 1, qint64 soldOut = 0)
{
    ManageExtraItemModel item;
    item.ingredientId = id;
    item.ingredientName = QString::fromUtf8(name);
    item.status = status;
    item.soldOutFlag = soldOut;
    item.price = 1;
    return item;
}

inline ManageExtraCategoryModel group(qint64 id, const char *name, QList<ManageExtraItemModel> items = {},
                                      qint64 status = 1)
{
    ManageExtraCategoryModel category;
    category.customCatId = id;
    category.customCatName = QString::fromUtf8(name);
    category.status = status;
    category.items = std::move(items);
    return category;
}

// Dips (3) and Toppings (9) in the server's order, and an empty Sauces (5).
inline QList<ManageExtraCategoryModel> seeded()
{
    // The extras' ids begin with their category's id (31 and 32 in 3, 91 to 93 in 9). The
    // categories are sorted neither by id nor by name, so code that reorders them is noticed.
    return {group(3, "Dips", {extra(31, "Garlic Dip"), extra(32, "Salsa")}),
            group(9, "Toppings", {extra(91, "Cheese"), extra(92, "Olives"), extra(93, "Jalapenos")}),
            group(5, "Sauces")};
}

}   // namespace extratest
