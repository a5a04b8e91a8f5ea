#pragma once

#include "local_database_source/models/shop/reference_models.h"

#include <QDialog>

#include <optional>

class BusyButton;
class QLineEdit;
class QPushButton;

namespace settings {

class SettingProvider;

// Adds a payment method (no method given) or renames one. The dialog closes
// only once the server has taken the name; a refusal (which the provider
// reports) leaves it open with what was typed.
class PaymentMethodDialog : public QDialog {
    Q_OBJECT

public:
    PaymentMethodDialog(SettingProvider &provider, std::optional<shop::OfflinePaymentMethodDataModel> method,
                        QWidget *parent = nullptr);
    ~PaymentMethodDialog() override;

    // Shows the dialog over `host`'s window; a tap beside it closes it.
    static PaymentMethodDialog *present(SettingProvider &provider,
                                        std::optional<shop::OfflinePaymentMethodDataModel> method, QWidget *host);

    bool isEditing() const { return m_method.has_value(); }
    QLineEdit *nameField() const { return m_name; }
    BusyButton *submitButton() const { return m_submit; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void submit();
    void refreshBusy();

    SettingProvider &m_provider;
    std::optional<shop::OfflinePaymentMethodDataModel> m_method;
    QLineEdit *m_name;
    BusyButton *m_submit;
    QPushButton *m_cancel;
    // This dialog's own request, so a second press sends nothing.
    bool m_sending = false;
};

}   // namespace settings
