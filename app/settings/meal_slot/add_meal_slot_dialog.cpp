/*
 * Wraps a MealSlotForm in a scrolling dialog and turns the form's two signals into the dialog's
 * result: cancelled rejects, saved accepts. The input itself lives in the provider handed to the
 * form, so destroying the dialog does not discard it.
 */
#include "settings/meal_slot/add_meal_slot_dialog.h"

#include "settings/meal_slot/meal_slot_form.h"
#include "shared/dialogs/dialog_parts.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace settings {

AddMealSlotDialog::AddMealSlotDialog(MealSlotProvider &meals, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("addMealSlotDialog"));
    setMinimumWidth(320);
    setMaximumWidth(420);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so with the horizontal bar off only the height can
    // scroll.
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroller);
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(20, 20, 20, 20);
    m_form = new MealSlotForm(meals, MealSlotForm::Place::Dialog, content);
    inner->addWidget(m_form);
    scroller->setWidget(content);
    column->addWidget(scroller);
    connect(m_form, &MealSlotForm::cancelled, this, &QDialog::reject);
    connect(m_form, &MealSlotForm::saved, this, &QDialog::accept);
}

AddMealSlotDialog *AddMealSlotDialog::open(MealSlotProvider &meals, QWidget *host)
{
    auto *dialog = new AddMealSlotDialog(meals, host->window());
    // The dialog deletes itself on closing, so the returned pointer must not be used after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialogparts::presentDismissible(dialog, host);
    return dialog;
}

}   // namespace settings
