/*
 * Shows the choice groups an item can take as a table of rows, each with a selection box, option
 * chips and rules. A row keeps no selection state of its own: a tap goes to the shared
 * AssignChoiceController, whose changed signal runs the screen's refresh, and the rows are painted
 * from what the controller then reports. The screen owns that controller, so it has to outlive the
 * rows, which hold it by reference. The result of a save sits in a shared optional that is created
 * before the base class is built, because the base receives the hand-back made from it.
 */
#include "admin_module/manage_menu/customization/choices/assign_choice_screen.h"

#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"
#include "admin_module/manage_menu/choices/view/choice_forms.h"
#include "admin_module/manage_menu/customization/assignment_parts.h"
#include "admin_module/manage_menu/customization/choices/assign_choice_controller.h"
#include "admin_module/manage_menu/customization/variants/assign_variant_screen.h"
#include "admin_module/manage_menu/shared/manage_menu_action_bar.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace manageitem {

namespace {

// Used for both the header label and the rules column of a wide row; the two must stay equal or
// the heading no longer sits above its boxes.
constexpr int kRulesWidth = 330;

// A label that flips its box when tapped, like the box itself.
class TapLabel final : public QLabel {
public:
    TapLabel(const QString &text, VariantSelectionCheckbox *box, QWidget *parent) : QLabel(text, parent), m_box(box)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The release counts only for the left button and inside the label, so pressing, sliding off
    // and letting go does nothing. Calling click() makes the box emit clicked, so a tap on the
    // text runs the same connection as a tap on the box.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_box->click();
    }

private:
    VariantSelectionCheckbox *m_box;
};

// Returns the pair for the layout and hands the box back through the reference. The box has to be
// created before the label, which stores the pointer it is given.
QWidget *labelledBox(VariantSelectionCheckbox *&box, const QString &label, QWidget *parent)
{
    auto *pair = new QWidget(parent);
    auto *line = new QHBoxLayout(pair);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    box = new VariantSelectionCheckbox(pair);
    line->addWidget(box);
    line->addWidget(new TapLabel(label, box, pair));
    return pair;
}

}   // namespace

