#pragma once

#include "admin_module/free_item/model/free_item_campaign_model.h"
#include "core/select_item/select_item_models.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace freeitem {

// The campaigns and the items chosen for one, by selection key, shared at
// the root of the screens; nothing fills them until the campaign screens exist.
class FreeItemCampaignProvider : public QObject {
    Q_OBJECT

public:
    explicit FreeItemCampaignProvider(QObject *parent = nullptr);

    const QList<FreeItemCampaignModel> &campaigns() const { return m_campaigns; }
    const QHash<QString, selectitem::SelectedItem> &selectedItems() const { return m_selectedItems; }

signals:
    void changed();

private:
    QList<FreeItemCampaignModel> m_campaigns;
    QHash<QString, selectitem::SelectedItem> m_selectedItems;
};

}   // namespace freeitem
