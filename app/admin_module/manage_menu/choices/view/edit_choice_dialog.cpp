/*
 * Builds the editor of one choice group and keeps it in step with the controller. The dialog
 * stores the group's id, not the group: refresh, rename, addOption and pressed each look the group
 * up again, so they work on its present state. Input is checked here, then handed to a controller
 * coroutine; rows and busy marks are read back from the controller in refresh, which runs on its
 * changed signal. When the lookup finds no group, the actions return early and refresh closes the
 * dialog.
 */
#include "admin_module/manage_menu/choices/view/edit_choice_dialog.h"

#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"
#include "admin_module/manage_menu/choices/view/choice_forms.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "admin_module/manage_menu/shared/manage_menu_text_field.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/table/painted_rows.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace managechoice {

EditChoiceDialog::EditChoiceDialog(ManageChoiceController &controller, int choiceId, QWidget *parent)
    : QDialog(parent), m_controller(controller), m_choiceId(choiceId)
{
    setObjectName(QStringLiteral("editChoiceDialog"));
    setWindowTitle(l10n::tr("managemenu_edit_choices"));
    setMaximumWidth(480);
    // Without a primary screen no height limit is set and the dialog opens 640 high. With 700
    // usable pixels the limit is int(700 * 0.8) = 560, and the final resize takes the smaller of
    // the two, 560.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setMaximumHeight(int(screen->availableGeometry().height() * 0.8));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The title on the middle, the close control at the right.
    auto *header = new QWidget(this);
    header->setFixedHeight(55);
    auto *top = new QHBoxLayout(header);
    top->setContentsMargins(16, 0, 12, 0);
    top->addSpacing(28);
    auto *title = new QLabel(l10n::tr("managemenu_edit_choices"), header);
    title->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(18).applyTo(title);
    top->addWidget(title, 1);
    QToolButton *close = dialogparts::circleCloseButton(header);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    top->addWidget(close);
    column->addWidget(header);
    column->addWidget(dialogparts::divider(this));

    // Has no parent until setWidget hands it to the scroll area, which then owns it together with
    // the controls inside.
    m_body = new QWidget;
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(0);
    m_name = new managemenu::ManageMenuTextField(l10n::tr("managemenu_choice_name"), m_body);
    m_name->setObjectName(QStringLiteral("editChoiceName"));
    // Filled in once. refresh leaves this field alone, so a change signal arriving while the user
    // types does not overwrite the text.
    if (const std::optional<ManageChoiceModel> group = m_controller.findChoiceById(choiceId))
        m_name->setText(group->choiceName);
    body->addWidget(m_name);
    body->addSpacing(10);
    managemenu::ManageMenuButton::Look filled;
    m_update = new managemenu::ManageMenuButton(l10n::tr("managemenu_update"), {}, filled, m_body);
    m_update->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_update->setObjectName(QStringLiteral("editChoiceUpdate"));
    body->addWidget(m_update);
    body->addSpacing(18);
    body->addWidget(dialogparts::divider(m_body));
    body->addSpacing(14);
    auto *section = new QLabel(l10n::tr("managemenu_option_name"), m_body);
    section->setProperty("role", "itemFieldLabelStrong");
    body->addWidget(section);
    body->addSpacing(10);
    m_option = new managemenu::ManageMenuTextField(l10n::tr("managemenu_option_name"), m_body);
    m_option->setObjectName(QStringLiteral("editChoiceOption"));
    body->addWidget(m_option);
    body->addSpacing(10);
    managemenu::ManageMenuButton::Look outlined;
    outlined.outlined = true;
    outlined.height = 42;
    m_addOption =
        new managemenu::ManageMenuButton(l10n::tr("managemenu_add_more"), managemenu::plusIcon(), outlined, m_body);
    m_addOption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_addOption->setObjectName(QStringLiteral("editChoiceAddOption"));
    body->addWidget(m_addOption);
    body->addSpacing(16);

    m_model = newChoiceOptionTableModel(this);
    m_options = new QTableView(m_body);
    m_options->setObjectName(QStringLiteral("editChoiceOptions"));
    m_options->setModel(m_model);
    paintedrows::setUpView(m_options);
    m_options->verticalHeader()->setDefaultSectionSize(kOptionRowHeight);
    m_options->horizontalHeader()->setStretchLastSection(true);
    m_options->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    OptionRowState state;
    state.updating = [this](int id) { return m_controller.isUpdatingOption(id); };
    state.deleting = [this](int id) { return m_controller.isDeletingOption(id); };
    // A view does not own its delegate, so m_options is given as parent too. The delegate, with
    // its callbacks into this dialog, then goes when the view goes.
    m_options->setItemDelegate(new OptionRowsDelegate(
        std::move(state), [this](int row, int control) { pressed(row, control); }, m_options));
    body->addWidget(m_options);
    m_noOptions = new QLabel(l10n::tr("managemenu_no_options_added_yet"), m_body);
    m_noOptions->setObjectName(QStringLiteral("editChoiceNoOptions"));
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(m_noOptions);
    body->addWidget(m_noOptions);
    body->addStretch(1);

    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(m_body);
    column->addWidget(area, 1);

    m_spin = new QTimer(this);
    m_spin->setInterval(50);
    // Repaints 20 times a second while running, which moves the spinners; refresh starts and stops
    // it.
    connect(m_spin, &QTimer::timeout, m_options->viewport(), qOverload<>(&QWidget::update));
    connect(m_name, &managemenu::ManageMenuTextField::edited, this, [this] { m_name->setError(std::nullopt); });
    connect(m_name, &managemenu::ManageMenuTextField::submitted, this, &EditChoiceDialog::rename);
    connect(m_update, &QPushButton::clicked, this, &EditChoiceDialog::rename);
    connect(m_option, &managemenu::ManageMenuTextField::edited, this, [this] { m_option->setError(std::nullopt); });
    connect(m_option, &managemenu::ManageMenuTextField::submitted, this, &EditChoiceDialog::addOption);
    connect(m_addOption, &QPushButton::clicked, this, &EditChoiceDialog::addOption);
    connect(&m_controller, &ManageChoiceController::changed, this, &EditChoiceDialog::refresh);
    // Has to come after the widgets and the timer exist, since refresh uses them without null
    // checks.
    refresh();
    resize(480, qMin(maximumHeight(), 640));
}

