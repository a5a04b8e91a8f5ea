#pragma once

#include "admin_module/manage_outlet/model/outlet_item_model.h"

#include <QList>
#include <QObject>

namespace manageoutlet {

// The shop's outlets, shared at the root of the screens; the list stays
// empty until an outlet screen fills it.
class ManageOutletProvider : public QObject {
    Q_OBJECT

public:
    explicit ManageOutletProvider(QObject *parent = nullptr);

    const QList<OutletItemModel> &outletList() const { return m_outletList; }

signals:
    void changed();

private:
    QList<OutletItemModel> m_outletList;
};

}   // namespace manageoutlet
