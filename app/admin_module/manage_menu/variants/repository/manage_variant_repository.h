#pragma once

#include "admin_module/manage_menu/variants/model/manage_variant_model.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

class ApiClient;

namespace managevariant {

// The answer to a change: the text for the user and whether it took.
struct VariantWriteResult {
    QString message;
    bool success = false;
};

// Every server call of the variant masters, under the menu-master path of
// the main API. Sets no time-out of its own beyond the client's: callers
// bound the wait.
//
// getVariants throws (OperationFailure, "Failed to get variants: ...") when
// the server cannot be reached, answers a status other than 200 (an empty
// list would read as an outlet without variants) or its reply is not a JSON
// object. The writes never throw.
class ManageVariantRepository {
public:
    // The delete refusal for a variant that items still use.
    static constexpr const char *kAssignedRefusal = "This variant is assigned to item, you cannot delete";

    explicit ManageVariantRepository(ApiClient &client, QString menuBase = QStringLiteral("/api/MenuMaster"));
    virtual ~ManageVariantRepository() = default;

    // In the server's order, none left out.
    virtual QCoro::Task<QList<ManageVariantModel>> getVariants(QString shopId);
    virtual QCoro::Task<VariantWriteResult> addVariant(QString shopId, QString name);
    virtual QCoro::Task<VariantWriteResult> updateVariant(int sizeId, QString name);
    virtual QCoro::Task<VariantWriteResult> deleteVariant(int sizeId);

    // "2025-03-07": the update date the server keeps.
    static QString dateText(const QDate &date);

private:
    QCoro::Task<VariantWriteResult> addOrUpdate(Json body, QString failureText, QString successText);

    ApiClient &m_client;
    QString m_menuBase;
};

}   // namespace managevariant
