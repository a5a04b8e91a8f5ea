#pragma once

#include "admin_module/coupon_module/model/coupon_model.h"

#include <QCoro/QCoroTask>

#include <QObject>

#include <optional>

namespace coupon {

class CouponRepository;

// The five texts of the coupon form, as typed.
struct CouponFormTexts {
    QString name;
    QString code;
    QString description;
    QString minimumAmount;
    QString discount;
};

// A new coupon's life.
inline constexpr qint64 kNewCouponLifeSeconds = 63072000;   // 730 days

// The shop's coupon list and the choices of the coupon form; a login and the
// data sync refresh the list, and with it the local copy the checkout offers.
class CouponProvider : public QObject {
    Q_OBJECT

public:
    explicit CouponProvider(CouponRepository &repository, QObject *parent = nullptr);

    const QList<CouponModel> &coupons() const { return m_coupons; }
    bool isLoading() const { return m_isLoading; }
    bool isSubmitLoading() const { return m_isSubmitLoading; }
    bool isDeleting() const { return m_isDeleting; }
    bool isEditMode() const { return m_isEditMode; }
    const std::optional<CouponModel> &editingCoupon() const { return m_editingCoupon; }
    bool isAmountDiscount() const { return m_isAmountDiscount; }
    bool isStatusActive() const { return m_isStatusActive; }
    int applicableFor() const { return m_applicableFor; }
    const QList<int> &selectedMethods() const { return m_selectedMethods; }
    // Told by isFormValidChanged() alone, so that only the submit button follows it.
    bool isFormValid() const { return m_isFormValid; }

    void setDiscountType(bool isAmount);
    void setStatus(bool isActive);
    void setApplicableFor(int value);
    void setIsEditMode(bool editing);
    void setEditingCoupon(std::optional<CouponModel> coupon);
    void clearEditData();
    void setFormValid(bool valid);

    // Ticks the order method, or unticks every entry of it.
    void toggleMethod(int id);
    void clearMethod();
    // The ticked ids in the order ticked, joined with ", ": the order_method text.
    QString methodAsString() const;

    // Never fails: a failure keeps the list and shows a failure toast.
    QCoro::Task<> getCouponsByShopId();
    // True once the back end took it (the list is fetched again); false on a
    // failure, which the form tells.
    QCoro::Task<bool> addCoupon(CouponModel coupon);
    // True once the back end took it; ends the edit mode then.
    QCoro::Task<bool> updateCoupon(CouponModel coupon);
    // The list follows only what the back end took.
    QCoro::Task<> updateCouponStatus(int id, int status);
    QCoro::Task<> deleteCouponCode(int id);

    // Sets isFormValid from the form's texts as typed.
    void validateForm(const QString &code, const QString &name, const QString &description, const QString &discount,
                      bool isAmountDiscount, const QString &minimumAmount);
    // The coupon the form sends: its texts as typed and the holder's
    // choices; an edit keeps the edited coupon's id, expiry (none stays none),
    // count and flags, a new coupon expires 730 days after `now`.
    CouponModel couponFromForm(const CouponFormTexts &texts, const QDateTime &now) const;
    // Whether a listed coupon has this code, in any letter case and blanks around it.
    bool hasCode(const QString &code) const;

signals:
    void changed();
    void isFormValidChanged(bool valid);

private:
    CouponRepository &m_repository;
    QList<CouponModel> m_coupons;
    bool m_isLoading = false;
    bool m_isSubmitLoading = false;
    bool m_isDeleting = false;
    bool m_isEditMode = false;
    std::optional<CouponModel> m_editingCoupon;
    bool m_isAmountDiscount = true;
    bool m_isStatusActive = true;
    int m_applicableFor = 1;
    QList<int> m_selectedMethods;
    bool m_isFormValid = false;
};

}   // namespace coupon
