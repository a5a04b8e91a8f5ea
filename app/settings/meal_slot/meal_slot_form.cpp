/*
 * Edits a meal slot whose values are held by the provider rather than by the widgets. Typing and
 * picked times go to the provider's setters, and follow() copies its state back into the widgets
 * on each changed(). save() hands over to the provider and reports only an accepted save. The same
 * class serves as panel and as dialog content, with m_place deciding the margins, the buttons'
 * order and what cancel does.
 */
#include "settings/meal_slot/meal_slot_form.h"

#include "core/utils/app_clock.h"
#include "localization/app_localizations.h"
#include "settings/meal_slot/meal_slot_provider.h"
#include "settings/meal_slot/meal_time_field.h"
#include "settings/meal_slot/meal_time_picker.h"
#include "shared/controls/busy_button.h"
#include "shared/theme/app_text_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace settings {

MealSlotForm::MealSlotForm(MealSlotProvider &meals, Place place, QWidget *parent)
    : QWidget(parent), m_slots(meals), m_place(place)
{
    setObjectName(QStringLiteral("mealSlotForm"));
    auto *column = new QVBoxLayout(this);
    // The dialog already puts its own margin around the form, so only the panel adds one.
    column->setContentsMargins(place == Place::Panel ? 16 : 0, place == Place::Panel ? 12 : 0,
                               place == Place::Panel ? 16 : 0, 0);
    column->setSpacing(10);
    m_title = new QLabel(this);
    AppTextStyles::semiBold(18).applyTo(m_title);
    column->addWidget(m_title);

    auto *nameLabel = new QLabel(l10n::tr("setting_meal_name"), this);
    AppTextStyles::poppins(std::nullopt, 14, QFont::Medium).applyTo(nameLabel);
    column->addWidget(nameLabel);
    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName(QStringLiteral("mealNameField"));
    m_nameField->setPlaceholderText(l10n::tr("setting_enter_meal_name"));
    m_nameField->setMinimumHeight(44);
    // textEdited fires for the user's typing but not for setText(), so the text written by
    // follow() is not sent back to the provider.
    connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString &text) { m_slots.setMealName(text); });
    column->addWidget(m_nameField);

    m_startField = new MealTimeField(l10n::tr("setting_start_time"), this);
    m_startField->setObjectName(QStringLiteral("mealStartField"));
    connect(m_startField, &MealTimeField::tapped, this, [this] { pickTime(true); });
    column->addWidget(m_startField);
    m_endField = new MealTimeField(l10n::tr("setting_end_time"), this);
    m_endField->setObjectName(QStringLiteral("mealEndField"));
    connect(m_endField, &MealTimeField::tapped, this, [this] { pickTime(false); });
    column->addWidget(m_endField);
    // The name's Enter moves on to the first time.
    connect(m_nameField, &QLineEdit::returnPressed, this, [this] { pickTime(true); });

    column->addSpacing(6);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_cancel = new QPushButton(l10n::tr("cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelMealSlotButton"));
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setFixedHeight(50);
    // In the panel there is nothing to close, so cancel acts on the provider; in the dialog the
    // owner decides what the signal does.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_place == Place::Panel)
            m_slots.cancelEditing();
        else
            emit cancelled();
    });
    // Created without a label; follow() sets it according to whether a slot is added or edited.
    m_save = new BusyButton(QString(), QStringLiteral("primary"), this);
    m_save->setObjectName(QStringLiteral("saveMealSlotButton"));
    m_save->setFixedHeight(50);
    // save() is a coroutine, so the click returns at once and the rest runs when the server has
    // answered.
    connect(m_save, &QPushButton::clicked, this, [this] { QCoro::connect(save(), this, [] {}); });
    if (place == Place::Dialog) {
        buttons->addWidget(m_cancel, 1);
        buttons->addWidget(m_save, 1);
    } else {
        buttons->addWidget(m_save, 1);
        buttons->addWidget(m_cancel, 1);
    }
    column->addLayout(buttons);
    if (place == Place::Panel)
        column->addStretch(1);

    // Connected and called once only after every widget exists, since follow() touches them all.
    // The first call also brings back input the provider still holds from an earlier form.
    connect(&m_slots, &MealSlotProvider::changed, this, &MealSlotForm::follow);
    follow();
}

void MealSlotForm::follow()
{
    const bool editing = m_slots.isEditing();
    if (m_place == Place::Dialog)
        m_title->setText(l10n::tr(editing ? "setting_edit_meal_slot" : "setting_add_meal_slot"));
    else
        m_title->setText(l10n::tr("setting_add_meal_slot"));
    // setText() moves the cursor to the end, so writing an unchanged name would throw the user out
    // of the middle of a word while typing.
    if (m_nameField->text() != m_slots.mealName())
        m_nameField->setText(m_slots.mealName());
    const std::optional<QTime> start = m_slots.startTime();
    const std::optional<QTime> end = m_slots.endTime();
    // The second argument tells the field whether the text is a real time or just the prompt shown
    // when none is chosen.
    m_startField->setValue(start ? MealSlotProvider::formatTime(start) : l10n::tr("setting_select_start_time"),
                           start.has_value());
    m_endField->setValue(end ? MealSlotProvider::formatTime(end) : l10n::tr("setting_select_end_time"),
                         end.has_value());
    // The panel's cancel ends an edit, so it is there only while editing.
    m_cancel->setVisible(m_place == Place::Dialog || editing);
    // Adding and updating share the one button, so either of them makes it busy. Its label is left
    // alone until the work ends.
    const bool busy = m_slots.isAdding() || m_slots.isUpdating();
    m_save->setBusy(busy);
    if (!busy)
        m_save->setText(editing ? l10n::tr("update") : QStringLiteral("+ ") + l10n::tr("add"));
}

void MealSlotForm::pickTime(bool start)
{
    // The picker opens on the time already chosen, or else on the current one cut to the minute:
    // 14:37:52 becomes 14:37:00.
    const std::optional<QTime> chosen = start ? m_slots.startTime() : m_slots.endTime();
    const QTime now = appclock::now().time();
    // The callback captures the provider instead of the form, so storing the picked time does not
    // depend on the form still existing. The provider has to outlive the picker.
    MealSlotProvider *meals = &m_slots;
    MealTimePicker::open(
        chosen.value_or(QTime(now.hour(), now.minute())),
        [meals, start](QTime time) {
            if (start)
                meals->setStartTime(time);
            else
                meals->setEndTime(time);
        },
        this);
}

QCoro::Task<> MealSlotForm::save()
{
    // The form can be destroyed while the server is working, for instance when its dialog is
    // closed, so it is reached through a guard afterwards.
    QPointer<MealSlotForm> self(this);
    auto saving = m_slots.saveForm();
    const bool saved = co_await std::move(saving);
    // A refused save emits nothing, which keeps the dialog open. The local `saved` hides the
    // signal of the same name, hence the call through `self`.
    if (saved && self)
        emit self->saved();
}

}   // namespace settings
