#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;

namespace menusync {
class MenuSyncProvider;
}

namespace tax {

class TaxEmptyState;
class TaxListMobileView;
class TaxListTable;
class TaxProvider;
namespace screenparts {
struct Bars;
}

// The shop's tax rates: a table on wide windows, cards on phones, with the
// add, edit, delete and apply actions of each. Loads the store taxes and the
// store's tax type once shown.
class TaxScreen : public QWidget {
    Q_OBJECT

public:
    TaxScreen(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, QWidget *parent = nullptr);
    ~TaxScreen() override;

    // The store taxes and the store's tax type, loaded together.
    QCoro::Task<> loadTaxData();

    bool isLoaderShown() const;
    bool isPhoneLayout() const { return m_phone; }
    QWidget *headerLine() const { return m_headerLine; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *floatingAddButton() const { return m_floatingAdd; }
    TaxEmptyState *emptyState() const { return m_empty; }
    TaxListTable *table() const { return m_table; }
    TaxListMobileView *mobileList() const { return m_mobile; }
    // The part of the body on show: the empty state, the cards or the table.
    QWidget *shownList() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void openAdd();
    void openEdit(const FoodShopTaxModel &tax);
    void openDelete(const FoodShopTaxModel &tax);
    void openApply(const FoodShopTaxModel &tax);

    TaxProvider &m_provider;
    menusync::MenuSyncProvider &m_menuSync;
    std::unique_ptr<screenparts::Bars> m_bars;
    QStackedLayout *m_body = nullptr;
    QWidget *m_headerLine = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_floatingAdd = nullptr;
    QStackedLayout *m_lists = nullptr;
    TaxEmptyState *m_empty = nullptr;
    TaxListMobileView *m_mobile = nullptr;
    QWidget *m_tableHolder = nullptr;
    TaxListTable *m_table = nullptr;
    bool m_phone = false;
    bool m_opened = false;
};

}   // namespace tax
