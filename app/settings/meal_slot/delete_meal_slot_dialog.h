#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class BusyButton;
class QPushButton;

namespace settings {

class MealSlotProvider;

// Asks to confirm the deletion of one meal slot and runs it; closes when
// the server has answered, the outcome told by the state holder's toast.
class DeleteMealSlotDialog : public QDialog {
    Q_OBJECT

public:
    DeleteMealSlotDialog(MealSlotProvider &meals, QString slotId, QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    BusyButton *deleteButton() const { return m_delete; }

private:
    QCoro::Task<> confirm();
    void follow();

    MealSlotProvider &m_slots;
    QString m_slotId;
    QPushButton *m_cancel;
    BusyButton *m_delete;
};

}   // namespace settings
