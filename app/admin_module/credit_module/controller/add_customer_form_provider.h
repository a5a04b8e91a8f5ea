#pragma once

#include "admin_module/credit_module/model/credit_models.h"
#include "local_database_source/models/shop/reference_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

namespace settings {
class AddressCustomizationLocalDataSource;
}

namespace credit {

class CreditRepository;

// The choices of the credit customer form that are not plain text boxes:
// customer type, payment term, the three countries, the tax invoice, the
// address card and the texts of the enabled address fields. One instance
// serves every opening of the form, which resets it first. Each part has
// its own notice, so a card follows only what it shows; changed() follows
// every notice.
class AddCustomerFormProvider : public QObject {
    Q_OBJECT

public:
    // The text of one address field, kept while the field stays enabled.
    struct AddressEntry {
        int fieldId = 0;
        QString text;
    };

    AddCustomerFormProvider(settings::AddressCustomizationLocalDataSource &addresses, CreditRepository &repository,
                            QObject *parent = nullptr);

    bool isSubmitting() const { return m_isSubmitting; }
    CustomerType customerType() const { return m_customerType; }
    PaymentTerm paymentTerm() const { return m_paymentTerm; }
    bool isAddressExpanded() const { return m_isAddressExpanded; }
    bool isClaimingTax() const { return m_isClaimingTax; }
    const QString &newCustomerCountryCode() const { return m_newCustomerCountryCode; }
    const QString &phoneCountryCode() const { return m_phoneCountryCode; }
    const QString &whatsappCountryCode() const { return m_whatsappCountryCode; }
    QString newCustomerCountryName() const;

    // The enabled address fields in display order, and their texts in the
    // order their ids were first added.
    const QList<shop::OfflineAddressCustomizationModel> &addressFields() const { return m_addressFields; }
    const QList<AddressEntry> &addressEntries() const { return m_addressEntries; }
    QString addressText(int fieldId) const;
    // A field's text as typed; nothing for a field not enabled.
    void setAddressText(int fieldId, const QString &text);
    // The non-empty texts, trimmed, joined with ", ".
    QString getAddressString() const;

    // Reads the enabled fields of the local store and keeps one text per
    // field; a failed read is logged and keeps the fields as they were.
    QCoro::Task<> fetchAddressFields();

    // A new customer country moves the phone and WhatsApp countries with it.
    void setNewCustomerCountryCode(const QString &iso);
    void setPhoneCountryCode(const QString &iso);
    void setWhatsappCountryCode(const QString &iso);
    void setCustomerType(CustomerType type);
    void setPaymentTerm(PaymentTerm term);
    void toggleClaimingTax();
    void setClaimingTax();
    void toggleAddressExpanded();
    void setAddressExpanded();
    // Back to a new customer: individual, 7 days, closed address card, no
    // tax invoice, the shop's country, empty address texts (the fields stay).
    void resetForm();

    // Sends the customer; false after any failure, which goes to the debug
    // log. Never throws.
    QCoro::Task<bool> submitCustomer(SaveCustomerRequest request);

signals:
    void changed();
    void submittingChanged();
    void customerTypeChanged();
    void paymentTermChanged();
    void countryChanged();
    void claimingTaxChanged();
    void addressExpandedChanged();
    void addressFieldsChanged();
    // The texts were set from outside the boxes (a reset).
    void addressTextsChanged();

private:
    void initAddressEntries(const QList<shop::OfflineAddressCustomizationModel> &fields);
    void notify(void (AddCustomerFormProvider::*part)());

    settings::AddressCustomizationLocalDataSource &m_addresses;
    CreditRepository &m_repository;
    bool m_isSubmitting = false;
    CustomerType m_customerType = CustomerType::individual;
    PaymentTerm m_paymentTerm = PaymentTerm::days7;
    bool m_isAddressExpanded = false;
    bool m_isClaimingTax = false;
    QString m_newCustomerCountryCode;
    QString m_phoneCountryCode;
    QString m_whatsappCountryCode;
    QList<shop::OfflineAddressCustomizationModel> m_addressFields;
    QList<AddressEntry> m_addressEntries;
};

}   // namespace credit
