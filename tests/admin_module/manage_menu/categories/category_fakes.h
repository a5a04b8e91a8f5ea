/*
 * Lets the category tests run the provider, the tab and the dialog without a server. Each
 * repository call first writes a line to `calls`, then waits in answer() for the gate, and then
 * returns a fixed result or throws, depending on `reply`. Because the line is written before the
 * wait, a test can count a call that is still held. Changes are logged but not applied, so `list`
 * stays as the test set it. category() and deepTree() build the records to put in it.
 */
#pragma once

// Stand-ins for the category tests: a category repository whose every call
// answers as the test says (at once, or when the test opens its gate) and a
// menu-change notice that only counts.
#include "core/utils/completion_token.h"
#include "admin_module/manage_menu/categories/repository/manage_category_repository.h"
#include "admin_module/manage_menu/menu_test_support.h"
#include "core/network/api_client.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

namespace categorytest {

using managecategory::ManageCategoryItemModel;

// Refuse, Fail and NoConnection make every call throw. Taken throws nothing: it shows in
// addCategory() as id 0 and in updateCategory() as false, while the other calls treat it like
// Accept.
enum class Reply { Accept, Refuse, Taken, Fail, NoConnection };

// Calls wait for the gate while `hold` is set.
class FakeCategoryRepository : public managecategory::ManageCategoryRepository, public menutest::CallGate {
public:
    explicit FakeCategoryRepository(ApiClient &client) : ManageCategoryRepository(client) {}

    Reply reply = Reply::Accept;
    // Read after the gate opens, so a held getCategories() returns what the list contains at that
    // moment.
    QList<ManageCategoryItemModel> list;
    QStringList calls;

    QCoro::Task<QList<ManageCategoryItemModel>> getCategories(QString shopId) override
    {
        calls << QStringLiteral("list ") + shopId;
        auto waiting = answer();
        co_await std::move(waiting);
        // A copy: co_return may move from what it is given.
        QList<ManageCategoryItemModel> answered = list;
        co_return answered;
    }
    QCoro::Task<qint64> addCategory(ManageCategoryItemModel category, bool isSubCategory, QString shopId) override
    {
        calls << QStringLiteral("add %1 %2 %3")
                     .arg(category.cateName.value_or(QString()),
                          isSubCategory ? QStringLiteral("sub") : QStringLiteral("top"), shopId);
        auto waiting = answer();
        co_await std::move(waiting);
        // 57 is the id of every added category; tests look for it in the picture call that
        // follows, such as "image 57 ".
        co_return reply == Reply::Taken ? 0 : 57;
    }
    QCoro::Task<bool> updateCategory(ManageCategoryItemModel category, QString shopId) override
    {
        calls << QStringLiteral("update %1 %2").arg(category.id.value_or(0)).arg(shopId);
        auto waiting = answer();
        co_await std::move(waiting);
        co_return reply != Reply::Taken;
    }
    QCoro::Task<bool> deleteCategory(qint64 id) override
    {
        calls << QStringLiteral("delete %1").arg(id);
        auto waiting = answer();
        co_await std::move(waiting);
        co_return true;
    }
    QCoro::Task<bool> updateStatusOfCategory(QString id, QString status) override
    {
        calls << QStringLiteral("status %1 %2").arg(id, status);
        auto waiting = answer();
        co_await std::move(waiting);
        co_return true;
    }
    QCoro::Task<bool> uploadCategoryImage(QString id, QString image) override
    {
        calls << QStringLiteral("image %1 %2").arg(id, image);
        auto waiting = answer();
        co_await std::move(waiting);
        co_return true;
    }

private:
    // The shared wait and outcome of all six calls. `reply` is read after the gate has opened, so
    // a test may still change it while a call is held.
    QCoro::Task<> answer()
    {
        auto passing = pass();
        co_await std::move(passing);
        switch (reply) {
        case Reply::Refuse:
            throw managecategory::CategoryRefusal(QStringLiteral("Server says no"));
        case Reply::Fail:
            throw OperationFailure(QStringLiteral("Failed to do it: boom"));
        case Reply::NoConnection: {
            ApiError error;
            error.kind = ApiErrorKind::NoConnection;
            throw OperationFailure(error);
        }
        case Reply::Accept:
        case Reply::Taken:
            break;
        }
    }
};

using CountingMenuSync = menutest::CountingNotices;

// `items` counts the category's own items and is not summed from the children: Drinks in
// deepTree() has 0 although Cola has 2. The parent id is not set here; a test that needs one sets
// it on the record.
inline ManageCategoryItemModel category(qint64 id, const char *name, QList<ManageCategoryItemModel> children = {},
                                        qint64 items = 0)
{
    ManageCategoryItemModel record;
    record.id = id;
    record.cateName = QString::fromUtf8(name);
    record.status = 1;
    record.itemCount = items;
    record.children = std::move(children);
    return record;
}

// Three levels: Drinks > Cold drinks > Cola, Drinks > Juice, Food > Pizza >
// Thin crust, and Desserts; the top level in no particular order.
inline QList<ManageCategoryItemModel> deepTree()
{
    // The top-level ids come as 5, 9, 1. Juice, id 4, is the one leaf without items, which makes
    // it the category that can be deleted.
    return {
        category(5, "Food", {category(6, "Pizza", {category(7, "Thin crust", {}, 4)})}),
        category(9, "Desserts", {}, 1),
        category(1, "Drinks", {category(2, "Cold drinks", {category(3, "Cola", {}, 2)}), category(4, "Juice")}),
    };
}

}   // namespace categorytest
