#pragma once

#include "shared/dialogs/exit_confirmation_dialog.h"
#include "admin_module/admin_dashboard/admin_dashboard_context.h"
#include "admin_module/admin_dashboard/restaurant_links.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AdminDashboardAppBar;
class AdminDashboardOptions;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class RestaurantSubdomainWidget;

// The administrator's home: a welcome header (phones), the restaurant's two
// public links, the option cards and a version footer (desktop), under its
// own app bar. After its first frame it runs the update check and the login
// guard once. A back request asks whether to close the program.
class AdminDashboardScreen : public QWidget {
    Q_OBJECT

public:
    // The shared state from the service registry.
    explicit AdminDashboardScreen(QWidget *parent = nullptr);
    explicit AdminDashboardScreen(AdminDashboardContext context, QWidget *parent = nullptr);
    ~AdminDashboardScreen() override;

    const RestaurantLinks &links() const { return m_links; }
    bool isMobileLayout() const { return m_isMobile; }

    AdminDashboardAppBar *appBar() const { return m_appBar; }
    AdminDashboardOptions *options() const { return m_options; }
    RestaurantSubdomainWidget *orderingLinkPanel() const { return m_orderingPanel; }
    RestaurantSubdomainWidget *linkPagePanel() const { return m_linkPagePanel; }
    // Null in the layout that has none.
    QWidget *welcomeHeader() const { return m_welcome; }
    QWidget *versionFooter() const { return m_footer; }

    // True once the post-first-frame checks have ended (or stopped early).
    bool firstFrameChecksDone() const { return m_checksDone; }

    // The back request: shows the exit confirmation (one at a time).
    void onBackButtonPressed();
    ExitConfirmationDialog *exitDialog() const { return m_exitDialog; }
    // The answer of the last confirmation: false for "no", none when dismissed.
    std::optional<bool> exitAnswer() const { return m_exitAnswer; }

    // What "yes" does (by default the program's exit, which writes the
    // preferences and closes the boxes before the loop ends).
    static void setExitHandler(std::function<void(int code)> handler);

signals:
    void firstFrameChecksFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void build();
    void buildAppBar();
    void buildBody();
    void refreshForWidth();
    QCoro::Task<> runFirstFrameChecks();

    AdminDashboardContext m_context;
    RestaurantLinks m_links;
    RestaurantLinkSettings m_linkSettings;
    bool m_isMobile = false;
    bool m_built = false;
    bool m_firstFrameScheduled = false;
    bool m_checksDone = false;

    QVBoxLayout *m_root = nullptr;
    QScrollArea *m_scroll = nullptr;
    AdminDashboardAppBar *m_appBar = nullptr;
    AdminDashboardOptions *m_options = nullptr;
    RestaurantSubdomainWidget *m_orderingPanel = nullptr;
    RestaurantSubdomainWidget *m_linkPagePanel = nullptr;
    QWidget *m_welcome = nullptr;
    QWidget *m_footer = nullptr;
    QPointer<ExitConfirmationDialog> m_exitDialog;
    std::optional<bool> m_exitAnswer;
};
