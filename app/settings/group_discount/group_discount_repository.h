#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class ApiClient;
class ApiResult;

namespace settings {

// The routes of the group discount: the menu to pick from, the shop's
// discounted categories and the saving of one category's items. Each call
// gives the client's result as it came; the state holder reads it.
class GroupDiscountRepository {
public:
    explicit GroupDiscountRepository(ApiClient &client) : m_client(client) {}

    QCoro::Task<ApiResult> getMenu(const QString &shopId);
    QCoro::Task<ApiResult> getDiscounts(const QString &shopId);
    // A category not yet discounted is added, else updated.
    QCoro::Task<ApiResult> sendDiscount(bool adding, const QString &shopId, const QString &categoryId,
                                        const QString &itemIds);

private:
    ApiClient &m_client;
};

}   // namespace settings
