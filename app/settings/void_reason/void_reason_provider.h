#pragma once

#include "local_database_source/models/shop/reference_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <chrono>

class ApiClient;
namespace localdb {
class LocalStore;
}

namespace settings {

// The void reasons: the reason types the server keeps for every shop and the
// shop's own reasons, each downloaded into its box and read back from it, so
// that the void dialogs work offline. A failed download keeps the stored copy.
class VoidReasonProvider : public QObject {
    Q_OBJECT

public:
    VoidReasonProvider(ApiClient &client, localdb::LocalStore &store, QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    QList<shop::OfflineMasterReasonDataModel> masterReasons() const { return m_masterReasons; }
    QList<shop::OfflineShopVoidReasonDataModel> shopVoidReasons() const { return m_shopVoidReasons; }

    // Both downloads together; never throws.
    QCoro::Task<> fetchReasons();
    // GET <main>/api/MasterReason/MasterReason; the stored copy on failure.
    QCoro::Task<QList<shop::OfflineMasterReasonDataModel>> getMasterReasons();
    // GET <web>/api/TablorixWD/GetAllVoidReasonForShop; the stored reasons of
    // the shop on failure.
    QCoro::Task<QList<shop::OfflineShopVoidReasonDataModel>> getAllVoidReasonForShop();

    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

signals:
    void changed();

private:
    QList<shop::OfflineMasterReasonDataModel> storedMasterReasons() const;
    QList<shop::OfflineShopVoidReasonDataModel> storedShopReasons(const QString &shopId) const;

    ApiClient &m_client;
    localdb::LocalStore &m_store;
    std::chrono::milliseconds m_timeout{20000};
    bool m_isLoading = false;
    QList<shop::OfflineMasterReasonDataModel> m_masterReasons;
    QList<shop::OfflineShopVoidReasonDataModel> m_shopVoidReasons;
};

}   // namespace settings
