#pragma once

#include <QWidget>

#include <functional>

class QVBoxLayout;
class WrapLayout;

namespace customization {

class CustomizationProvider;

// The counter's settings-and-customisation page: one card per setting in
// the sections the shop mode allows. A layout change rebuilds the ordering
// workspace from scratch.
class CustomizationScreen : public QWidget {
    Q_OBJECT

public:
    struct ShopMode {
        bool pos = true;
        bool online = true;
    };
    struct Hooks {
        // The shop mode of the store settings; both sections when not given.
        std::function<ShopMode()> shopMode;
        // Sorts the active-orders board again.
        std::function<void()> resortActiveOrders;
    };
    CustomizationScreen(CustomizationProvider &provider, bool fromOnlineOrders, Hooks hooks, QWidget *parent = nullptr);
    ~CustomizationScreen() override;

    // Rebuilds the sections (the shop mode changed).
    void rebuild();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void handleNavigation();
    void layoutCards();

    CustomizationProvider &m_provider;
    bool m_fromOnlineOrders;
    Hooks m_hooks;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_sections = nullptr;
    int m_builtNarrow = -1;
};

// Cards per row for a window width: 1 below 600, 2 below 900, 3 from 900.
int cardsPerRow(int width);
// The width of each card for a window width.
int cardWidth(int width);

}   // namespace customization
