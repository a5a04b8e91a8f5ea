/*
 * Shows the choice groups as a table on wide windows and as cards on narrow ones, from one model
 * and one view. Typing in the search box changes the controller's filter; the controller's changed
 * signal leads to refresh, which puts the filtered groups into the model. Presses come from the
 * row delegate to pressed, which passes them to a controller coroutine or opens a dialog. relayout
 * switches between the two forms, and the flag it sets is read by the delegate's callbacks as well
 * as by controlRect.
 */
#include "admin_module/manage_menu/choices/view/manage_choice_screen.h"

#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"
#include "admin_module/manage_menu/choices/view/choice_forms.h"
#include "admin_module/manage_menu/choices/view/edit_choice_dialog.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "admin_module/manage_menu/shared/manage_menu_list_parts.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"
#include "shared/table/painted_rows.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace managechoice {

namespace {

constexpr int kSearchWidth = 360;
constexpr int kPanelWidth = 340;

}   // namespace

ManageChoiceScreen::~ManageChoiceScreen() = default;

ManageChoiceScreen::ManageChoiceScreen(ManageChoiceController &controller, QWidget *parent)
    : MasterListScreen(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("ManageChoiceScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(15);

    const managemenu::SearchAndAdd top = managemenu::searchAndAddRow(
        l10n::tr("managemenu_search_choice"), l10n::tr("managemenu_add"), managemenu::plusIcon(), this);
    m_search = top.search;
    m_add = top.add;
    m_add->setObjectName(QStringLiteral("manageChoiceAdd"));
    connect(m_add, &QPushButton::clicked, this, &ManageChoiceScreen::addChoice);
    column->addLayout(top.row);

    m_spin = new QTimer(this);
    m_spin->setInterval(50);
    m_model = newChoiceTableModel(this);

    m_tableFrame = new QFrame(this);
    m_tableFrame->setObjectName(QStringLiteral("manageChoiceTable"));
    m_tableFrame->setProperty("role", "panel");
    auto *framed = new QVBoxLayout(m_tableFrame);
    framed->setContentsMargins(1, 1, 1, 1);
    framed->setSpacing(0);
    // One caption key for each entry of kChoiceColumnParts, in the same order. The loop below
    // takes its count from that array, so a new column needs a key here too, or the loop reads
    // past the end.
    const char *keys[] = {"managemenu_choice_name", "managemenu_stock_adjustment", "managemenu_status",
                          "managemenu_action"};
    QList<paintedrows::Caption> captions;
    for (int index = 0; index < int(kChoiceColumnParts.size()); ++index)
        captions.append({l10n::tr(keys[index]), kChoiceColumnParts[index],
                         index == ChoiceNameColumn ? Qt::AlignLeft : Qt::AlignHCenter});
    m_header = paintedrows::captionBand(captions, m_tableFrame);
    m_header->setObjectName(QStringLiteral("manageChoiceHeader"));
    framed->addWidget(m_header);
    m_view = paintedrows::listView(
        m_model, kChoiceColumnParts, [this] { return m_narrow; }, m_tableFrame);
    m_view->setObjectName(QStringLiteral("manageChoiceList"));
    ChoiceRowState state;
    // Read at call time, so relayout only has to change the flag and need not rebuild the
    // delegate.
    state.narrow = [this] { return m_narrow; };
    state.deleting = [this](int id) { return m_controller.isDeleting(id); };
    state.updatingStatus = [this](int id) { return m_controller.isUpdatingStatus(id); };
    state.updatingStock = [this](int id) { return m_controller.isUpdatingStock(id); };
    m_view->setItemDelegate(new ChoiceRowsDelegate(
        std::move(state), [this](int row, int control) { pressed(row, control); }, m_view));
    framed->addWidget(m_view, 1);
    connect(m_spin, &QTimer::timeout, m_view->viewport(), qOverload<>(&QWidget::update));

    m_empty = managemenu::emptyListLabel(l10n::tr("managemenu_no_choices_found"), 14, false, this);
    m_empty->setObjectName(QStringLiteral("manageChoiceEmpty"));

    // The list (or its empty text) with the creation panel at its right.
    auto *body = new QWidget(this);
    QHBoxLayout *row = managemenu::listRow(body, m_empty, m_tableFrame, m_listPages);
    m_panel = new AddChoicePanel(m_controller, body);
    m_panel->setFixedWidth(kPanelWidth);
    row->addWidget(m_panel, 0, Qt::AlignTop);
    addPages(body, column);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_controller.filterChoices(text); });
    connect(&m_controller, &ManageChoiceController::changed, this, &ManageChoiceScreen::refresh);
    refresh();
    relayout();
}

const QList<ManageChoiceModel> &ManageChoiceScreen::shownChoices() const
{
    return m_model->records();
}

