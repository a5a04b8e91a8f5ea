#pragma once

#include "shared/app_bars/chrome_context.h"

#include <QFrame>

#include <functional>

class BlinkingNewOrderIcon;
class QLabel;

// The header of the back-office screens on desktop widths: a back arrow and
// the title, then help video, new order, mute, back to the landing page and
// the connection state. The title is also the key of the screen's help video.
class CustomAdminAppbar : public QFrame {
    Q_OBJECT

public:
    static constexpr int kHeight = 80;

    // What the back arrow does.
    enum BackMode { ToLanding = 0, CloseScreen = 1, ToRealTimeOfferHome = 2 };

    CustomAdminAppbar(int backMode, const QString &title, const ChromeContext &context, QWidget *parent = nullptr);

    // Given: the back arrow calls it instead of doing what its mode says (for
    // screens that ask before they close).
    void setOnBack(std::function<void()> onBack) { m_onBack = std::move(onBack); }

    BlinkingNewOrderIcon *newOrderIcon() const { return m_newOrderIcon; }
    bool showsOnline() const { return m_online; }

private:
    void goBack();
    void refreshAlert();
    void refreshConnection();

    int m_backMode;
    QString m_title;
    ChromeContext m_context;
    std::function<void()> m_onBack;
    BlinkingNewOrderIcon *m_newOrderIcon = nullptr;
    QLabel *m_internetIcon = nullptr;
    bool m_online = true;
};

// The screen that holds `widget` when it is the navigator's top screen.
QWidget *topScreenHolding(const QWidget *widget);
