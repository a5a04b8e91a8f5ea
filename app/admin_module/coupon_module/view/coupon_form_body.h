#pragma once

#include <QWidget>

#include <functional>

class BusyButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace coupon {

class CouponProvider;

// The coupon form: its five texts, the choices the holder keeps, and the
// submit that adds or updates. The texts stay as typed until the back end
// took the coupon.
class CouponFormBody : public QWidget {
    Q_OBJECT

public:
    // `close` leaves the page after an update.
    CouponFormBody(CouponProvider &coupons, std::function<void()> close, QWidget *parent = nullptr);

    QLineEdit *nameEdit() const { return m_name; }
    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *descriptionEdit() const { return m_description; }
    QLineEdit *minimumEdit() const { return m_minimum; }
    QLineEdit *discountEdit() const { return m_discount; }
    BusyButton *submitButton() const { return m_submit; }
    QRadioButton *percentageChoice() const { return m_percentage; }
    QCheckBox *methodBox(int id) const;

    void submit();

private:
    void validate();
    void refreshChoices();
    void refreshErrors();
    void refreshSubmit();
    void fillFromEditedCoupon();
    void clearForm();

    CouponProvider &m_coupons;
    std::function<void()> m_close;
    QLineEdit *m_name;
    QLineEdit *m_code;
    QLineEdit *m_description;
    QLineEdit *m_minimum;
    QLineEdit *m_discount;
    QLabel *m_codeError;
    QLabel *m_minimumError;
    QLabel *m_discountError;
    QLabel *m_discountLabel;
    QRadioButton *m_amount;
    QRadioButton *m_percentage;
    QRadioButton *m_active;
    QRadioButton *m_inactive;
    QList<std::pair<int, QRadioButton *>> m_applicable;
    QList<std::pair<int, QCheckBox *>> m_methods;
    BusyButton *m_submit;
};

}   // namespace coupon
