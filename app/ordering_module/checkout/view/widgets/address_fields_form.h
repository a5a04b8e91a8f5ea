#pragma once

#include <QMap>
#include <QWidget>

class CheckOutCustomerProvider;
class QGridLayout;
class QLabel;
class QLineEdit;

// The delivery-address box: one required field per address part that the
// shop shows, two a row on a wide window, and a button that clears them.
class AddressFieldsForm : public QWidget {
    Q_OBJECT

public:
    AddressFieldsForm(bool isMobile, CheckOutCustomerProvider &checkout, QWidget *parent = nullptr);

    QLineEdit *field(int fieldId) const { return m_fields.value(fieldId); }
    QList<QLineEdit *> fields() const { return m_fields.values(); }
    // Every empty field shows its label followed by " is required".
    bool validate();

private:
    void rebuild();
    void refreshTexts();

    bool m_isMobile;
    CheckOutCustomerProvider &m_checkout;
    QGridLayout *m_grid = nullptr;
    QLabel *m_none = nullptr;
    QMap<int, QLineEdit *> m_fields;
    QMap<int, QLabel *> m_errors;
    QList<int> m_shownIds;
};
