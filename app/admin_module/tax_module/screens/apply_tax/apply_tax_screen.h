#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QWidget>

namespace menusync {
class MenuSyncProvider;
}

namespace tax {

class TaxProvider;

// Attaches one store tax to item sizes and deals, or takes it off: one
// record at a time, or all items or all deals after a confirmation.
class ApplyTaxScreen : public QWidget {
    Q_OBJECT

public:
    ApplyTaxScreen(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, FoodShopTaxModel tax,
                   QWidget *parent = nullptr);
    ~ApplyTaxScreen() override;
};

}   // namespace tax
