/*
 * Builds the item form's messages that carry a value and turns a failed call into a toast. The
 * text functions fetch a translated template by its key and put the value in place of the name in
 * braces; lists are joined with a comma and a space. showCallFailure sorts the exception by its
 * outcome first and, when that is neither a lost connection nor a time-out, by its message, ending
 * at the caller's key.
 */
#include "admin_module/manage_menu/items/form/item_form_texts.h"

#include "core/utils/time_bound.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

namespace manageitem {

QString setUpStockFor(const QString &name)
{
    return l10n::tr("managemenu_set_up_stock_for").replace(QLatin1String("{name}"), name);
}

QString cannotRemoveStockedVariant(const QStringList &names)
{
    return l10n::tr("managemenu_cannot_remove_stocked_variant")
        .replace(QLatin1String("{names}"), names.join(QStringLiteral(", ")));
}

QString minimumAboveMaximum(qint64 maximum)
{
    return l10n::tr("managemenu_minimum_above_maximum").replace(QLatin1String("{max}"), QString::number(maximum));
}

QString orderLimitsTurnedOn(const QStringList &settings)
{
    return l10n::tr("managemenu_order_limits_turned_on")
        .replace(QLatin1String("{settings}"), settings.join(QStringLiteral(", ")));
}

QString formLimitPassed()
{
    return QStringLiteral("no answer within the form's limit");
}

namespace {

// A call cut off by the form's own limit reads as any other time-out.
OperationOutcome outcomeOfCall(const std::exception_ptr &failure)
{
    // The type behind an exception_ptr can be read only by rethrowing it. A null pointer and other
    // exceptions go on to outcomeOf.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const asyncutil::TimeoutError &) {
        return OperationOutcome::TimedOut;
    } catch (...) {
    }
    return outcomeOf(failure);
}

}   // namespace

void showCallFailure(const std::exception_ptr &failure, const char *otherKey)
{
    switch (outcomeOfCall(failure)) {
    case OperationOutcome::NoConnection:
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_no_internet_connection"));
        return;
    case OperationOutcome::TimedOut:
        CustomToast::showFailedCustomToast(l10n::tr("managemenu_timeout__please_check_your_internet_connection"));
        return;
    case OperationOutcome::Succeeded:
    case OperationOutcome::Failed:
        break;
    }
    // The repository refuses an image over the size limit with a text for
    // the user; hiding it behind the generic text would leave the user guessing.
    const QString tooLarge = l10n::tr("managemenu_image_should_not_be_more_than_3MB");
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const OperationFailure &error) {
        // The match is on the translated text, so the repository has to refuse with this very
        // message; one worded otherwise, or one that carries an API error, ends at the text of
        // otherKey.
        if (!error.apiError() && error.message() == tooLarge) {
            CustomToast::showFailedCustomToast(tooLarge);
            return;
        }
    } catch (...) {
    }
    CustomToast::showFailedCustomToast(l10n::tr(otherKey));
}

}   // namespace manageitem
