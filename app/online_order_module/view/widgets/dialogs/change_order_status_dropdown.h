#pragma once

#include "online_order_module/model/online_order_models.h"
#include "online_order_module/view/widgets/dialogs/order_dialog_services.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

class ProgressSpinner;
class QComboBox;

namespace onlineorder {

// The statuses an accepted order can go through, by its order method; a
// pick changes the status through the desk.
class ChangeOrderStatusDropdown : public QWidget {
    Q_OBJECT

public:
    // One offered status: what the desk receives and the key of its label.
    struct StatusEntry {
        QString value;
        const char *labelKey;
    };

    ChangeOrderStatusDropdown(const OrderDetailsModel &order, bool closeOnChange, QWidget *parent = nullptr);
    ChangeOrderStatusDropdown(const OrderDetailsModel &order, bool closeOnChange, OrderDialogServices services,
                              QWidget *parent = nullptr);

    // The statuses offered for an order method, the completing one last;
    // none for a method outside the three.
    static QList<StatusEntry> getOrderStatus(const QString &deliveryMethod);
    static QStringList getLocalizedOrderStatus(const QString &deliveryMethod);
    // The value the order is at now; empty when none of the offered ones.
    static QString getOrderStatusValue(const OrderDetailsModel &order);

    // What picking `value` does; done when the change (and any question
    // before it) has ended.
    QCoro::Task<> pickStatus(QString value);

    QComboBox *comboBox() const { return m_combo; }

signals:
    // With closeOnChange: the page holding the drop-down is to close.
    void closeRequested();

private:
    void refresh();
    void showCurrent();

    OrderDetailsModel m_order;
    bool m_closeOnChange;
    OrderDialogServices m_services;
    QList<StatusEntry> m_entries;
    QComboBox *m_combo;
    ProgressSpinner *m_spinner;
};

}   // namespace onlineorder
