#include "settings/meal_slot/delete_meal_slot_dialog.h"

#include "localization/app_localizations.h"
#include "settings/meal_slot/meal_slot_provider.h"
#include "shared/controls/busy_button.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

DeleteMealSlotDialog::DeleteMealSlotDialog(MealSlotProvider &meals, QString slotId, QWidget *parent)
    : QDialog(parent), m_slots(meals), m_slotId(std::move(slotId))
{
    setObjectName(QStringLiteral("deleteMealSlotDialog"));
    setFixedWidth(360);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto *title = new QLabel(l10n::tr("delete"), this);
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(title);
    column->addWidget(title);
    auto *message = new QLabel(l10n::tr("setting_delete_meal_slot_confirm"), this);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(message);
    column->addWidget(message);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    m_cancel->setMinimumHeight(40);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_cancel, 1);
    m_delete = new BusyButton(l10n::tr("delete"), QStringLiteral("danger"), this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setMinimumHeight(40);
    connect(m_delete, &QPushButton::clicked, this, [this] { QCoro::connect(confirm(), this, [] {}); });
    buttons->addWidget(m_delete, 1);
    column->addLayout(buttons);

    connect(&m_slots, &MealSlotProvider::changed, this, &DeleteMealSlotDialog::follow);
    follow();
}

void DeleteMealSlotDialog::follow()
{
    m_delete->setBusy(m_slots.isDeleting());
}

QCoro::Task<> DeleteMealSlotDialog::confirm()
{
    if (m_slots.isDeleting())
        co_return;
    QPointer<DeleteMealSlotDialog> self(this);
    auto deleting = m_slots.deleteMealSlot(m_slotId);
    co_await std::move(deleting);
    if (self)
        self->accept();
}

}   // namespace settings
