#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class ProgressSpinner;
class QListView;
template<typename Record>
class RecordTableModel;

namespace tax {

class TaxProvider;
namespace rules {
struct TaxRow;
}

// The store taxes as cards for phone widths, one per tax in the provider's
// order, each with its apply, edit and delete controls. Pulling the list
// down from its top runs the refresh action, however short the list is.
class TaxListMobileView : public QWidget {
    Q_OBJECT

public:
    using Refresh = std::function<QCoro::Task<>()>;

    // How far the list must be pulled before letting go refreshes it.
    static constexpr int kPullDistance = 72;

    TaxListMobileView(TaxProvider &provider, Refresh onPull, QWidget *parent = nullptr);
    ~TaxListMobileView() override;

    QListView *view() const { return m_view; }
    int rowCount() const;
    QRect applyRect(int row) const;
    QRect editRect(int row) const;
    QRect deleteRect(int row) const;
    bool isRefreshing() const { return m_refreshing; }

    // What letting go of a long enough pull does; completes when the
    // refresh action has.
    QCoro::Task<> pullToRefresh();

signals:
    void applyRequested(const tax::FoodShopTaxModel &tax);
    void editRequested(const tax::FoodShopTaxModel &tax);
    void deleteRequested(const tax::FoodShopTaxModel &tax);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void pressed(int row, int control);
    void showPull(int distance);

    TaxProvider &m_provider;
    Refresh m_refresh;
    QListView *m_view = nullptr;
    RecordTableModel<rules::TaxRow> *m_model = nullptr;
    ProgressSpinner *m_pullMark = nullptr;
    std::optional<int> m_pressY;
    int m_pulled = 0;
    bool m_refreshing = false;
};

}   // namespace tax
