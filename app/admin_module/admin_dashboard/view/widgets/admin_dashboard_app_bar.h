#pragma once

#include "shared/app_bars/chrome_context.h"

#include <QFrame>

class BlinkingNewOrderIcon;
class QAbstractButton;
class UpdateProvider;

// The header of the back-office home: the logo (and, on the desktop, the
// software-update entry when an update is known), then on the desktop the
// new-order icon and the help entry, and in both layouts the "admin" mark.
class AdminDashboardAppBar : public QFrame {
    Q_OBJECT

public:
    static constexpr int kPhoneHeight = 64;
    static constexpr int kDesktopHeight = 72;

    AdminDashboardAppBar(bool isMobile, const QString &latestVersion, bool isUpdateAvailable,
                         const ChromeContext &chrome, UpdateProvider *update, QWidget *parent = nullptr);

    bool isMobile() const { return m_isMobile; }
    const QString &latestVersion() const { return m_latestVersion; }
    bool isUpdateAvailable() const { return m_isUpdateAvailable; }

    // Null where the layout has none.
    QAbstractButton *softwareUpdateEntry() const { return m_update; }
    BlinkingNewOrderIcon *newOrderIcon() const { return m_newOrderIcon; }
    QAbstractButton *helpEntry() const { return m_help; }
    QWidget *adminMark() const { return m_admin; }

private:
    void refreshAlert();

    bool m_isMobile;
    QString m_latestVersion;
    bool m_isUpdateAvailable;
    ChromeContext m_chrome;
    UpdateProvider *m_updateProvider;
    QAbstractButton *m_update = nullptr;
    BlinkingNewOrderIcon *m_newOrderIcon = nullptr;
    QAbstractButton *m_help = nullptr;
    QWidget *m_admin = nullptr;
};
