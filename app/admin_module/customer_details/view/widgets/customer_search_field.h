#pragma once

#include <QWidget>

class QLineEdit;

namespace customerdetails {

class CustomerDetailsProvider;

// The register's search box: every change of its text searches at once.
class CustomerSearchField : public QWidget {
    Q_OBJECT

public:
    CustomerSearchField(CustomerDetailsProvider &customers, bool mobile, QWidget *parent = nullptr);

    QLineEdit *box() const { return m_box; }
    void setMobile(bool mobile);

private:
    QLineEdit *m_box;
};

}   // namespace customerdetails
