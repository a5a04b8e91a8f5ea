#pragma once

#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QList>
#include <QObject>

namespace manageitem {

// An item's assigned variants, choice groups and extra categories and the
// order in which the groups are offered, as the edit form holds them.
class ItemOptionsController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const QList<AssignedChoiceModel> &choices() const { return m_choices; }
    const QList<AssignedExtraModel> &extras() const { return m_extras; }
    const QList<AssignedVariantModel> &variants() const { return m_variants; }
    const QList<CustomizationSequenceModel> &customizationOrder() const { return m_order; }

    // Notifies once.
    void seed(const QList<AssignedChoiceModel> &choices, const QList<AssignedExtraModel> &extras,
              const QList<AssignedVariantModel> &variants, const QList<CustomizationSequenceModel> &order = {});
    void replaceVariants(const QList<AssignedVariantModel> &variants);

signals:
    void changed();

private:
    QList<AssignedChoiceModel> m_choices;
    QList<AssignedExtraModel> m_extras;
    QList<AssignedVariantModel> m_variants;
    QList<CustomizationSequenceModel> m_order;
};

}   // namespace manageitem
