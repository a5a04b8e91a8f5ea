#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

class BusyButton;
class CountryPhoneField;
class QComboBox;
class QLabel;
class QLineEdit;

namespace managestaff {

class ManageStaffProvider;

// Adds an account, or edits the one the store holds for editing, as the
// store's edit mode says. The administrator account keeps its names and role.
// A save that reached the store closes the form and downloads the list again,
// whatever the server said; a refused field keeps it open.
class AddNewStaffDialog : public QDialog {
    Q_OBJECT

public:
    explicit AddNewStaffDialog(ManageStaffProvider &provider, QWidget *parent = nullptr);
    ~AddNewStaffDialog() override;

    // Shows the form over `host`'s window; the caller has set the mode.
    static AddNewStaffDialog *present(ManageStaffProvider &provider, QWidget *host);

    QLabel *titleLabel() const { return m_title; }
    QLineEdit *userNameField() const { return m_userName; }
    QLineEdit *firstNameField() const { return m_firstName; }
    QLineEdit *lastNameField() const { return m_lastName; }
    QComboBox *roleBox() const { return m_role; }
    CountryPhoneField *phoneField() const { return m_phone; }
    QLineEdit *emailField() const { return m_email; }
    // Only in add mode; none when editing.
    QLineEdit *pinField() const { return m_pin; }
    BusyButton *saveButton() const { return m_save; }
    BusyButton *statusButton() const { return m_status; }
    // A field's message under it, empty while it passes or before a save.
    QString errorOf(const QWidget *field) const;
    const QString &countryCode() const { return m_countryCode; }

    // What the two buttons do.
    QCoro::Task<> save();
    QCoro::Task<> cancelOrSwitchStatus();

private:
    bool isEditingAdmin() const;
    bool validateFields();
    void follow();
    void fillRoles();

    ManageStaffProvider &m_provider;
    bool m_isUpdate;
    bool m_pickFirstRole = false;
    QString m_countryCode;
    QLabel *m_title = nullptr;
    QLineEdit *m_userName = nullptr;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QWidget *m_roleRow = nullptr;
    QComboBox *m_role = nullptr;
    CountryPhoneField *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_pin = nullptr;
    BusyButton *m_status = nullptr;
    BusyButton *m_save = nullptr;
    QList<int> m_roleIds;
};

}   // namespace managestaff
