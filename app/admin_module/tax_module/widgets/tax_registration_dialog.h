#pragma once

#include "admin_module/tax_module/model/tax_models.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class BusyButton;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tax {

class TaxProvider;

// Adds a tax registration (an authority's label and the shop's number) or
// edits one. A save the server took closes the form and reloads the list; a
// failed one keeps the entries (the provider has said why).
class TaxRegistrationDialog : public QDialog {
    Q_OBJECT

public:
    TaxRegistrationDialog(TaxProvider &provider, bool isEdit, std::optional<TaxRegistrationModel> registration,
                          QWidget *parent = nullptr);
    ~TaxRegistrationDialog() override;

    // Shows the form over `host`'s window; a tap beside it closes it.
    static TaxRegistrationDialog *present(TaxProvider &provider, bool isEdit,
                                          std::optional<TaxRegistrationModel> registration, QWidget *host);

    QLineEdit *labelField() const { return m_label; }
    QLineEdit *numberField() const { return m_number; }
    QToolButton *closeButton() const { return m_close; }
    BusyButton *submitButton() const { return m_submit; }
    QString errorOf(const QWidget *field) const;

    // What the submit button does.
    QCoro::Task<> save();

private:
    void follow();

    TaxProvider &m_provider;
    bool m_isEdit;
    QToolButton *m_close = nullptr;
    QLineEdit *m_label = nullptr;
    QLineEdit *m_number = nullptr;
    BusyButton *m_submit = nullptr;
};

}   // namespace tax
