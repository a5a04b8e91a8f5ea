#pragma once

#include "local_database_source/models/shop/reference_models.h"
#include "settings/void_reason/void_reason_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>

#include <chrono>
#include <optional>

class ApiClient;
class ConnectivityProvider;
namespace localdb {
class LocalStore;
}

namespace settings {

// The void reasons: the reason types the server keeps for every shop and the
// shop's own reasons, each downloaded into its box and read back from it, so
// that they are at hand offline. A failed download keeps the stored copy.
// Also the back office's editing of the shop's reasons and the state of its
// add and edit form.
class VoidReasonProvider : public QObject {
    Q_OBJECT

public:
    // Without `connectivity` the device counts as online.
    VoidReasonProvider(ApiClient &client, localdb::LocalStore &store, ConnectivityProvider *connectivity = nullptr,
                       QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool isSaving() const { return m_isSaving; }
    QList<shop::OfflineMasterReasonDataModel> masterReasons() const { return m_masterReasons; }
    QList<shop::OfflineShopVoidReasonDataModel> shopVoidReasons() const { return m_shopVoidReasons; }

    // The form: editing an existing reason or adding one.
    bool isEditing() const { return m_isEditing; }
    std::optional<int> editingId() const { return m_editingId; }
    std::optional<int> selectedReasonId() const { return m_selectedReasonId; }
    QString reasonText() const { return m_reasonText; }
    // Entering fills the form with the reason; leaving empties it.
    void setEditingMode(bool editing, std::optional<int> id = std::nullopt, const QString &reason = QString(),
                        std::optional<int> reasonId = std::nullopt);
    void setSelectedReasonId(std::optional<int> reasonId);
    // The text field's own edits; no notification, the field already shows it.
    void setReasonText(const QString &text) { m_reasonText = text; }
    // The display name of a reason type; empty when none has that id.
    QString reasonTypeName(int reasonId) const;

    // Both downloads together; never throws.
    QCoro::Task<> fetchReasons();
    // GET <main>/api/MasterReason/MasterReason; the stored copy on failure.
    QCoro::Task<QList<shop::OfflineMasterReasonDataModel>> getMasterReasons();
    // GET <web>/api/TablorixWD/GetAllVoidReasonForShop; the stored reasons of
    // the shop on failure.
    QCoro::Task<QList<shop::OfflineShopVoidReasonDataModel>> getAllVoidReasonForShop();

    // Reloads the shop's reasons under the loading flag.
    QCoro::Task<> fetchShopVoidReasons();
    // Adds (or, with isEditing, changes the edited reason): true when saved,
    // false when not sent or refused by the server, none when the same text
    // (any case) already exists under the type; that refusal shows its toast.
    QCoro::Task<std::optional<bool>> saveShopVoidReason(QString reason, int reasonId, bool isEditing);
    // Each reloads the list after a success and shows nothing either way.
    QCoro::Task<> updateShopVoidReasonStatus(int id, int status);
    QCoro::Task<> deleteShopVoidReason(int id);

    // The requests behind them. Offline they send nothing and give false.
    // GET <main>/api/MasterReason/InsertShopVoidReason
    QCoro::Task<std::optional<bool>> insertShopVoidReason(QString reason, int reasonId);
    // GET <main>/api/MasterReason/UpdateShopVoidReason
    QCoro::Task<std::optional<bool>> updateShopVoidReason(QString reason, int id, int reasonId);
    // GET <main>/api/UserMaster/UpdateShopVoidReasonStatus
    QCoro::Task<bool> sendShopVoidReasonStatus(int id, int status);
    // GET <main>/api/UserMaster/DeleteShopVoidReason
    QCoro::Task<bool> sendShopVoidReasonDeletion(int id);

    // Whether the shop box holds `reason` (any case) under the type, leaving
    // out the reason `excludeId`.
    bool isReasonDuplicate(const QString &reason, int reasonId, std::optional<int> excludeId = std::nullopt) const;

    void setTimeout(std::chrono::milliseconds timeout) { m_repository.setTimeout(timeout); }

signals:
    void changed();

private:
    bool isOnline() const;
    QList<shop::OfflineMasterReasonDataModel> storedMasterReasons() const;
    QList<shop::OfflineShopVoidReasonDataModel> storedShopReasons(const QString &shopId) const;
    // One write request: true on status 200 whatever the body; errors go to
    // the debug log under `failure`.
    // Whether the change went through; a failed exchange is logged under `failure`.
    QCoro::Task<bool> sendChange(QCoro::Task<ApiResult> sending, const char *failure);

    VoidReasonRepository m_repository;
    localdb::LocalStore &m_store;
    ConnectivityProvider *m_connectivity = nullptr;
    bool m_isLoading = false;
    bool m_isSaving = false;
    bool m_isEditing = false;
    std::optional<int> m_editingId;
    std::optional<int> m_selectedReasonId;
    QString m_reasonText;
    QList<shop::OfflineMasterReasonDataModel> m_masterReasons;
    QList<shop::OfflineShopVoidReasonDataModel> m_shopVoidReasons;
};

}   // namespace settings
