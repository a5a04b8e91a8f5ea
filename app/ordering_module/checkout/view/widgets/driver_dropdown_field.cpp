/*
 * A combo box that mirrors the staff provider's driver list and the delivery provider's chosen
 * driver. A changed signal from either one rebuilds all rows, and a user's pick is written back to
 * the delivery provider, so the selection is held there and not in the box.
 */
#include "ordering_module/checkout/view/widgets/driver_dropdown_field.h"

#include "admin_module/manage_staff/manage_staff_provider.h"
#include "localization/app_localizations.h"
#include "ordering_module/checkout/controller/check_out_delivery_provider.h"

#include <QLineEdit>

DriverDropdownField::DriverDropdownField(managestaff::ManageStaffProvider &staff, CheckOutDeliveryProvider &delivery,
                                         QWidget *parent)
    : QComboBox(parent), m_staff(staff), m_delivery(delivery)
{
    setObjectName(QStringLiteral("driverDropdown"));
    setToolTip(l10n::tr("Settle_print_select_driver"));
    connect(&staff, &managestaff::ManageStaffProvider::changed, this, &DriverDropdownField::rebuild);
    connect(&delivery, &CheckOutDeliveryProvider::changed, this, &DriverDropdownField::rebuild);
    connect(this, &QComboBox::activated, this, &DriverDropdownField::choose);
    rebuild();
}

void DriverDropdownField::rebuild()
{
    m_rebuilding = true;
    clear();
    const QList<managestaff::StaffUserModel> &drivers = m_staff.driverList();
    setEnabled(!drivers.isEmpty());
    setPlaceholderText(drivers.isEmpty() ? l10n::tr("no_data_available") : l10n::tr("Settle_print_select_driver"));
    // -1 remains when no listed driver has the chosen id, and the box then shows its placeholder.
    int selected = -1;
    for (const managestaff::StaffUserModel &driver : drivers) {
        // A driver without an id still gets a row, because choose() uses the row number as an
        // index into driverList(); picking such a row stores nothing.
        addItem(driver.firstName + QLatin1Char(' ') + driver.lastName, driver.id ? QVariant(*driver.id) : QVariant());
        if (driver.id && m_delivery.driverId() == *driver.id)
            selected = count() - 1;
    }
    setCurrentIndex(selected);
    m_rebuilding = false;
}

void DriverDropdownField::choose(int index)
{
    if (m_rebuilding || index < 0 || index >= m_staff.driverList().size())
        return;
    const managestaff::StaffUserModel &driver = m_staff.driverList().at(index);
    if (driver.id)
        m_delivery.setSelectedDriver(*driver.id, driver.firstName + QLatin1Char(' ') + driver.lastName);
}
