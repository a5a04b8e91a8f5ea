#pragma once

#include "admin_module/admin_dashboard/restaurant_links.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QRect>

class QAbstractButton;
class QPushButton;

// One of the restaurant's public links on the back-office home: a read-only
// link field with copy, share and view buttons, and on the desktop, for the
// ordering link only, the button to the website admin panel. It only reads
// the link it is given.
class RestaurantSubdomainWidget : public QFrame {
    Q_OBJECT

public:
    // `linkText` has no scheme; `isLinkPage` marks the link-page link.
    RestaurantSubdomainWidget(const QString &linkText, bool isMobile, bool isLinkPage,
                              const RestaurantLinkSettings &settings = RestaurantLinkSettings::fromEnvironment(),
                              QWidget *parent = nullptr);

    const QString &linkText() const { return m_linkText; }
    // "https://" and the link text: what is shared and opened.
    QString fullAddress() const;
    bool isLinkPage() const { return m_isLinkPage; }

    QWidget *linkField() const { return m_field; }
    QAbstractButton *copyButton() const { return m_copy; }
    QAbstractButton *shareButton() const { return m_share; }
    QAbstractButton *viewPageButton() const { return m_view; }
    // Null where the panel has none (phones, the link-page link).
    QPushButton *adminPanelButton() const { return m_adminPanel; }

    // Writes the link text to the clipboard and says so.
    void copyLink();

    // Asks the platform to open the address in the default browser; a
    // refusal or an error ends in a failure toast. Never throws.
    static QCoro::Task<> launchUrl(QString address);
    // Hands the text to the system share sheet, anchored at (0, 0, 100, 100);
    // a platform without one only logs it.
    static QCoro::Task<> shareRestaurantLink(QString text);
    // The platform channel of the share sheet.
    static constexpr const char *kShareChannel = "pos/share";

private:
    QString m_linkText;
    bool m_isLinkPage;
    RestaurantLinkSettings m_settings;
    QWidget *m_field = nullptr;
    QAbstractButton *m_copy = nullptr;
    QAbstractButton *m_share = nullptr;
    QAbstractButton *m_view = nullptr;
    QPushButton *m_adminPanel = nullptr;
};
