#pragma once

#include "admin_module/online_order_payout/model/payout_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class BusyButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedLayout;

namespace settings {
class SettingsAppBars;
}

namespace payout {

class OnlineOrderPayoutProvider;
class PayoutTextfieldWidget;

// The payout onboarding form: business details, PAN, GST and address, and
// the bank account, sent once the terms are accepted. Fills the business
// and address fields from the restaurant's profile when it opens; a link
// opens the list of the shop's payout accounts.
class OnlineOrderPayoutSettingScreen : public QWidget {
    Q_OBJECT

public:
    // The fields in their order on the form.
    enum Field {
        BusinessName,
        LegalName,
        Email,
        Phone,
        ContactName,
        Pan,
        Gst,
        Street,
        City,
        State,
        PostalCode,
        Ifsc,
        Beneficiary,
        AccountNumber,
        ReEnteredAccountNumber,
        FieldCount
    };

    OnlineOrderPayoutSettingScreen(OnlineOrderPayoutProvider &payouts, std::function<QWidget *()> accountList,
                                   QWidget *parent = nullptr);
    ~OnlineOrderPayoutSettingScreen() override;

    PayoutTextfieldWidget *field(Field which) const { return m_fields.at(which); }
    QComboBox *businessType() const { return m_businessType; }
    QCheckBox *termsBox() const { return m_terms; }
    BusyButton *submitButton() const { return m_submit; }
    QPushButton *viewAccountLink() const { return m_viewAccount; }
    bool isLoaderShown() const;
    // The body of the request the fields make now.
    PayoutOnboardingModel model() const;
    // Checks every field; true when all pass.
    bool validateAll();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> open();
    QCoro::Task<> submit();
    void fillFromProfile();
    void clearForm();
    void refresh();
    void relayout();

    OnlineOrderPayoutProvider &m_payouts;
    std::function<QWidget *()> m_accountList;
    std::unique_ptr<settings::SettingsAppBars> m_bars;
    QStackedLayout *m_pages;
    std::array<PayoutTextfieldWidget *, FieldCount> m_fields{};
    std::array<QString, FieldCount> m_prefilled{};
    QList<QBoxLayout *> m_rows;
    QComboBox *m_businessType;
    QCheckBox *m_terms;
    QLabel *m_termsText;
    BusyButton *m_submit;
    QBoxLayout *m_footer;
    QPushButton *m_viewAccount;
    bool m_opened = false;
};

}   // namespace payout