const QList<ManageChoiceOptionModel> &EditChoiceDialog::shownOptions() const
{
    return m_model->records();
}

// Starts from visualRect, so the place is in the coordinates of the list's viewport. A row the
// model does not have gives an empty rectangle; the control itself is not range-checked.
QRect EditChoiceDialog::optionControlRect(int row, OptionControl control) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return optionControlsIn(m_options->visualRect(m_model->index(row, 0)))[control];
}

void EditChoiceDialog::refresh()
{
    const std::optional<ManageChoiceModel> group = m_controller.findChoiceById(m_choiceId);
    if (!group) {
        // Gone from the list: nothing to edit, the dialog goes too.
        m_body->hide();
        // Further change signals may come before the queued close runs; the flag keeps them from
        // queuing it again.
        if (!m_closing) {
            m_closing = true;
            // Waits for the event loop, because refresh may be running inside the controller's
            // signal, or inside the constructor before the dialog is shown. A dialog that is not
            // visible by then is left alone.
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    reject();
            });
        }
        return;
    }
    m_update->setBusy(m_controller.isSaving());
    m_addOption->setBusy(m_controller.isAddingOption());
    m_model->replaceRecords(group->options);
    const bool none = group->options.isEmpty();
    m_options->setVisible(!none);
    m_noOptions->setVisible(none);
    // Three options give three row heights plus 2 pixels. The rows fit without scrolling inside
    // the table, whose own scroll bar is off; the surrounding area scrolls instead.
    m_options->setFixedHeight(int(group->options.size()) * kOptionRowHeight + 2);
    const bool busy = std::any_of(group->options.cbegin(), group->options.cend(), [this](const auto &option) {
        return m_controller.isUpdatingOption(option.optionId) || m_controller.isDeletingOption(option.optionId);
    });
    // Acts on a change of state only: starting a running timer restarts its interval, so frequent
    // signals could keep delaying the next repaint.
    if (busy != m_spin->isActive())
        busy ? m_spin->start() : m_spin->stop();
    // Busy marks live in the controller, not in the model, so the rows are repainted even if the
    // records are equal. This also wipes the last spinner once the timer has stopped.
    m_options->viewport()->update();
}

