#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QPushButton;
class QVBoxLayout;

namespace credit {

// The tabs of the credit area, in their order.
enum class TabEnum { creditCustomer, customerLedger, receivePayment, creditSetting };

// The translated title of the tab.
QString title(TabEnum tab);
// The tab's icon under "assets/credit_module/".
QString iconOf(TabEnum tab);

// The back-office area of the credit customers: a row of tab chips over the
// chosen tab's screen. Leaving a tab disposes its screen; coming back starts
// it afresh.
class CreditScreen : public QWidget {
    Q_OBJECT

public:
    // Builds the body of a tab for the area's customer, or none for a tab
    // that is not offered (its chip is then not shown).
    using TabBuilder = std::function<QWidget *(TabEnum tab, std::optional<int> customerId, QWidget *parent)>;

    // `offered`: the tabs whose chips are shown, in the tabs' order.
    CreditScreen(TabEnum initialTab, std::optional<int> customerId, QList<TabEnum> offered, TabBuilder builder,
                 QWidget *parent = nullptr);

    TabEnum selectedTab() const { return m_selected; }
    std::optional<int> customerId() const { return m_customerId; }
    QWidget *tabView() const { return m_tabView; }
    QPushButton *tabChip(TabEnum tab) const;
    bool isMobileLayout() const { return m_mobile; }

    // What a tap of a chip does.
    void changeTab(TabEnum tab);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showTab();
    void showChips();
    void relayout();

    const std::optional<int> m_customerId;
    TabBuilder m_builder;
    TabEnum m_selected;
    bool m_mobile = false;
    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QVBoxLayout *m_body = nullptr;
    QList<QPushButton *> m_chips;
    QWidget *m_tabView = nullptr;
};

}   // namespace credit
