/*
 * Keeps what is typed and chosen on the discount screen, without working out any money amount.
 * CheckOutProvider starts it with init, reads the choice when a discount is applied and reports
 * back through onDiscountApplied or onDiscountCleared. Coupons are read by fetchCoupons after init
 * has emptied the list, and are matched to the order's base and method on request.
 */
#include "ordering_module/checkout/controller/check_out_discount_provider.h"

#include "ordering_module/checkout/repository/check_out_repository.h"

#include <QDebug>

#include <cmath>
#include <exception>

CheckOutDiscountProvider::CheckOutDiscountProvider(CheckOutRepository *repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

void CheckOutDiscountProvider::init(int orderMethodId, double discountBase)
{
    m_orderMethodId = orderMethodId;
    m_discountBase = discountBase;
    m_isDiscountApplied = false;
    m_discountType = kAmount;
    clearChoices();
    m_coupons.clear();
    emit changed();
}

// Nothing is awaited, so the read is finished when the call returns; changed() goes out after a
// failure too.
QCoro::Task<> CheckOutDiscountProvider::fetchCoupons()
{
    try {
        if (m_repository)
            m_coupons = m_repository->getAllCoupons();
    } catch (const std::exception &error) {
        qDebug().noquote() << "fetchCoupons error: " << error.what();
    }
    emit changed();
    co_return;
}

// Leaves the type alone and does not notify; the callers emit changed() once their own state is
// complete.
void CheckOutDiscountProvider::clearChoices()
{
    m_discountAmount.clear();
    m_discountPercentage.clear();
    m_quickPercentage = kNoQuickPercentage;
    m_selectedCoupon.reset();
    m_selectedCustomerOffer.reset();
}

void CheckOutDiscountProvider::setDiscountType(const QString &type)
{
    // Choosing the current type again must not wipe what was already typed.
    if (type == m_discountType)
        return;
    m_discountType = type;
    clearChoices();
    emit changed();
}

void CheckOutDiscountProvider::setDiscountAmount(const QString &text)
{
    m_discountAmount = text;
    emit changed();
}

void CheckOutDiscountProvider::setDiscountPercentage(const QString &text)
{
    m_discountPercentage = text;
    emit changed();
}

void CheckOutDiscountProvider::setQuickPercentage(const QString &choice)
{
    m_quickPercentage = choice;
    // "10%" is stored as "10", the same form as a typed percentage; "None" empties the text.
    m_discountPercentage = choice == kNoQuickPercentage ? QString() : QString(choice).remove(QLatin1Char('%'));
    emit changed();
}

void CheckOutDiscountProvider::selectCoupon(std::optional<shop::CouponModel> coupon)
{
    m_selectedCoupon = std::move(coupon);
    m_selectedCustomerOffer.reset();
    m_discountAmount.clear();
    m_discountPercentage.clear();
    emit changed();
}

void CheckOutDiscountProvider::selectCustomerOffer(std::optional<CustomerOfferModel> offer)
{
    m_selectedCustomerOffer = std::move(offer);
    m_selectedCoupon.reset();
    m_discountAmount.clear();
    m_discountPercentage.clear();
    emit changed();
}

void CheckOutDiscountProvider::onDiscountApplied(double amount)
{
    // A discount of 0 counts as not applied, but the choices stay, unlike in onDiscountCleared.
    m_isDiscountApplied = amount > 0;
    emit changed();
}

void CheckOutDiscountProvider::onDiscountCleared()
{
    m_isDiscountApplied = false;
    clearChoices();
    emit changed();
}

QList<shop::CouponModel> CheckOutDiscountProvider::applicableCoupons() const
{
    QList<shop::CouponModel> out;
    for (const shop::CouponModel &coupon : m_coupons) {
        if (coupon.suitsOrder(m_discountBase, m_orderMethodId))
            out.append(coupon);
    }
    return out;
}