QRect ManageChoiceScreen::controlRect(int row, ChoiceControl control) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    // In card form the controls are looked up in the name column whatever the control. In table
    // form the column depends on it: the stock control is in the stock column, while edit and
    // delete both fall to the default, the action column.
    int column = ChoiceNameColumn;
    if (!m_narrow) {
        switch (control) {
        case ChoiceStockControl:
            column = ChoiceStockColumn;
            break;
        case ChoiceStatusControl:
            column = ChoiceStatusColumn;
            break;
        default:
            column = ChoiceActionColumn;
            break;
        }
    }
    return choiceControlsIn(m_view->visualRect(m_model->index(row, column)), column, m_narrow)[control];
}

void ManageChoiceScreen::refresh()
{
    const QList<ManageChoiceModel> &groups = m_controller.filteredChoices();
    m_model->replaceRecords(groups);
    // Emptiness is that of the filtered list, so a search without a match counts as empty even
    // when groups are loaded.
    showPages(m_controller.listLoad(), groups.isEmpty());
    // The busy rows' spinners turn while their requests run.
    const bool busy = std::any_of(groups.cbegin(), groups.cend(), [this](const ManageChoiceModel &group) {
        // Looks at the filtered groups alone: a busy group hidden by the search does not keep the
        // timer running.
        return m_controller.isDeleting(group.choiceId) || m_controller.isUpdatingStatus(group.choiceId)
               || m_controller.isUpdatingStock(group.choiceId);
    });
    if (busy != m_spin->isActive())
        busy ? m_spin->start() : m_spin->stop();
    m_view->viewport()->update();
}

void ManageChoiceScreen::pressed(int row, int control)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because the call may change the controller's list, and refresh then replaces the
    // records in the model.
    const ManageChoiceModel group = m_model->record(row);
    switch (control) {
    case ChoiceStockControl:
        // A tap while the group's request runs sends nothing: the holder
        // keeps the running ids.
        QCoro::connect(m_controller.toggleChoiceStock(group), this, [] {});
        break;
    case ChoiceStatusControl:
        QCoro::connect(m_controller.toggleChoiceStatus(group), this, [] {});
        break;
    case ChoiceEditControl:
        editChoice(group);
        break;
    case ChoiceDeleteControl:
        QCoro::connect(confirmDelete(this, group), this, [] {});
        break;
    default:
        break;
    }
}

// Takes a guarded pointer and a copy of the group, since the screen can be destroyed and the list
// replaced while the question is open. Deletion starts only on a yes with the screen still
// visible.
QCoro::Task<> ManageChoiceScreen::confirmDelete(QPointer<ManageChoiceScreen> screen, ManageChoiceModel group)
{
    auto asking = managemenu::confirmDeleteOf(screen.data(), managemenu::deleteTitle("managemenu_choice"),
                                              group.choiceName, l10n::tr("managemenu_delete"));
    const bool confirmed = co_await std::move(asking);
    // Left meanwhile: nothing is sent.
    if (!confirmed || !screen || !screen->isVisible())
        co_return;
    // No suspension lies between the check above and this use, so the pointer still holds. After
    // the second wait the screen is not touched, so it may go while the deletion runs.
    auto deleting = screen->m_controller.deleteChoice(std::move(group));
    co_await std::move(deleting);
}

void ManageChoiceScreen::addChoice()
{
    auto *dialog = new AddChoiceDialog(m_controller, window());
    dialog->adjustSize();
    dialogparts::presentDismissible(dialog, this);
}

void ManageChoiceScreen::editChoice(const ManageChoiceModel &group)
{
    // Only the id is passed on, so the dialog follows later changes of the group instead of
    // showing this copy.
    auto *dialog = new EditChoiceDialog(m_controller, group.choiceId, window());
    dialogparts::presentDismissible(dialog, this);
}

void ManageChoiceScreen::open()
{
    // The search is empty by now: a fresh list.
    m_controller.resetViewState();
    load();
}

void ManageChoiceScreen::load()
{
    QCoro::connect(m_controller.getChoices(), this, [] {});
}

void ManageChoiceScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    m_add->setVisible(narrow);
    // From wide to narrow, the search box goes from fixed at 360 to no upper limit, and the
    // minimum set further down drops to 0. Without that second step the earlier fixed width would
    // keep it at least 360 wide.
    if (narrow)
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
    else
        m_search->setFixedWidth(kSearchWidth);
    m_search->setMinimumWidth(narrow ? 0 : kSearchWidth);
    // The panel and the add button take turns: exactly one of these two ways to create a group is
    // offered.
    m_panel->setVisible(!narrow);
    m_header->setVisible(!narrow);
    m_header->setFixedHeight(50);
    m_tableFrame->setProperty("role", narrow ? QVariant() : QVariant(QStringLiteral("panel")));
    // Set before showNarrow, so callbacks run while the view is rearranged already see the new
    // form.
    m_narrow = narrow;
    paintedrows::showNarrow(m_view, kChoiceColumnParts, narrow, kChoiceCardHeight, kChoiceRowHeight);
}

}   // namespace managechoice
