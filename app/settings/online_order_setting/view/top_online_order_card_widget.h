#pragma once

#include <QPointer>
#include <QWidget>

class BusyButton;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class ProgressSpinner;

namespace onlineordersetting {

class BusySwitch;
class OnlineOrdersSettingsProvider;

// The shop-wide online-ordering settings: online orders on or off, turning
// accepted online orders into counter orders (this device only), the daily
// summary e-mail, the required login, tips and the missed-order minutes.
class TopOnlineOrderCardWidget : public QWidget {
    Q_OBJECT

public:
    explicit TopOnlineOrderCardWidget(OnlineOrdersSettingsProvider &provider, QWidget *parent = nullptr);

    // Set pressed: the typed minutes, when they are a number of at least 1,
    // are sent; else the stored minutes come back into the field.
    void onSetTapped();

private:
    void refresh();
    void relayout();

    OnlineOrdersSettingsProvider &m_provider;
    QGridLayout *m_grid = nullptr;
    QList<QWidget *> m_cards;
    BusySwitch *m_online = nullptr;
    BusySwitch *m_convert = nullptr;
    BusySwitch *m_dailyEmail = nullptr;
    BusySwitch *m_login = nullptr;
    BusySwitch *m_tip = nullptr;
    QWidget *m_tipTypeBlock = nullptr;
    ProgressSpinner *m_tipTypeSpinner = nullptr;
    QButtonGroup *m_tipTypes = nullptr;
    QLineEdit *m_missedTime = nullptr;
    BusyButton *m_set = nullptr;
    bool m_isSaving = false;
    bool m_convertToPOS = true;
    bool m_phone = false;
};

}   // namespace onlineordersetting
