/*
 * Shows a value on a button and turns a click into a date choice. The constructor keeps the
 * starting date and the handler and wires the box to openPicker, which builds a dialog, limits its
 * calendar to firstDate and lastDate, and passes the date to the handler on OK. The box text and
 * the starting date stay as they were after a pick, so showing the new value is up to the
 * handler's side.
 */
#include "ordering_module/view/widgets/custom_drop_down.h"
#include "core/utils/app_clock.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_theme.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

CustomDropDown::CustomDropDown(std::optional<QString> label, const QString &value, const QDate &initialDate,
                               std::function<void(const QDate &)> onPicked, QWidget *parent)
    : QWidget(parent), m_box(new QPushButton(QStringLiteral("\U0001F4C5 ") + value, this)), m_initial(initialDate),
      m_onPicked(std::move(onPicked)), m_clock([] { return appclock::now(); })
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    if (label) {
        row->addWidget(new QLabel(*label, this));
        row->addSpacing(8);
    }
    m_box->setObjectName(QStringLiteral("dropDownBox"));
    m_box->setProperty("variant", "dropdownBox");
    row->addWidget(m_box);
    connect(m_box, &QPushButton::clicked, this, &CustomDropDown::openPicker);
}

QDate CustomDropDown::firstDate()
{
    return QDate(2000, 1, 1);
}

QDate CustomDropDown::lastDate() const
{
    // The clock is asked on each call, so the limit moves on when the day changes while the widget
    // is open.
    return m_clock().date();
}

void CustomDropDown::openPicker()
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("datePicker"));
    // A new dialog is built per opening; without this, closed ones would pile up as children of
    // the widget.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(dialog);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setDateRange(firstDate(), lastDate());
    // Keeps the starting date in range: 1 May 1999 becomes 1 January 2000, and a future date
    // becomes today.
    calendar->setSelectedDate(qBound(firstDate(), m_initial, lastDate()));
    column->addWidget(calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setProperty("variant", "accent");
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    const QPointer<CustomDropDown> self(this);
    // The calendar can still be read here, since delete on close is deferred to the event loop.
    connect(dialog, &QDialog::accepted, this, [self, calendar] {
        if (self && self->m_onPicked)
            self->m_onPicked(calendar->selectedDate());
    });
    // open() returns at once, so the result can only arrive through the signals connected above.
    dialog->open();
}
