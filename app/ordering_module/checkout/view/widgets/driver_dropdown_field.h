#pragma once

#include <QComboBox>

class CheckOutDeliveryProvider;
namespace managestaff {
class ManageStaffProvider;
}

// The driver of a delivery order, chosen among the shop's active drivers.
class DriverDropdownField : public QComboBox {
    Q_OBJECT

public:
    DriverDropdownField(managestaff::ManageStaffProvider &staff, CheckOutDeliveryProvider &delivery,
                        QWidget *parent = nullptr);

private:
    void rebuild();
    void choose(int index);

    managestaff::ManageStaffProvider &m_staff;
    CheckOutDeliveryProvider &m_delivery;
    bool m_rebuilding = false;
};
