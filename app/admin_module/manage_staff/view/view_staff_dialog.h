#pragma once

#include "admin_module/manage_staff/model/staff_user_model.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace managestaff {

// One account's details, read only: its role in the title, then the user
// name, the name and, where the account has them, the mobile number and
// the e-mail.
class ViewStaffDialog : public QDialog {
    Q_OBJECT

public:
    explicit ViewStaffDialog(StaffUserModel staff, QWidget *parent = nullptr);

    static ViewStaffDialog *present(StaffUserModel staff, QWidget *host);

    QLabel *titleLabel() const { return m_title; }
    QPushButton *doneButton() const { return m_done; }
    // Each row's label (with its " :") and value, top to bottom.
    QList<QPair<QString, QString>> rows() const;

private:
    StaffUserModel m_staff;
    QLabel *m_title = nullptr;
    QPushButton *m_done = nullptr;
    QList<QPair<QLabel *, QLabel *>> m_rows;
};

}   // namespace managestaff
