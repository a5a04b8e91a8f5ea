#pragma once

#include "admin_module/manage_menu/categories/model/manage_category_item_model.h"
#include "shared/operation/run_operation.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class ApiClient;

namespace managecategory {

// The server said no to a change ("success" false): `message()` is its text
// for the user, empty when it gave none.
class CategoryRefusal : public OperationFailure {
public:
    explicit CategoryRefusal(QString serverMessage) : OperationFailure(std::move(serverMessage)) {}
};

// Every server call of the menu categories, under the menu base of the main
// API. Keeps nothing but the base and sets no time-out of its own: the
// category state bounds each wait.
//
// Failures are thrown as OperationFailure: for the list, a lost connection
// and a time-out of the client arrive as the client's error, every other
// failure (of every call) as a text starting "Failed to ...". A reply with
// "success" false is a CategoryRefusal. The only texts shown from here are
// the "already available" toast and the image toasts.
class ManageCategoryRepository {
public:
    explicit ManageCategoryRepository(ApiClient &client, QString menuBase = QStringLiteral("/api/MenuMaster"));
    virtual ~ManageCategoryRepository() = default;

    // In the server's order.
    virtual QCoro::Task<QList<ManageCategoryItemModel>> getCategories(QString shopId);
    // The new category's id, or 0 when its name is taken.
    virtual QCoro::Task<qint64> addCategory(ManageCategoryItemModel category, bool isSubCategory, QString shopId);
    // False when the name is taken.
    virtual QCoro::Task<bool> updateCategory(ManageCategoryItemModel category, QString shopId);
    virtual QCoro::Task<bool> deleteCategory(qint64 id);
    // `status`: "1" active, "0" inactive.
    virtual QCoro::Task<bool> updateStatusOfCategory(QString id, QString status);
    // `image`: a link starting "https" goes unchanged, anything else is a
    // local file sent as base64; the request goes also without image data.
    virtual QCoro::Task<bool> uploadCategoryImage(QString id, QString image);

private:
    ApiClient &m_client;
    QString m_base;
};

}   // namespace managecategory
