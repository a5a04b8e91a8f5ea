#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QList>
#include <QTimer>
#include <QWidget>

#include <chrono>

class CustomAdminAppbar;
class CustomSearchField;
class CustomMobileAppBar;
class QAction;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QStackedLayout;

namespace menusync {
class MenuSyncProvider;
}

namespace tax {

class ApplyTaxCardList;
class ItemTaxTable;
class TaxProvider;

// Attaches one store tax to item sizes and deals, or takes it off: one
// record at a time, or all items or all deals after a confirmation.
class ApplyTaxScreen : public QWidget {
    Q_OBJECT

public:
    // What stands where the records go.
    enum class RecordsPage { loader, empty, records };

    ApplyTaxScreen(TaxProvider &provider, menusync::MenuSyncProvider &menuSync, FoodShopTaxModel tax,
                   QWidget *parent = nullptr);
    ~ApplyTaxScreen() override;

    // The tax's name, rate and type, e.g. "VAT 5.0% Exclusive".
    static QString appBarTitle(const FoodShopTaxModel &tax);

    bool isNarrow() const { return m_narrow; }
    QPushButton *itemsTab() const { return m_itemsTab; }
    QPushButton *dealsTab() const { return m_dealsTab; }
    QLineEdit *searchField() const;
    // The clear icon of the search field, shown while it holds text.
    QAction *clearSearchAction() const { return m_clearAction; }
    QPushButton *applyAllButton() const { return m_applyAll; }
    QPushButton *removeAllButton() const { return m_removeAll; }
    RecordsPage recordsPage() const;
    // The lines of the empty state as shown; its clear button.
    QStringList emptyTexts() const;
    QPushButton *emptyClearButton() const { return m_emptyClear; }
    ItemTaxTable *itemTable() const { return m_itemTable; }
    ItemTaxTable *dealTable() const { return m_dealTable; }
    ApplyTaxCardList *itemCards() const { return m_itemCards; }
    ApplyTaxCardList *dealCards() const { return m_dealCards; }
    // Everything under the app bar, and the layer that covers it while one
    // record is changed.
    QWidget *body() const { return m_body; }
    QWidget *busyLayer() const { return m_busyLayer; }

    // How long typing rests before the list is filtered.
    void setSearchDelay(std::chrono::milliseconds delay);
    bool isSearchPending() const { return m_searchTimer.isActive(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildEmptyState();
    void refresh();
    void refreshEmptyState(bool deals);
    void relayout();
    void loadData();
    void selectTab(int index);
    void onSearchChanged(const QString &text);
    void clearSearch();
    void handleAction(bool apply);

    TaxProvider &m_provider;
    menusync::MenuSyncProvider &m_menuSync;
    FoodShopTaxModel m_tax;
    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_busyLayer = nullptr;
    QHBoxLayout *m_tabRow = nullptr;
    QSpacerItem *m_tabRest = nullptr;
    QPushButton *m_itemsTab = nullptr;
    QPushButton *m_dealsTab = nullptr;
    QBoxLayout *m_actionRow = nullptr;
    QSpacerItem *m_actionRest = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    CustomSearchField *m_search = nullptr;
    QAction *m_clearAction = nullptr;
    QPushButton *m_applyAll = nullptr;
    QPushButton *m_removeAll = nullptr;
    QWidget *m_panel = nullptr;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_loader = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyLine = nullptr;
    QPushButton *m_emptyClear = nullptr;
    ItemTaxTable *m_itemTable = nullptr;
    ItemTaxTable *m_dealTable = nullptr;
    ApplyTaxCardList *m_itemCards = nullptr;
    ApplyTaxCardList *m_dealCards = nullptr;
    QList<ItemTaxModel> m_shownItems;
    QList<DealTaxModel> m_shownDeals;
    QTimer m_searchTimer;
    bool m_clearing = false;
    bool m_narrow = false;
    bool m_opened = false;
};

}   // namespace tax
