/*
 * Declares a dialog tied to one group by id and to a controller it borrows. Its widgets are
 * created in the constructor and owned through Qt's parent chain, so the pointers handed out by
 * the accessors are valid only as long as the dialog lives.
 */
#pragma once

#include "admin_module/manage_menu/choices/model/manage_choice_model.h"
#include "admin_module/manage_menu/choices/view/choice_rows.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>

class QLabel;
class QTableView;
class QTimer;

namespace managemenu {
class ManageMenuButton;
class ManageMenuTextField;
}   // namespace managemenu

namespace managechoice {

class ManageChoiceController;

// Renames one group and adds, marks sold out and deletes its options. It
// follows the group in the holder, so every change shows at once, and
// closes itself when the group is gone.
class EditChoiceDialog : public QDialog {
    Q_OBJECT

public:
    EditChoiceDialog(ManageChoiceController &controller, int choiceId, QWidget *parent = nullptr);

    int choiceId() const { return m_choiceId; }
    managemenu::ManageMenuTextField *nameField() const { return m_name; }
    managemenu::ManageMenuTextField *optionField() const { return m_option; }
    managemenu::ManageMenuButton *updateButton() const { return m_update; }
    managemenu::ManageMenuButton *addOptionButton() const { return m_addOption; }
    QTableView *optionList() const { return m_options; }
    // Refers to the model's own list, so the content changes with the next refresh; copy it to
    // keep it.
    const QList<ManageChoiceOptionModel> &shownOptions() const;
    QRect optionControlRect(int row, OptionControl control) const;

    // Reads the name field and does nothing when the group is gone or the update button is not
    // usable.
    void rename();
    void addOption();

private:
    void refresh();
    void pressed(int row, int control);
    static QCoro::Task<> addingOption(QPointer<EditChoiceDialog> dialog, QPointer<ManageChoiceController> controller,
                                      ManageChoiceModel group, QString name);

    // Must outlive the dialog: callbacks and actions use it without a check.
    ManageChoiceController &m_controller;
    int m_choiceId;
    QWidget *m_body = nullptr;
    managemenu::ManageMenuTextField *m_name = nullptr;
    managemenu::ManageMenuTextField *m_option = nullptr;
    managemenu::ManageMenuButton *m_update = nullptr;
    managemenu::ManageMenuButton *m_addOption = nullptr;
    ChoiceOptionTableModel *m_model = nullptr;
    QTableView *m_options = nullptr;
    QLabel *m_noOptions = nullptr;
    QTimer *m_spin = nullptr;
    // Set once when the group is found gone and never reset.
    bool m_closing = false;
};

}   // namespace managechoice
