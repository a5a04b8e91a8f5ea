/*
 * Builds a dialog holding a calendar and an Ok/Cancel row. The caller gives a starting day, runs
 * the dialog and reads chosen() once it was accepted.
 */
#include "online_order_module/view/widgets/reservation/reservation_day_picker.h"

#include "shared/theme/app_theme.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace onlineorder {

ReservationDayPicker::ReservationDayPicker(const QDate &initial, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("reservationDayPicker"));
    auto *column = new QVBoxLayout(this);
    m_calendar = new QCalendarWidget(this);
    // The range goes in before the selection, because the calendar pulls a selected date into its
    // range: an initial day in 2010 becomes 1 January 2015.
    m_calendar->setMinimumDate(firstDay());
    m_calendar->setMaximumDate(lastDay());
    m_calendar->setSelectedDate(initial);
    // The brand colour on the weekday heading; the selection takes the
    // palette's teal.
    QTextCharFormat heading;
    heading.setForeground(theme::color(theme::kBrandTeal));
    m_calendar->setHeaderTextFormat(heading);
    column->addWidget(m_calendar);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setProperty("variant", "accent");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Double-clicking a day or pressing Enter accepts at once, without the Ok button.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    column->addWidget(buttons);
}

// Follows each click even if Cancel comes next, so check the dialog's result first.
QDate ReservationDayPicker::chosen() const
{
    return m_calendar->selectedDate();
}

}   // namespace onlineorder
