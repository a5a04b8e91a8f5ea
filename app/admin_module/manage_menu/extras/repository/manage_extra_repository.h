#pragma once

#include "admin_module/manage_menu/extras/model/manage_extra_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class ApiClient;
struct ApiRequest;

namespace manageextra {

// What a write gave: the text for the user and whether the server took it.
struct ExtraWriteResult {
    QString message;
    bool success = false;
};

// Every server call of the extras master. Keeps its three bases only and
// sets no time-out of its own: the extras state bounds each wait.
//
// getExtras throws OperationFailure ("Failed to get extras: ...") on every
// failure, a status other than 200 included (an empty list would read as an
// outlet without extras); a reply without a "data" list gives an empty list. The writes never throw: a failure of any
// kind is (failure text, false). The switches never throw either: false unless the server answered 200 without saying
// "success" false.
class ManageExtraRepository {
public:
    explicit ManageExtraRepository(ApiClient &client, QString menuBase = QStringLiteral("/api/MenuMaster"),
                                   QString bulkBase = QStringLiteral("/api/BulkEdit"),
                                   QString adminBase = QStringLiteral("/api"));
    virtual ~ManageExtraRepository() = default;

    // In the server's order; categories without an id are dropped.
    virtual QCoro::Task<QList<ManageExtraCategoryModel>> getExtras(QString shopId);
    // Adds when `id` is none or 0, else renames.
    virtual QCoro::Task<ExtraWriteResult> saveCategory(std::optional<qint64> id, QString name, QString shopId);
    virtual QCoro::Task<ExtraWriteResult> deleteCategory(qint64 id);
    virtual QCoro::Task<ExtraWriteResult> deleteItem(qint64 id);
    virtual QCoro::Task<ExtraWriteResult> addItem(qint64 categoryId, ManageExtraItemModel item, QString shopId);
    virtual QCoro::Task<ExtraWriteResult> updateItem(ManageExtraItemModel item);
    // `status` and `flag` are 0 or 1.
    virtual QCoro::Task<bool> updateCategoryStatus(qint64 id, int status);
    virtual QCoro::Task<bool> updateItemStatus(qint64 id, int status);
    virtual QCoro::Task<bool> updateItemSoldOut(int flag, qint64 id, QString shopId);

    // The refusal wording of a reply that otherwise says success.
    static bool isRefusal(const QString &message);

private:
    QCoro::Task<ExtraWriteResult> exchange(ApiRequest request, QString successText, QString failureText);
    QCoro::Task<bool> flag(ApiRequest request, QString logPrefix);

    ApiClient &m_client;
    QString m_menuBase;
    QString m_bulkBase;
    QString m_adminBase;
};

}   // namespace manageextra
