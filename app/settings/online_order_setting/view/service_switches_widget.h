#pragma once

#include <QFrame>
#include <QList>
#include <QWidget>

class QBoxLayout;
class QLabel;

namespace onlineordersetting {

class BusySwitch;
class CommonSaveButton;
class OnlineOrdersSettingsProvider;

// The selected order method on or off for the web store on the selected
// menu, and its pre-orders (not for dine in).
class ServiceSwitchesWidget : public QWidget {
    Q_OBJECT

public:
    explicit ServiceSwitchesWidget(OnlineOrdersSettingsProvider &provider, QWidget *parent = nullptr);

private:
    void refresh();

    OnlineOrdersSettingsProvider &m_provider;
    QBoxLayout *m_row = nullptr;
    QFrame *m_methodCard = nullptr;
    QLabel *m_methodTitle = nullptr;
    QLabel *m_methodIcon = nullptr;
    BusySwitch *m_method = nullptr;
    QFrame *m_preorderCard = nullptr;
    BusySwitch *m_preorder = nullptr;
};

// The shop's delivery modes for home delivery (own team, a partner, pick-up),
// collected as pending ticks and saved together.
class PosDeliverySettingsWidget : public QFrame {
    Q_OBJECT

public:
    explicit PosDeliverySettingsWidget(OnlineOrdersSettingsProvider &provider, QWidget *parent = nullptr);

private:
    void refresh();

    OnlineOrdersSettingsProvider &m_provider;
    CommonSaveButton *m_save = nullptr;
    QList<QFrame *> m_modes;
};

}   // namespace onlineordersetting
