#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace settings {

class UserPermissionStaffProvider;

// The search over the managed staff: on wide windows the heading with the
// field at its end, on narrow ones the field alone. Every change of the text
// is a search; the field's clear button searches for nothing.
class StaffPermissionSearchBar : public QWidget {
    Q_OBJECT

public:
    explicit StaffPermissionSearchBar(UserPermissionStaffProvider &staff, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    void setNarrow(bool narrow);

private:
    QLabel *m_heading = nullptr;
    QLineEdit *m_field = nullptr;
};

}   // namespace settings
