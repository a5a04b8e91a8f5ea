#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedLayout;
class QWidget;

namespace settings {

class LeaveGuard;
class PermissionTable;
class SettingsAppBars;
class UserPermissionProvider;

// The permissions of one cashier or waiter: a waiter's order actions, or a
// cashier's reports and order actions on two tabs (opening on the reports).
// Back with unsaved changes asks first; leaving neither saves nor resets.
class UserPermissionDetailScreen : public QWidget {
    Q_OBJECT

public:
    enum BodyPage { LoadingPage = 0, FailedPage = 1, WaiterPage = 2, CashierPage = 3 };
    enum Tab { ReportTab = 0, OrderTab = 1 };

    UserPermissionDetailScreen(UserPermissionProvider &permissions, int userId, const QString &userName, int userType,
                               QWidget *parent = nullptr);
    ~UserPermissionDetailScreen() override;

    // What a back request does: closes the screen, or asks first when there
    // are unsaved changes.
    void requestBack();

    BodyPage bodyPage() const;
    Tab currentTab() const;
    void selectTab(Tab tab);
    QPushButton *saveButton() const;
    QPushButton *retryButton() const { return m_retry; }
    QLabel *failureMessage() const { return m_failure; }
    QWidget *tabBar() const { return m_tabBar; }
    QPushButton *tabButton(Tab tab) const;
    // The waiter's order table, the cashier's report and order tables.
    PermissionTable *waiterOrders() const { return m_waiterOrders; }
    PermissionTable *cashierReports() const { return m_cashierReports; }
    PermissionTable *cashierOrders() const { return m_cashierOrders; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildFailedPage();
    QWidget *buildCashierPage();
    PermissionTable *orderTable(QWidget *parent);
    QPushButton *newSaveButton(const QString &objectName);
    void refresh();
    void relayout();
    void save();

    UserPermissionProvider &m_permissions;
    int m_userId;
    QString m_userName;
    int m_userType;
    std::unique_ptr<SettingsAppBars> m_appBars;
    QPushButton *m_wideSave = nullptr;
    QPushButton *m_narrowSave = nullptr;
    QStackedLayout *m_body = nullptr;
    QLabel *m_failure = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_tabBar = nullptr;
    QButtonGroup *m_tabs = nullptr;
    QStackedLayout *m_tabPages = nullptr;
    PermissionTable *m_waiterOrders = nullptr;
    PermissionTable *m_cashierReports = nullptr;
    PermissionTable *m_cashierOrders = nullptr;
    bool m_narrow = false;
    bool m_opened = false;
    bool m_fetchStarted = false;
    LeaveGuard *m_leaving = nullptr;
};

}   // namespace settings
