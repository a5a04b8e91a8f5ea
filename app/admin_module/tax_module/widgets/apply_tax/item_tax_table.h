#pragma once

#include "admin_module/tax_module/model/tax_models.h"
#include "admin_module/tax_module/widgets/apply_tax/apply_tax_rules.h"

#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class QTableView;
template<typename Record>
class RecordTableModel;

namespace tax {

class TaxProvider;

// The item sizes or the deals of one store tax on wide windows: a fixed
// caption line over rows of name, base price, tax amount and net amount
// (5 : 2 : 2 : 2), with the column lines drawn once behind the rows. An item
// with named sizes gets a heading and a row per size. A tap on a row, or on
// its tick box, applies the tax to that one record or takes it off; item
// rows ask the provider themselves, deal rows run the action they are given.
class ItemTaxTable : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 52;
    static constexpr int kGroupHeadingHeight = 42;
    static constexpr int kHeaderHeight = 48;

    ItemTaxTable(TaxProvider &provider, bool dealMode, QWidget *parent = nullptr);
    ~ItemTaxTable() override;

    bool isDealMode() const { return m_dealMode; }
    void setTax(const FoodShopTaxModel &tax) { m_tax = tax; }
    // Item mode: one list per item; `count` is what the caption counts.
    void setItemGroups(const QList<QList<ItemTaxModel>> &groups, int count);
    // Deal mode.
    void setDeals(const QList<DealTaxModel> &deals, int count);
    // What a tap on a deal row does; without one a deal row does nothing.
    void setDealAction(std::function<void(const DealTaxModel &)> action) { m_dealAction = std::move(action); }

    QTableView *view() const { return m_view; }
    QWidget *header() const { return m_header; }
    int rowCount() const;
    const applytax::RowSpec &rowAt(int row) const;
    // A row as shown: the label, the base, tax and net amounts (empty for a
    // heading), and the warning line (empty when there is none).
    QStringList shownTexts(int row) const;
    QString captionText(int column) const;
    // In the view's viewport; empty for a row not listed.
    QRect rowRect(int row) const;
    QRect tickRect(int row) const;

    // Where the columns start, and where the last one ends, across `width`.
    static std::array<int, 5> columnEdges(int width);

private:
    void fitRowHeights();
    void activate(int row);

    TaxProvider &m_provider;
    bool m_dealMode;
    int m_count = 0;
    FoodShopTaxModel m_tax;
    std::function<void(const DealTaxModel &)> m_dealAction;
    QWidget *m_header = nullptr;
    QTableView *m_view = nullptr;
    RecordTableModel<applytax::RowSpec> *m_model = nullptr;
};

}   // namespace tax
