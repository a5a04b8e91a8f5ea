#pragma once

#include "admin_module/manage_menu/customization/assignment_screen.h"
#include "admin_module/manage_menu/customization/assignment_table.h"
#include "admin_module/manage_menu/choices/model/manage_choice_model.h"
#include "admin_module/manage_menu/items/model/item_option_models.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace managemenu {
class ManageMenuButton;
}
namespace managechoice {
class ManageChoiceController;
}

namespace manageitem {

class AssignChoiceController;
class VariantSelectionCheckbox;

// One choice group in the assignment table: its check box, name and option
// chips, and while it is chosen its mandatory and multiple marks with the
// maximum picker.
class ChoiceSelectionRow : public QWidget {
    Q_OBJECT

public:
    ChoiceSelectionRow(AssignChoiceController &controller, const managechoice::ManageChoiceModel &group, bool phone,
                       QWidget *parent = nullptr);

    int groupId() const { return m_id; }
    void refresh(const managechoice::ManageChoiceModel &group);
    void setLast(bool last);

    VariantSelectionCheckbox *checkbox() const { return m_check; }
    VariantSelectionCheckbox *mandatoryBox() const { return m_mandatory; }
    VariantSelectionCheckbox *multipleBox() const { return m_multiple; }
    QComboBox *maxPicker() const { return m_max; }
    QWidget *settings() const { return m_settings; }

private:
    void fillChips(const managechoice::ManageChoiceModel &group);

    AssignChoiceController &m_controller;
    int m_id;
    QList<managechoice::ManageChoiceOptionModel> m_shownOptions;
    VariantSelectionCheckbox *m_check;
    QLabel *m_name;
    QWidget *m_chips;
    QWidget *m_settings;
    VariantSelectionCheckbox *m_mandatory;
    VariantSelectionCheckbox *m_multiple;
    QComboBox *m_max;
    QWidget *m_rule;
};

// Where an item's choice groups are picked from the outlet's groups, each
// with its rules. It owns its state holder and starts the load; `done` is
// called once, with the chosen list after Save or none otherwise.
class AssignChoiceScreen : public AssignmentScreen {
    Q_OBJECT

public:
    using Done = std::function<void(std::optional<QList<AssignedChoiceModel>>)>;

    // `masters` serves the new-choice dialog; without it the button is hidden.
    AssignChoiceScreen(std::unique_ptr<AssignChoiceController> controller, QString itemName,
                       managechoice::ManageChoiceController *masters, Done done, QWidget *parent = nullptr);
    ~AssignChoiceScreen() override;

    AssignChoiceController &controller() const { return *m_controller; }
    ChoiceSelectionRow *rowOf(int id) const { return m_rows.value(id); }
    QLabel *countLabel() const { return m_table.count; }
    QStackedWidget *tableStates() const { return m_table.pages; }
    managemenu::ManageMenuButton *newChoiceButton() const { return m_newChoice; }

protected:
    QWidget *buildSections(bool phone) override;
    QWidget *buildActions(bool phone) override;

private:
    using Result = std::shared_ptr<std::optional<QList<AssignedChoiceModel>>>;
    AssignChoiceScreen(std::unique_ptr<AssignChoiceController> controller, QString itemName,
                       managechoice::ManageChoiceController *masters, Done done, Result result, QWidget *parent);

    void refresh();
    QCoro::Task<> save() override;
    QCoro::Task<> newChoice();

    std::unique_ptr<AssignChoiceController> m_controller;
    QString m_itemName;
    managechoice::ManageChoiceController *m_masters;
    Result m_result;
    bool m_narrow = false;
    assignment::SelectionTable m_table;
    QHash<int, ChoiceSelectionRow *> m_rows;
    managemenu::ManageMenuButton *m_newChoice = nullptr;
};

}   // namespace manageitem
