#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <utility>

class BusyButton;
class CountryPhoneField;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace customerdetails {

class CustomerDetailsProvider;

// The add-customer form: a dialog on wide windows, a page of its own on
// narrow ones (`mobile`). Saving stores the customer through the register
// and closes the form, whether the server took it or not.
class CustomerDetailsDialog : public QWidget {
    Q_OBJECT

public:
    CustomerDetailsDialog(CustomerDetailsProvider &customers, bool mobile, QWidget *parent = nullptr);
    ~CustomerDetailsDialog() override;

    // Opens the form over `host`: as a dialog, or pushed as a page.
    static CustomerDetailsDialog *open(CustomerDetailsProvider &customers, bool mobile, QWidget *host);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *emailField() const { return m_email; }
    CountryPhoneField *mobileField() const { return m_mobile; }
    CountryPhoneField *whatsappField() const { return m_whatsapp; }
    QLineEdit *addressField(int id) const;
    int addressFieldCount() const { return int(m_addressBoxes.size()); }
    QPushButton *clearButton() const { return m_clear; }
    BusyButton *saveButton() const { return m_save; }
    QToolButton *closeButton() const { return m_close; }
    QLabel *nameError() const { return m_nameError; }
    QLabel *emailError() const { return m_emailError; }
    // The rows the address fields take.
    int addressRowCount() const;

signals:
    // The form is done; true after a save.
    void finished(bool saved);

private:
    QCoro::Task<> save();
    void rebuildAddressFields();
    void relayoutPairs();

    CustomerDetailsProvider &m_customers;
    bool m_mobileLayout;
    QLineEdit *m_name;
    QLineEdit *m_email;
    QLabel *m_nameError;
    QLabel *m_emailError;
    CountryPhoneField *m_mobile;
    CountryPhoneField *m_whatsapp;
    QGridLayout *m_personal;
    QGridLayout *m_contact;
    QGridLayout *m_addressGrid;
    QWidget *m_addressHost;
    QPushButton *m_clear;
    BusyButton *m_save;
    QToolButton *m_close = nullptr;
    QList<std::pair<int, QLineEdit *>> m_addressBoxes;
    QList<int> m_shownFieldIds;
};

}   // namespace customerdetails
