#pragma once

#include "shared/navigation/app_registry.h"

#include <QList>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace settings {

class SettingsAppBars;

// The back office's settings hub: cards in rows whose count follows the
// window's width, each opening one settings screen. A card is listed only
// when its screen is offered, and only under its own condition.
class SettingScreen : public QWidget {
    Q_OBJECT

public:
    explicit SettingScreen(QWidget *parent = nullptr);
    ~SettingScreen() override;

    // 1 below 600, 2 below 900, else 3.
    static int cardsPerRow(double windowWidth);
    // (W - margin - gaps) / cards per row; the margin is 16 on phones, else 100.
    static double cardWidth(double windowWidth);

    // The cards shown now, by title key, in their order.
    QStringList shownCards() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Card {
        QString titleKey;
        QWidget *widget = nullptr;
        bool (*shownAt)(double windowWidth) = nullptr;
    };

    void relayout();

    std::unique_ptr<SettingsAppBars> m_appBars;
    QVBoxLayout *m_sections = nullptr;
    QList<Card> m_cards;
};

}   // namespace settings
