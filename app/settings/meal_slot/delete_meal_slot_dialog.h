#pragma once

#include "shared/dialogs/busy_delete_dialog.h"

#include <QCoro/QCoroTask>

namespace settings {

class MealSlotProvider;

// Asks to confirm the deletion of one meal slot and runs it; closes when
// the server has answered, the outcome told by the state holder's toast.
class DeleteMealSlotDialog : public BusyDeleteDialog {
    Q_OBJECT

public:
    DeleteMealSlotDialog(MealSlotProvider &meals, QString slotId, QWidget *parent = nullptr);

private:
    QCoro::Task<> confirm();

    MealSlotProvider &m_meals;
    QString m_slotId;
};

}   // namespace settings