void EditChoiceDialog::pressed(int row, int control)
{
    const std::optional<ManageChoiceModel> group = m_controller.findChoiceById(m_choiceId);
    if (!group || row < 0 || row >= m_model->rowCount())
        return;
    const ManageChoiceOptionModel option = m_model->record(row);
    // A tap while the option's request runs sends nothing: the holder keeps
    // the running ids.
    if (control == OptionStockControl)
        QCoro::connect(m_controller.toggleOptionStock(*group, option), this, [] {});
    else if (control == OptionDeleteControl)
        QCoro::connect(m_controller.deleteOption(*group, option), this, [](bool) {});
}

void EditChoiceDialog::rename()
{
    const std::optional<ManageChoiceModel> group = m_controller.findChoiceById(m_choiceId);
    // Submitting the field arrives here without going through the button, so the button's state
    // has to be asked explicitly.
    if (!group || !m_update->isUsable())
        return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_name->setError(l10n::tr("managemenu_enter_valid_choice_name"));
        return;
    }
    if (m_controller.isDuplicateChoiceName(name, group->choiceId)) {
        m_name->setError(l10n::tr("managemenu_choice_name_already_exists"));
        return;
    }
    m_name->setError(std::nullopt);
    // The dialog stays open whatever the answer.
    QCoro::connect(m_controller.updateChoiceName(*group, name), this, [](bool) {});
}

void EditChoiceDialog::addOption()
{
    const std::optional<ManageChoiceModel> group = m_controller.findChoiceById(m_choiceId);
    if (!group || !m_addOption->isUsable())
        return;
    const QString name = m_option->text().trimmed();
    if (name.isEmpty()) {
        m_option->setError(l10n::tr("managemenu_enter_valid_choice_option"));
        return;
    }
    // Compares trimmed, lower-cased names within this group alone: typing " Large " gives "large",
    // which clashes with an existing "LARGE". The same option name in another group does not
    // matter.
    const QString lowered = name.toLower();
    if (std::any_of(group->options.cbegin(), group->options.cend(), [&](const ManageChoiceOptionModel &option) {
            return option.optionName.trimmed().toLower() == lowered;
        })) {
        m_option->setError(l10n::tr("managemenu_option_name_already_exists"));
        return;
    }
    m_option->setError(std::nullopt);
    QCoro::connect(addingOption(this, &m_controller, *group, name), this, [] {});
}

// Static and fed by value because it can outlive the call that started it: the group and name are
// its own copies, and the two guarded pointers turn null if the dialog or controller is destroyed
// while the request runs. Closing the dialog therefore does not stop a request already under way.
QCoro::Task<> EditChoiceDialog::addingOption(QPointer<EditChoiceDialog> dialog,
                                             QPointer<ManageChoiceController> controller, ManageChoiceModel group,
                                             QString name)
{
    if (!controller)
        co_return;
    auto sending = controller->addOption(std::move(group), std::move(name));
    const bool added = co_await std::move(sending);
    // The text is cleared only after a successful add, so a failed one leaves it in place for
    // another try. A destroyed or closed dialog is not touched.
    if (!added || !dialog || !dialog->isVisible())
        co_return;
    dialog->m_option->setText(QString());
    dialog->m_option->lineEdit()->setFocus();
}

}   // namespace managechoice
