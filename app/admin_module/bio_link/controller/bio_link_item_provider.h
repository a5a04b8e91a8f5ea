#pragma once

#include "admin_module/bio_link/model/bio_link_item_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <utility>

namespace biolink {

class BioLinkRepository;

// The featured item lists (best selling, recommended) with the chooser's
// categories, and the visitors' feedback.
class BioLinkItemProvider : public QObject {
    Q_OBJECT

public:
    explicit BioLinkItemProvider(BioLinkRepository &repository, QObject *parent = nullptr);

    static bool isBestSelling(const QString &listType) { return listType == QLatin1String("Best Selling"); }

    // Category names in reply order, each with its items.
    const QList<std::pair<QString, QList<BioLinkItemModel>>> &categoryItems() const { return m_categoryItems; }
    bool isLoading() const { return m_isLoading; }
    const QList<BioLinkItemModel> &selectedItems() const { return m_selectedItems; }
    const QList<BioLinkItemModel> &savedItems() const { return m_savedItems; }
    const QString &listType() const { return m_listType; }
    bool isSaving() const { return m_isSaving; }
    bool isVisibleOnWebsite() const { return m_isVisibleOnWebsite; }
    bool isStatusUpdating() const { return m_isStatusUpdating; }
    const QList<BioLinkFeedbackModel> &feedbackList() const { return m_feedbackList; }
    bool isDeletingFeedback() const { return m_isDeletingFeedback; }

    // Empties the list state, the saved list too, so that a save after a
    // failed load cannot delete the other list's items on the server.
    void reset();
    QCoro::Task<> getSelectedItem(QString listType);
    // Throws when the read fails; the categories stay as they were.
    QCoro::Task<> getCategoryListWithItem();
    QCoro::Task<> getWebsideStatus();
    QCoro::Task<> updateItemSelection(QString categoryName, int index);
    QCoro::Task<> removeSelectedItem(BioLinkItemModel item);
    // Throws on a failed request: the rest is left undone.
    QCoro::Task<> allSelectedItemDelete();
    void reorderSelectedItems(int from, int to);
    QCoro::Task<bool> saveSelectedItems();
    QCoro::Task<> updateWebsideStatus(int status);

    QCoro::Task<> getBioLinkFeedbacks();
    QCoro::Task<> deleteFeedback(qint64 id);

signals:
    void changed();

private:
    void syncSelection();
    bool isChosen(int itemId) const;
    void dropChosen(int itemId);

    BioLinkRepository &m_repository;
    QList<std::pair<QString, QList<BioLinkItemModel>>> m_categoryItems;
    bool m_isLoading = false;
    QList<BioLinkItemModel> m_selectedItems;
    QList<BioLinkItemModel> m_savedItems;
    QString m_listType;
    bool m_isSaving = false;
    bool m_isVisibleOnWebsite = false;
    bool m_isStatusUpdating = false;
    QList<BioLinkFeedbackModel> m_feedbackList;
    bool m_isDeletingFeedback = false;
};

}   // namespace biolink
