#pragma once

#include <QWidget>

#include <memory>

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace settings {

class CourierProvider;
class SettingsAppBars;

// The courier integrations: the courier shown, its account link, its
// credentials and dispatch mode, and Validate, which sends them. Rebuilt
// from the holder on every change of it.
class DeliveryIntegrationScreen : public QWidget {
    Q_OBJECT

public:
    explicit DeliveryIntegrationScreen(CourierProvider &provider, QWidget *parent = nullptr);
    ~DeliveryIntegrationScreen() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void validate();

    CourierProvider &m_provider;
    std::unique_ptr<SettingsAppBars> m_bars;
    QFrame *m_card = nullptr;
    QComboBox *m_courier = nullptr;
    QLabel *m_accountHeading = nullptr;
    QLabel *m_accountText = nullptr;
    QPushButton *m_accountLink = nullptr;
    QLabel *m_credentialsHeading = nullptr;
    QBoxLayout *m_firstRow = nullptr;
    QWidget *m_countryBox = nullptr;
    QComboBox *m_country = nullptr;
    QLineEdit *m_apiKey = nullptr;
    QWidget *m_secretBox = nullptr;
    QLineEdit *m_apiSecret = nullptr;
    QButtonGroup *m_modes = nullptr;
    QRadioButton *m_auto = nullptr;
    QRadioButton *m_manual = nullptr;
    QPushButton *m_validate = nullptr;
    bool m_started = false;
};

}   // namespace settings
