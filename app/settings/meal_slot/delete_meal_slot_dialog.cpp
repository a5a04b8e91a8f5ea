/*
 * Runs one deletion from a confirmation dialog. The delete button starts confirm(), which awaits
 * the provider and then accepts, while the provider's changed() signal keeps the busy state in
 * step.
 */
#include "settings/meal_slot/delete_meal_slot_dialog.h"

#include "localization/app_localizations.h"
#include "settings/meal_slot/meal_slot_provider.h"

#include <QPointer>

namespace settings {

DeleteMealSlotDialog::DeleteMealSlotDialog(MealSlotProvider &meals, QString slotId, QWidget *parent)
    : BusyDeleteDialog(l10n::tr("delete"), l10n::tr("setting_delete_meal_slot_confirm"), QPixmap(), 360, parent),
      m_meals(meals), m_slotId(std::move(slotId))
{
    setObjectName(QStringLiteral("deleteMealSlotDialog"));
    connect(this, &BusyDeleteDialog::deletePressed, this, [this] { QCoro::connect(confirm(), this, [] {}); });
    connect(&m_meals, &MealSlotProvider::changed, this, [this] { setBusy(m_meals.isDeleting()); });
    // A deletion may already be running when the dialog opens, before any changed() arrives.
    setBusy(m_meals.isDeleting());
}

QCoro::Task<> DeleteMealSlotDialog::confirm()
{
    // The busy state belongs to the shared provider, so this also stops a second deletion started
    // elsewhere.
    if (m_meals.isDeleting())
        co_return;
    // The dialog may be destroyed during the wait; the guard then reads null.
    QPointer<DeleteMealSlotDialog> self(this);
    auto deleting = m_meals.deleteMealSlot(m_slotId);
    co_await std::move(deleting);
    if (self)
        self->accept();
}

}   // namespace settings
