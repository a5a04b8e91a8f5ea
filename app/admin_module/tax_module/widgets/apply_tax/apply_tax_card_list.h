#pragma once

#include "admin_module/tax_module/model/tax_models.h"
#include "admin_module/tax_module/widgets/apply_tax/apply_tax_card.h"

#include <QList>
#include <QWidget>

class QTableView;
template<typename Record>
class RecordTableModel;

namespace tax {

class TaxProvider;

// The item groups or the deals of one store tax on narrow windows: a
// scrolling list of cards painted only where they are seen. A tap on a
// card's part switches that one record.
class ApplyTaxCardList : public QWidget {
    Q_OBJECT

public:
    ApplyTaxCardList(TaxProvider &provider, QWidget *parent = nullptr);
    ~ApplyTaxCardList() override;

    void setTax(const FoodShopTaxModel &tax) { m_tax = tax; }
    void setItemGroups(const QList<QList<ItemTaxModel>> &groups);
    void setDeals(const QList<DealTaxModel> &deals);

    QTableView *view() const { return m_view; }
    int cardCount() const;
    const ApplyTaxCard &card(int row) const;
    // In the view's viewport; empty when not listed.
    QRect partRect(int row, int part) const;
    QRect tickRect(int row, int part) const;

private:
    void fitHeights();
    void activate(int row, int part);

    TaxProvider &m_provider;
    FoodShopTaxModel m_tax;
    QTableView *m_view = nullptr;
    RecordTableModel<ApplyTaxCard> *m_model = nullptr;
};

}   // namespace tax
