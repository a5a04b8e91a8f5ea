/*
 * Holds the coupon list and the state of the coupon form, and passes changes on to the repository.
 * Setters store a value and emit changed, while the form's validity has a signal of its own.
 * Requests run through runOperation(), and a successful add, update, status switch or delete is
 * followed by a new fetch of the list. Since the provider may be destroyed during a wait, its
 * members are used afterwards only behind a QPointer check.
 */
#include "admin_module/coupon_module/coupon_provider.h"

#include "admin_module/coupon_module/repository/coupon_repository.h"
#include "core/prefs/app_pref.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QPointer>
#include <QStringList>

namespace coupon {

CouponProvider::CouponProvider(CouponRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository)
{
}

void CouponProvider::setDiscountType(bool isAmount)
{
    m_isAmountDiscount = isAmount;
    emit changed();
}

void CouponProvider::setStatus(bool isActive)
{
    m_isStatusActive = isActive;
    emit changed();
}

void CouponProvider::setApplicableFor(int value)
{
    m_applicableFor = value;
    emit changed();
}

void CouponProvider::setIsEditMode(bool editing)
{
    m_isEditMode = editing;
    emit changed();
}

// couponFromForm() keeps the old id only when edit mode is on and a coupon is set, so this call
// alone doesn't start an edit.
void CouponProvider::setEditingCoupon(std::optional<CouponModel> coupon)
{
    m_editingCoupon = std::move(coupon);
    emit changed();
}

void CouponProvider::clearEditData()
{
    m_isEditMode = false;
    m_editingCoupon.reset();
    emit changed();
}

// Emits on a real change only, so repeated validation with the same result stays silent and
// doesn't redraw the listeners of changed.
void CouponProvider::setFormValid(bool valid)
{
    if (m_isFormValid == valid)
        return;
    m_isFormValid = valid;
    emit isFormValidChanged(valid);
}

// A second call with the same id removes it. New ids go to the end, so toggling 3 and then 1 gives
// "3, 1" in methodAsString().
void CouponProvider::toggleMethod(int id)
{
    if (m_selectedMethods.contains(id))
        m_selectedMethods.removeAll(id);
    else
        m_selectedMethods.append(id);
    emit changed();
}

void CouponProvider::clearMethod()
{
    m_selectedMethods.clear();
    emit changed();
}

QString CouponProvider::methodAsString() const
{
    QStringList parts;
    for (const int id : m_selectedMethods)
        parts.append(QString::number(id));
    return parts.join(QStringLiteral(", "));
}

QCoro::Task<> CouponProvider::getCouponsByShopId()
{
    const QPointer<CouponProvider> self(this);
    // A failure keeps the coupons shown before.
    Operation operation = loggedOperation(this, QStringLiteral("Error fetching coupons: "),
                                          l10n::tr("coupon_code_something_went_wrong_please_try_again"));
    operation.busy = &m_isLoading;
    operation.notify = [this] { emit changed(); };
    auto running = runOperation(std::move(operation), [this, self]() -> QCoro::Task<> {
        auto fetching = m_repository.fetchAndSync();
        QList<CouponModel> coupons = co_await std::move(fetching);
        // The list is replaced in one step after the wait; an exception from the fetch skips this
        // line.
        if (self)
            m_coupons = std::move(coupons);
    });
    co_await std::move(running);
}

QCoro::Task<bool> CouponProvider::addCoupon(CouponModel coupon)
{
    const QPointer<CouponProvider> self(this);
    // The form tells a failure; the input stays in it.
    Operation operation = loggedOperation(this, QStringLiteral("Error adding coupon: "), std::nullopt);
    operation.busy = &m_isSubmitLoading;
    operation.notify = [this] { emit changed(); };
    auto running = runOperation(std::move(operation), [this, coupon]() -> QCoro::Task<> {
        auto adding = m_repository.addCoupon(coupon);
        co_await std::move(adding);
    });
    const OperationOutcome outcome = co_await std::move(running);
    if (outcome != OperationOutcome::Succeeded || !self)
        co_return false;
    // Raised again by hand to cover the refetch, which has m_isLoading as its own flag. The form
    // stays busy until the list has been read anew.
    m_isSubmitLoading = true;
    emit changed();
    auto fetching = getCouponsByShopId();
    co_await std::move(fetching);
    if (self) {
        m_isSubmitLoading = false;
        emit changed();
    }
    // True even if the refetch failed, as the coupon itself has been added by then.
    co_return true;
}

QCoro::Task<bool> CouponProvider::updateCoupon(CouponModel coupon)
{
    const QPointer<CouponProvider> self(this);
    Operation operation = loggedOperation(this, QStringLiteral("Error updating coupon: "), std::nullopt);
    operation.busy = &m_isSubmitLoading;
    operation.notify = [this] { emit changed(); };
    auto running = runOperation(std::move(operation), [this, coupon]() -> QCoro::Task<> {
        auto updating = m_repository.updateCoupon(coupon);
        co_await std::move(updating);
    });
    const OperationOutcome outcome = co_await std::move(running);
    if (outcome != OperationOutcome::Succeeded || !self)
        co_return false;
    m_isSubmitLoading = true;
    // The old entries go before the refetch, so the edited coupon isn't shown with its former
    // values meanwhile.
    m_coupons.clear();
    emit changed();
    auto fetching = getCouponsByShopId();
    co_await std::move(fetching);
    if (self) {
        // Edit mode ends here and not on a failure, so a failed update can be sent again for the
        // same coupon.
        m_isEditMode = false;
        m_editingCoupon.reset();
        m_isSubmitLoading = false;
        emit changed();
    }
    co_return true;
}

// Sets no busy flag of its own. The list isn't changed by hand: the new status shows once the
// coupons have been fetched again.
QCoro::Task<> CouponProvider::updateCouponStatus(int id, int status)
{
    const QPointer<CouponProvider> self(this);
    Operation operation = loggedOperation(this, QStringLiteral("Error updating coupon status: "),
                                          l10n::tr("coupon_code_something_went_wrong_please_try_again"));
    auto running = runOperation(std::move(operation), [this, id, status]() -> QCoro::Task<> {
        auto switching = m_repository.updateCouponStatus(id, status);
        co_await std::move(switching);
    });
    const OperationOutcome outcome = co_await std::move(running);
    if (outcome != OperationOutcome::Succeeded || !self)
        co_return;
    CustomToast::showCustomToast(l10n::tr("coupon_status_updated_successfully"));
    auto fetching = getCouponsByShopId();
    co_await std::move(fetching);
}

QCoro::Task<> CouponProvider::deleteCouponCode(int id)
{
    const QPointer<CouponProvider> self(this);
    Operation operation = loggedOperation(this, QStringLiteral("Error deleting coupon: "),
                                          l10n::tr("something_went_wrong_please_try_again"));
    operation.busy = &m_isDeleting;
    operation.notify = [this] { emit changed(); };
    auto running = runOperation(std::move(operation), [this, self, id]() -> QCoro::Task<> {
        auto deleting = m_repository.deleteCoupon(id);
        co_await std::move(deleting);
        if (!self)
            co_return;
        // The flag stays set until the list shows the coupon gone.
        auto fetching = getCouponsByShopId();
        co_await std::move(fetching);
    });
    co_await std::move(running);
}

CouponModel CouponProvider::couponFromForm(const CouponFormTexts &texts, const QDateTime &now) const
{
    CouponModel c;
    c.shopId = AppPref::getShopId().value_or(QString());
    c.type = texts.name;
    c.description = texts.description;
    c.couponCode = texts.code;
    c.discount = texts.discount;
    c.minOrderAmount = texts.minimumAmount;
    c.applyOn = 4;
    // Both flags are turned into numbers with true as 0: an amount discount is 0 and a percentage
    // 1, an active coupon is 0 and an inactive one 1.
    c.discountIn = m_isAmountDiscount ? 0 : 1;
    c.status = m_isStatusActive ? 0 : 1;
    c.specificTo = m_applicableFor;
    c.orderMethod = methodAsString();
    // An edit carries over the values that aren't taken from the form. A new coupon gets id 0 and
    // an expiry counted from the time the caller passes in.
    if (m_isEditMode && m_editingCoupon) {
        c.id = m_editingCoupon->id;
        c.expires = m_editingCoupon->expires;
        c.availability = m_editingCoupon->availability;
        c.autoApply = m_editingCoupon->autoApply;
        c.isOnline = m_editingCoupon->isOnline;
    } else {
        c.id = 0;
        c.expires = now.addSecs(kNewCouponLifeSeconds);
        c.availability = 1000;
        c.autoApply = 0;
        c.isOnline = 0;
    }
    return c;
}

// Ignores case and the spaces round the wanted code: " save10 " matches "SAVE10". It looks through
// the coupons loaded last and sends no request. Blank text never counts as taken.
bool CouponProvider::hasCode(const QString &code) const
{
    const QString wanted = code.trimmed().toLower();
    if (wanted.isEmpty())
        return false;
    for (const CouponModel &coupon : m_coupons)
        if (coupon.couponCode.toLower() == wanted)
            return true;
    return false;
}

void CouponProvider::validateForm(const QString &code, const QString &name, const QString &description,
                                  const QString &discount, bool isAmountDiscount, const QString &minimumAmount)
{
    const auto filled = [](const QString &text) { return !text.trimmed().isEmpty(); };
    bool valid = filled(name) && filled(code) && filled(description) && filled(minimumAmount) && filled(discount);
    const std::optional<double> value = textform::decimalOfText(discount);
    const std::optional<double> minimum = textform::decimalOfText(minimumAmount);
    // Past this point a valid form has both numbers, so the dereferences below are reached only
    // with values present.
    valid = valid && value && minimum;
    // A percentage of 100 passes, 101 doesn't.
    if (valid && !isAmountDiscount)
        valid = *value <= 100;
    // An amount may equal the minimum order but not exceed it: 50 off needs a minimum of at least
    // 50.
    if (valid && isAmountDiscount)
        valid = *value <= *minimum;
    // Skipped in edit mode, where the coupon's own code is in the list and would count as a
    // duplicate.
    if (valid && !m_isEditMode)
        valid = !hasCode(code);
    setFormValid(valid);
}

}   // namespace coupon