// Only the id is kept from the group. Names and options can change with a reload, so refresh is
// handed the current group each time, and the constructor ends with such a call to fill the row
// for the first time.
ChoiceSelectionRow::ChoiceSelectionRow(AssignChoiceController &controller, const managechoice::ManageChoiceModel &group,
                                       bool phone, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_id(group.choiceId)
{
    setObjectName(QStringLiteral("choiceRow%1").arg(m_id));
    m_check = new VariantSelectionCheckbox(this);
    connect(m_check, &QAbstractButton::clicked, this, [this] { m_controller.toggleSelection(m_id); });
    m_name = new ElidedLabel(group.choiceName, this);
    // Ignored lets the layout shrink a long name instead of widening the row to fit it; the
    // minimum of 60 keeps part of it visible.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setMinimumWidth(60);
    m_chips = new QWidget(this);
    new WrapLayout(6, 6, m_chips);
    m_chips->layout()->setContentsMargins(0, 0, 0, 0);

    m_settings = new QWidget(this);
    auto *settings = new WrapLayout(16, 8, m_settings);
    settings->setContentsMargins(0, 0, 0, 0);
    settings->addWidget(labelledBox(m_mandatory, l10n::tr("managemenu_mandatory"), m_settings));
    settings->addWidget(labelledBox(m_multiple, l10n::tr("managemenu_multiple"), m_settings));
    m_mandatory->setObjectName(QStringLiteral("choiceMandatory"));
    m_multiple->setObjectName(QStringLiteral("choiceMultiple"));
    m_max = new QComboBox(m_settings);
    m_max->setObjectName(QStringLiteral("choiceMaxSelection"));
    settings->addWidget(m_max);
    connect(m_mandatory, &QAbstractButton::clicked, this, [this] { m_controller.toggleMandatory(m_id); });
    connect(m_multiple, &QAbstractButton::clicked, this, [this] { m_controller.toggleMultiple(m_id); });
    // activated fires for a pick by the user and not for the setCurrentIndex call in refresh, so
    // repainting does not write back to the controller. Entries start at "up to 1", so index 0
    // means 1 and index 2 means 3.
    connect(m_max, &QComboBox::activated, this, [this](int index) { m_controller.setMaxSelection(m_id, index + 1); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *body = new QWidget(this);
    outer->addWidget(body);
    m_rule = new QFrame(this);
    m_rule->setProperty("role", "rule");
    m_rule->setFixedHeight(1);
    outer->addWidget(m_rule);

    auto *line = new QHBoxLayout(body);
    line->setContentsMargins(16, 10, 16, 10);
    line->setSpacing(12);
    line->addWidget(m_check, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    texts->addWidget(m_name);
    texts->addWidget(m_chips);
    line->addLayout(texts, 1);
    // On a phone the rules go under the chips in the same column; otherwise they get a fixed
    // column to the right.
    if (phone) {
        texts->addWidget(m_settings);
    } else {
        // The column stays while the group is unchosen, so the rows line up.
        auto *column = new QWidget(body);
        column->setFixedWidth(kRulesWidth);
        auto *holder = new QVBoxLayout(column);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(m_settings);
        holder->addStretch(1);
        line->addWidget(column);
    }
    refresh(group);
}

void ChoiceSelectionRow::fillChips(const managechoice::ManageChoiceModel &group)
{
    // Rebuilding is skipped when the options are unchanged. The second test matters on the first
    // call: m_shownOptions starts empty, so a group without options would compare equal and never
    // get its "no options" label.
    if (m_shownOptions == group.options && !m_chips->findChildren<QLabel *>().isEmpty())
        return;
    m_shownOptions = group.options;
    // The old labels are deleted at once, not with deleteLater, so they are gone from the layout
    // before the new ones are added.
    qDeleteAll(m_chips->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    if (group.options.isEmpty()) {
        auto *none = new QLabel(l10n::tr("managemenu_no_options_yet"), m_chips);
        none->setObjectName(QStringLiteral("choiceNoOptions"));
        assignment::paintText(none, theme::kFailureRed);
        m_chips->layout()->addWidget(none);
        return;
    }
    for (const auto &option : group.options) {
        auto *chip = new QLabel(option.optionName, m_chips);
        chip->setProperty("role", "tablePill");
        m_chips->layout()->addWidget(chip);
    }
}

// Brings the whole row in line with the controller and the given group. It runs on each change, so
// the costly parts, the chips and the picker entries, are rebuilt only when their content differs.
void ChoiceSelectionRow::refresh(const managechoice::ManageChoiceModel &group)
{
    const bool selected = m_controller.isSelected(m_id);
    m_check->setOn(selected);
    if (m_name->text() != group.choiceName)
        m_name->setText(group.choiceName);
    assignment::paintText(m_name, selected ? theme::kBlack : theme::kGrey500);
    fillChips(group);
    m_settings->setVisible(selected);
    m_mandatory->setOn(m_controller.isMandatory(m_id));
    const bool multiple = m_controller.isMultiple(m_id);
    m_multiple->setOn(multiple);
    m_max->setVisible(multiple);
    // The picker offers one entry per option: three options give "up to 1" through "up to 3". A
    // group without options still gets one entry, which also keeps the upper bound of the clamp
    // below from falling under its lower bound.
    const int entries = std::max(1, int(group.options.size()));
    // The entry texts depend on nothing but their number, so an equal count means the list can
    // stay.
    if (m_max->count() != entries) {
        m_max->clear();
        for (int count = 1; count <= entries; ++count)
            m_max->addItem(
                l10n::tr("managemenu_up_to__count").replace(QLatin1String("{var1}"), QString::number(count)));
    }
    // A stored maximum outside the entries is shown as the nearest one: 5 with three options
    // selects index 2. Only the display is clamped; the controller's value is left as it is.
    m_max->setCurrentIndex(std::clamp(m_controller.maxSelectionFor(m_id), 1, entries) - 1);
}

void ChoiceSelectionRow::setLast(bool last)
{
    m_rule->setVisible(!last);
}

// Creates the shared result here because the base class needs it before any member of this class
// exists. Delegating gives the private constructor one pointer to use for both the base and
// m_result.
AssignChoiceScreen::AssignChoiceScreen(std::unique_ptr<AssignChoiceController> controller, QString itemName,
                                       managechoice::ManageChoiceController *masters, Done done, QWidget *parent)
    : AssignChoiceScreen(std::move(controller), std::move(itemName), masters, std::move(done),
                         std::make_shared<std::optional<QList<AssignedChoiceModel>>>(), parent)
{
}

// The base is initialised before the members, so the title can still read saveOnAssign from the
// controller parameter; it is moved into m_controller only afterwards. Likewise handBack gets the
// result before it is moved into m_result.
AssignChoiceScreen::AssignChoiceScreen(std::unique_ptr<AssignChoiceController> controller, QString itemName,
                                       managechoice::ManageChoiceController *masters, Done done, Result result,
                                       QWidget *parent)
    : AssignmentScreen(l10n::tr(controller->saveOnAssign() ? "managemenu_add_choice" : "managemenu_manage_choice"),
                       assignment::handBack(result, std::move(done)), parent),
      m_controller(std::move(controller)), m_itemName(std::move(itemName)), m_masters(masters),
      m_result(std::move(result))
{
    setObjectName(QStringLiteral("assignChoiceScreen"));
    // Connected before the load starts, so that no change announced by the load is missed.
    connect(m_controller.get(), &AssignChoiceController::changed, this, &AssignChoiceScreen::refresh);
    rebuild();
    // The task is not awaited, as a constructor cannot do so. The load carries on by itself and
    // its outcome arrives through the changed signal.
    auto loading = m_controller->loadChoices();
    Q_UNUSED(loading);
}

AssignChoiceScreen::~AssignChoiceScreen()
{
    // m_controller is the first member declared and so is destroyed after m_rows and m_table.
    // Without the disconnect, a signal sent that late would run refresh on members that no longer
    // exist.
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

QWidget *AssignChoiceScreen::buildSections(bool phone)
{
    m_narrow = phone;
    // The remembered rows belong to the previous layout. They are forgotten before the new table
    // is filled, and m_narrow is set first because the rows created by refresh read it.
    m_rows.clear();
    auto *sections = new QWidget;
    QVBoxLayout *column = assignment::sectionsColumn(sections, m_itemName, QStringLiteral("assignChoiceItemName"));
    m_table =
        assignment::addSelectionTable(column,
                                      {QStringLiteral("choiceTableStates"), QStringLiteral("choiceSelectionTable"),
                                       l10n::tr("managemenu_choice_name"), QStringLiteral("choiceSelectedCount")},
                                      {QStringLiteral("\u2611"), true, "managemenu_no_choices_yet",
                                       QStringLiteral("choiceEmptyTitle"), "managemenu_create_one_with_new_choice"});
    // A phone row has no separate rules column, so the heading is left out there.
    if (!phone) {
        auto *rules = new QLabel(l10n::tr("managemenu_selection_rules"), m_table.header->parentWidget());
        rules->setProperty("role", "itemFieldLabel");
        rules->setFixedWidth(kRulesWidth);
        m_table.header->addWidget(rules);
    }
    refresh();
    return sections;
}

QWidget *AssignChoiceScreen::buildActions(bool phone)
{
    QWidget *bar =
        actionBar(phone,
                  {l10n::tr("managemenu_new_choice"), assignment::newMasterIcon(), QStringLiteral("newChoice"),
                   QStringLiteral("assignChoiceCancel"), QStringLiteral("assignChoiceSave")},
                  &m_newChoice);
    m_newChoice->setVisible(m_masters != nullptr);
    connect(m_newChoice, &QPushButton::clicked, this, [this] {
        auto creating = newChoice();
        Q_UNUSED(creating);
    });
    // A bar built while a save is running must show that state too, and refresh passes it on
    // through showSaving.
    refresh();
    return bar;
}

void AssignChoiceScreen::refresh()
{
    showSaving(m_controller->isSaving());
    // The table does not exist until buildSections has filled m_table; up to then only the saving
    // state can be shown.
    if (!m_table.pages)
        return;
    assignment::refreshTable(
        m_table, m_rows, m_controller->groups(), m_controller->isLoading(), m_controller->selectedCount(),
        [](const managechoice::ManageChoiceModel &group) { return group.choiceId; },
        [this](const managechoice::ManageChoiceModel &group) {
            return new ChoiceSelectionRow(*m_controller, group, m_narrow, m_table.rows->parentWidget());
        });
}

QCoro::Task<> AssignChoiceScreen::save()
{
    // m_result is the same object the base's hand-back was built with, so a list stored there is
    // within reach of the callback when the screen finishes. On a false answer the screen stays
    // open.
    auto saving = assignment::saveInto(this, *m_controller, m_result);
    if (co_await std::move(saving))
        finish(true);
}

QCoro::Task<> AssignChoiceScreen::newChoice()
{
    if (!m_masters)
        co_return;
    auto *dialog = new managechoice::AddChoiceDialog(*m_masters, window());
    dialog->adjustSize();
    // Both the screen and the dialog can be destroyed while the dialog is awaited, so each is
    // watched by a guarded pointer and checked before it is used again.
    QPointer<QWidget> host(this);
    QPointer<QDialog> alive(dialog);
    QPointer<AssignChoiceScreen> self(this);
    auto waiting = awaitDialog(dialog, [dialog, host] { dialogparts::presentDismissible(dialog, host.data()); });
    const int answer = co_await std::move(waiting);
    // Done before the check on the screen, so the dialog is also disposed of when the screen is
    // gone or the user cancelled.
    if (alive)
        alive->deleteLater();
    if (!self || answer != QDialog::Accepted)
        co_return;
    // Reached only after an accepted dialog with the screen still alive, which makes it valid to
    // use m_controller.
    auto reloading = m_controller->reloadAndSelectNew();
    co_await std::move(reloading);
}

}   // namespace manageitem
