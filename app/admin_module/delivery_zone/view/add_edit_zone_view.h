#pragma once

#include "admin_module/delivery_zone/view/manage_delivery_zone_view.h"

#include <QFrame>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace deliveryzone {

class ZoneCustomButton;
class ZoneCustomTextField;

// The form's checks; each gives the message shown under its field, or none.
std::optional<QString> validateRequired(const QString &text, const QString &label);
std::optional<QString> validateNumeric(const QString &text, const QString &label);
std::optional<QString> validateFreeDeliveryMinOrder(const QString &text, double minOrderAmount);

// The delivery time: a box showing the chosen time that opens a panel with
// a custom entry (digits only) and the choices.
class DeliveryTimePicker : public QWidget {
    Q_OBJECT

public:
    explicit DeliveryTimePicker(DeliveryZoneController &zones, QWidget *parent = nullptr);

    QPushButton *box() const { return m_box; }
    QFrame *panel() const { return m_panel; }
    QLineEdit *customEntry() const { return m_entry; }
    void togglePanel();

private:
    void refresh();
    void addCustom();

    DeliveryZoneController &m_zones;
    QPushButton *m_box;
    QFrame *m_panel;
    QLineEdit *m_entry;
    QVBoxLayout *m_options;
};

// The details of the working zone: name, delivery time, minimum order,
// delivery fee and free-delivery minimum, checked only when asked.
class ZoneFormFields : public QWidget {
    Q_OBJECT

public:
    explicit ZoneFormFields(DeliveryZoneController &zones, QWidget *parent = nullptr);

    // Runs every check; true when all passed.
    bool validate();
    ZoneCustomTextField *nameField() const { return m_name; }
    ZoneCustomTextField *minOrderField() const { return m_minOrder; }
    ZoneCustomTextField *feeField() const { return m_fee; }
    ZoneCustomTextField *freeDeliveryField() const { return m_freeDelivery; }
    DeliveryTimePicker *timePicker() const { return m_time; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    DeliveryZoneController &m_zones;
    QLabel *m_title = nullptr;
    ZoneCustomTextField *m_name;
    DeliveryTimePicker *m_time;
    ZoneCustomTextField *m_minOrder;
    ZoneCustomTextField *m_fee;
    ZoneCustomTextField *m_freeDelivery;
    QList<QBoxLayout *> m_groups;
};

// One zone drawn and described on one page: the step guide, the map with
// its tools, the banner, the details and the save buttons.
class AddEditZoneView : public QWidget {
    Q_OBJECT

public:
    AddEditZoneView(ZoneScreenContext context, bool edit, QWidget *parent = nullptr);

    ZoneFormFields *form() const { return m_form; }
    ZoneCustomButton *primaryButton() const { return m_primary; }
    ZoneCustomButton *addAnotherButton() const { return m_addAnother; }

private:
    void rebuildForm();
    void save(bool addAnother);
    void refresh();

    ZoneScreenContext m_context;
    int m_formVersion = -1;
    QVBoxLayout *m_panelColumn = nullptr;
    ZoneFormFields *m_form = nullptr;
    ZoneCustomButton *m_primary = nullptr;
    ZoneCustomButton *m_addAnother = nullptr;
};

}   // namespace deliveryzone
