#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QFrame>

class QListView;
template<typename Record>
class RecordTableModel;

namespace tax {

class TaxProvider;
namespace rules {
struct TaxRow;
}

// The store taxes as a table for wide windows: a caption line, then one line
// per tax in the provider's order with its number, name, percentage, type,
// apply button and the edit and delete controls. What a tap asks for is
// signalled; the screen opens it.
class TaxListTable : public QFrame {
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 48;
    static constexpr int kRowHeight = 64;

    explicit TaxListTable(TaxProvider &provider, QWidget *parent = nullptr);
    ~TaxListTable() override;

    QListView *view() const { return m_view; }
    QWidget *header() const { return m_header; }
    int rowCount() const;
    // A line's controls in the view's viewport; empty for a line not listed.
    QRect applyRect(int row) const;
    QRect editRect(int row) const;
    QRect deleteRect(int row) const;
    // The hint of the line's apply button.
    QString applyToolTip(int row) const;

signals:
    // Only for an apply button that is enabled.
    void applyRequested(const tax::FoodShopTaxModel &tax);
    void editRequested(const tax::FoodShopTaxModel &tax);
    void deleteRequested(const tax::FoodShopTaxModel &tax);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void pressed(int row, int control);

    TaxProvider &m_provider;
    QWidget *m_header = nullptr;
    QListView *m_view = nullptr;
    RecordTableModel<rules::TaxRow> *m_model = nullptr;
};

}   // namespace tax
