#pragma once

#include "shared/app_bars/chrome_context.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QFrame>

class ActionCard;
class ElidedLabel;
class BlinkingNewOrderIcon;
class QLabel;
class QPushButton;

// The ordering screen's header on desktop widths: the shop name and the
// counter's tools (sign-up in demo mode, help video, back-office home, new
// online orders, mute, printers, estimate print, cash drawer, connection,
// version, user). Each button follows its state holder without a rebuild.
// Buttons carry object names ("estimatePrintButton", ...) for tests.
class OrderingAppBar : public QFrame {
    Q_OBJECT

public:
    static constexpr int kHeight = 56;

    explicit OrderingAppBar(const ChromeContext &context, QWidget *parent = nullptr);

    // What the buttons show now.
    QColor printerIconColor() const { return m_printerColor; }
    bool showsSoundOn() const { return m_soundOn; }
    bool showsOnline() const { return m_online; }
    // Online, but the push channel of online orders is off.
    bool showsPushChannelOff() const { return m_pushChannelOff; }
    bool estimatePrinting() const { return m_printing; }
    // The sales shown as not yet on the back end, and whether a terminal
    // link is shown down.
    int showsUnsentSales() const { return m_unsentShown; }
    bool showsLinkDown() const { return m_linkDownShown; }
    BlinkingNewOrderIcon *newOrderIcon() const { return m_newOrderIcon; }

    // The version card's text: read once per process, the first time a
    // version card is built.
    static QString versionText();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshAlert();
    void refreshPrinters();
    void refreshCart();
    void refreshConnection();
    void refreshSync();
    void onNewOrderTapped();
    void onMuteTapped();
    QCoro::Task<> printEstimate();

    ChromeContext m_context;
    BlinkingNewOrderIcon *m_newOrderIcon = nullptr;
    QLabel *m_muteIcon = nullptr;
    QLabel *m_printerIcon = nullptr;
    QLabel *m_internetIcon = nullptr;
    ActionCard *m_internetCard = nullptr;
    ActionCard *m_estimateButton = nullptr;
    ActionCard *m_cashDrawerButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QLabel *m_estimateText = nullptr;
    ActionCard *m_syncCard = nullptr;
    ElidedLabel *m_syncText = nullptr;
    int m_unsentShown = 0;
    bool m_linkDownShown = false;

    QColor m_printerColor;
    bool m_soundOn = false;
    bool m_online = true;
    bool m_pushChannelOff = false;
    bool m_printing = false;
};
