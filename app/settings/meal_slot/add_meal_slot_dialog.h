#pragma once

#include <QDialog>

namespace settings {

class MealSlotForm;
class MealSlotProvider;

// The meal-slot form of narrow screens as a dialog: closed by Cancel (the
// input kept for the next time) or by a save the server accepted. A refused
// or failed save leaves it open with its input.
class AddMealSlotDialog : public QDialog {
    Q_OBJECT

public:
    explicit AddMealSlotDialog(MealSlotProvider &meals, QWidget *parent = nullptr);

    MealSlotForm *form() const { return m_form; }

    static AddMealSlotDialog *open(MealSlotProvider &meals, QWidget *host);

private:
    MealSlotForm *m_form;
};

}   // namespace settings
