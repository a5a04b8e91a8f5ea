#pragma once

#include "admin_module/admin_dashboard/admin_dashboard_context.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class CustomAdminCardWidget;
class QVBoxLayout;

// The navigation panel of the back-office home: four titled sections of
// option cards leading to the back-office modules, the ordering workspace or
// a dialog. Which cards appear follows the shop mode and the layout class;
// a card whose screen is not wired is left out. The first card follows the
// shop mode at once; the other mode-dependent cards are decided when the
// panel is built.
class AdminDashboardOptions : public QWidget {
    Q_OBJECT

public:
    AdminDashboardOptions(bool isMobile, const AdminDashboardContext &context, QWidget *parent = nullptr);

    // The cards shown, by their title key ("Languages" and "WhatsApp
    // Automation" by their fixed titles), in order.
    QStringList cardKeys() const;
    CustomAdminCardWidget *card(const QString &key) const;
    // The section title keys shown, in order.
    QStringList sectionKeys() const { return m_sectionKeys; }

    // The online flag of the connectivity state, read now; false shows the
    // connection toast first.
    bool isInternetAvailable() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Card {
        QString key;
        QString title;
        QString icon;
        std::function<void()> onTap;
        std::optional<QString> banner;
    };

    void buildSection(const QList<Card> &cards, const QString &title, const QString &subtitle, bool isFirst,
                      QWidget *firstCardHolder = nullptr);
    QWidget *sectionHeader(const QString &title, const QString &subtitle, bool isFirst);
    CustomAdminCardWidget *makeCard(const Card &card, QWidget *parent);
    std::optional<Card> firstCard() const;
    void refreshFirstCard();

    std::function<void()> navTo(const std::function<QWidget *()> &opener) const;
    std::function<void()> onlineNav(const std::function<QWidget *()> &opener) const;

    bool m_isMobile;
    AdminDashboardContext m_context;
    QVBoxLayout *m_column;
    QStringList m_sectionKeys;
    QList<QPointer<CustomAdminCardWidget>> m_cards;
    QHash<CustomAdminCardWidget *, QString> m_keys;
    QWidget *m_firstHolder = nullptr;
    QPointer<CustomAdminCardWidget> m_firstCard;
    std::optional<bool> m_firstCardPosMode;
};
