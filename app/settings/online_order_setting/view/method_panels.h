#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class ProgressSpinner;

namespace onlineordersetting {

class BusySwitch;
class CommonSaveButton;
class OnlineOrdersSettingsProvider;
class SettingCard;
class TickTile;

// How web customers may pay for orders of the selected method on the
// selected menu; ticks are pending until Save.
class PaymentMethodsWidget : public QFrame {
    Q_OBJECT

public:
    explicit PaymentMethodsWidget(OnlineOrdersSettingsProvider &provider, QWidget *parent = nullptr);

    // The label of the entry at `position`, none past the shown ones.
    static QString labelFor(int position, int methodPosition);

private:
    void refresh();

    OnlineOrdersSettingsProvider &m_provider;
    CommonSaveButton *m_save = nullptr;
    QBoxLayout *m_cards = nullptr;
    QList<TickTile *> m_tiles;
    QList<int> m_tileIds;
};

// The label customers see for the selected method's option.
class CustomLabelWidget : public QFrame {
    Q_OBJECT

public:
    explicit CustomLabelWidget(OnlineOrdersSettingsProvider &provider, QWidget *parent = nullptr);

private:
    void refresh();
    void save();

    OnlineOrdersSettingsProvider &m_provider;
    QLineEdit *m_field = nullptr;
    CommonSaveButton *m_save = nullptr;
};

// The notes shown to customers of the method, and whether they must write
// one of their own.
class NoteToDisplayCustomersWidget : public QFrame {
    Q_OBJECT

public:
    explicit NoteToDisplayCustomersWidget(OnlineOrdersSettingsProvider &provider, QWidget *parent = nullptr);

private:
    void refresh();
    void save();

    OnlineOrdersSettingsProvider &m_provider;
    QPlainTextEdit *m_notes = nullptr;
    CommonSaveButton *m_save = nullptr;
    QCheckBox *m_commentsRequired = nullptr;
    ProgressSpinner *m_commentsSpinner = nullptr;
};

// An extra charge of the method (packing, handling): a label and an amount.
class AdditionalChargeWidget : public QFrame {
    Q_OBJECT

public:
    explicit AdditionalChargeWidget(OnlineOrdersSettingsProvider &provider, QWidget *parent = nullptr);

    // The amount as typed cut to digits, one point and two decimals.
    static QString filteredAmount(const QString &typed);

private:
    void refresh();
    void save();

    OnlineOrdersSettingsProvider &m_provider;
    QLineEdit *m_label = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_labelError = nullptr;
    QLabel *m_amountError = nullptr;
    CommonSaveButton *m_save = nullptr;
};

// Which customer details the web store requires on QR orders (dine in).
class CustomerDetailsOptionsWidget : public QFrame {
    Q_OBJECT

public:
    explicit CustomerDetailsOptionsWidget(OnlineOrdersSettingsProvider &provider, QWidget *parent = nullptr);

private:
    void refresh();

    OnlineOrdersSettingsProvider &m_provider;
    CommonSaveButton *m_save = nullptr;
    TickTile *m_firstName = nullptr;
    TickTile *m_lastName = nullptr;
    TickTile *m_phone = nullptr;
};

// The two e-mail switches of the method: to the restaurant, to the customer.
class EmailNotificationsWidget : public QFrame {
    Q_OBJECT

public:
    explicit EmailNotificationsWidget(OnlineOrdersSettingsProvider &provider, QWidget *parent = nullptr);

private:
    void refresh();

    OnlineOrdersSettingsProvider &m_provider;
    BusySwitch *m_restaurant = nullptr;
    BusySwitch *m_customer = nullptr;
};

}   // namespace onlineordersetting
