#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

#include <nlohmann/json_fwd.hpp>

class ApiClient;

namespace downloadqr {

// One place a guest can order from: a table, seat or room of a floor.
struct DownloadQrPageModel {
    QString serviceType;
    QString floorName;
    QString childNumber;   // the table number as the restaurant set it
    int childId = 0;
    QString childName;   // the group (child category)
    QString sectionName;

    static DownloadQrPageModel fromChildData(const QString &serviceType, const QString &childName,
                                             const QString &floorName, const nlohmann::ordered_json &entry);
    nlohmann::ordered_json toJson() const;
    // "<number>_<floor>_<id>": the key of the place's bound identifier.
    QString rowKey() const;
};

// The ordering links of the storefront. The table number travels as a
// query value, percent-encoded, so that "A&B", "5#" or "T 1" keep to their
// own table.
namespace qrlinks {
// "https://<sub-domain>.<storefront domain>"
QString storefront(const QString &subDomain, const QString &storefrontDomain);
// <storefront>[/]?tableno=<number>&child_id=<id>
QString table(const QString &storefront, const QString &childNumber, int childId, bool slash);
// <storefront>/?tableno=<number>: the link a table's QR identifier is bound to.
QString tableBinding(const QString &storefront, const QString &childNumber);
// <storefront>[/]?delivery_type=takeaway
QString takeAway(const QString &storefront, bool slash);
}   // namespace qrlinks

// The state of the QR code screen: the places by floor, the filters, the
// ticked rows and the QR identifiers bound during this run.
class DownloadQrPageProvider : public QObject {
    Q_OBJECT

public:
    static constexpr auto kTakeAwayKey = "take_away";
    static constexpr auto kCustomType = "custom";
    // Behind the full-screen loader the list gets this long before the
    // screen offers a retry.
    static constexpr std::chrono::milliseconds kListTimeout{15000};

    explicit DownloadQrPageProvider(ApiClient &client, std::chrono::milliseconds listTimeout = kListTimeout,
                                    QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    // The last fetch failed (no answer in time, an error status, a bad reply).
    bool loadFailed() const { return m_loadFailed; }
    bool isSaving() const { return m_isSaving; }
    const QString &takeAwayQrId() const { return m_takeAwayQrId; }
    const QList<DownloadQrPageModel> &qrItems() const { return m_qrItems; }
    const std::optional<QString> &selectedFloor() const { return m_selectedFloor; }
    bool isAllSelected() const { return m_isAllSelected; }
    const QStringList &selectedItems() const { return m_selectedItems; }
    const QString &searchTerm() const { return m_searchTerm; }
    const std::optional<QString> &selectedQrType() const { return m_selectedQrType; }
    const std::optional<QString> &selectedChildCategory() const { return m_selectedChildCategory; }

    // The storefront address of the stored sub-domain.
    QString storefront() const;

    QCoro::Task<> fetchAllServiceChildList();
    QStringList getFloorNames() const;
    QStringList getChildCategoriesForSelectedFloor() const;
    void setSelectedFloorButton(const QString &floor);
    void setSelectedChildCategory(const std::optional<QString> &label);
    void setSearchTerm(const QString &text);
    void setSelectedQrType(const std::optional<QString> &type);
    void setTakeAwayQrId(const QString &text);
    void clearSelection();
    QList<DownloadQrPageModel> getFilteredQrItems() const;
    void toggleItemSelection(const QString &childNumber);
    void toggleSelectAll(bool selected);

    std::optional<QString> getSavedQrId(const QString &childNumber, const QString &floorName, int childId) const;
    QCoro::Task<bool> saveQrId(int childId, QString floorName, QString qrId, QString childNumber);
    QCoro::Task<bool> updateDynamicQrBinding(int childId, QString floorName, QString qrId, QString childNumber);
    std::optional<QString> getSavedTakeAwayQrId() const;
    bool hasUnsavedTakeAwayChanges() const;
    QCoro::Task<bool> saveTakeAwayQrId(QString qrId);
    QCoro::Task<bool> updateTakeAwayQrBinding(QString qrId);

signals:
    void changed();

private:
    QCoro::Task<bool> bind(QString qrId, QString url, QString key, bool takeAway);

    ApiClient &m_client;
    std::chrono::milliseconds m_listTimeout;
    bool m_isLoading = false;
    bool m_loadFailed = false;
    bool m_isSaving = false;
    QString m_takeAwayQrId;
    QList<DownloadQrPageModel> m_qrItems;
    std::optional<QString> m_selectedFloor;
    bool m_isAllSelected = false;
    QStringList m_selectedItems;
    QString m_searchTerm;
    std::optional<QString> m_selectedQrType;
    std::optional<QString> m_selectedChildCategory;
    QHash<QString, QString> m_savedQrIds;
};

}   // namespace downloadqr
