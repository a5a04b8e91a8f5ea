/*
 * Lets a user add, rename and delete floors through a list that redraws itself from the editor
 * state, a yes/no question and a modal that frames them. Buttons write to the MainPageProvider,
 * whose changed and floorsChanged signals lead back to rebuild(), so the list keeps no copy of
 * names or rename text. Deletion is a coroutine: the question, the server call, then the removal
 * from the editor once the reply confirms it. While that runs, the list remembers the floor's id
 * to block the buttons of its row.
 */
#include "ManageTable/service_management/view/forms/edit_floor_dialog.h"

#include "ManageTable/data/repositories/api_repository.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/forms/editor_controls.h"
#include "ManageTable/service_management/view/forms/forms_style.h"
#include "ManageTable/service_management/view/forms/limited_text_field.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/controls/busy_button.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroSignal>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace managetable {

namespace {

// Matched against the floor's name, not its id, to decide whether a row gets buttons, so it must
// stay the untranslated text.
const QString kDefaultFloor = QStringLiteral("Default Layout");

// Enter in a field must not press a dialog's default button.
void noDefault(QPushButton *button)
{
    // A QPushButton inside a QDialog is auto-default from the start; clearing just the default
    // flag would still let the dialog pick it on Enter.
    button->setAutoDefault(false);
    button->setDefault(false);
}

// Heading strip over the list. The first text takes the spare width with stretch 3, later ones
// have stretch 0 and keep their own width, so a second text ends up at the right edge.
QWidget *band(const QList<QString> &texts, int pointSize, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setAttribute(Qt::WA_StyledBackground);
    header->setObjectName(QStringLiteral("floorBand"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 12, 16, 12);
    for (qsizetype i = 0; i < texts.size(); ++i)
        row->addWidget(formsstyle::titleLabel(texts.at(i), pointSize, header), i == 0 ? 3 : 0);
    return header;
}

}   // namespace

// ---- the floor list ----

EditFloorDialog::EditFloorDialog(MainPageProvider &editor, ApiRepository &api, bool phone, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_api(api), m_phone(phone)
{
    setObjectName(QStringLiteral("editFloorDialog"));
    // The built-in question. deleteFloor() reads this member at each call, so a replacement set
    // later takes effect on the next deletion.
    confirmDelete = [](QWidget *context) { return FloorDeleteDialog::ask(context); };
    // This outer layout stays for the widget's whole life; rebuild() swaps the content inside it.
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    connect(&editor, &MainPageProvider::changed, this, &EditFloorDialog::rebuild);
    connect(&editor, &MainPageProvider::floorsChanged, this, &EditFloorDialog::rebuild);
    // The signals report only later changes, so the first content is built by hand.
    rebuild();
}

// Replaces the whole content widget with a new one made from the editor state, so no row has to be
// updated in place. Whatever must outlast a rebuild, such as the rename text or the id under
// deletion, therefore lives in the editor or in a member and not in a row's widgets.
void EditFloorDialog::rebuild()
{
    // m_content is null on the first run. Later runs can be set off by a click on a button inside
    // the old content, which is then still handling that click.
    formsstyle::retire(m_content);
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_phone ? 10 : 0);
    const std::optional<QString> editing = m_editor.editingFloorId();
    if (m_phone) {
        column->addWidget(band({l10n::tr("manage_table_added_floors")}, 12, m_content));
        column->addSpacing(8);
    } else {
        column->addWidget(
            band({l10n::tr("manage_table_added_floors"),
                  l10n::tr("manage_table_edit") + QStringLiteral(" / ") + l10n::tr("manage_table_delete")},
                 11, m_content));
    }
    for (const shop::OfflineFloorModel &floor : m_editor.floors()) {
        // The model holds the id as a number, while the editor's rename mode and the server call
        // take a string.
        const QString id = QString::number(floor.floorId);
        // An empty optional equals no string, so without a rename in progress no row is in edit
        // mode. With "7" in the editor, floorId 7 becomes "7" and its row alone shows the field.
        const bool inEdit = editing == id;
        auto *row = new QFrame(m_content);
        row->setObjectName(QStringLiteral("floorRow"));
        row->setProperty("floorId", id);
        row->setProperty("role", "floorRow");
        if (m_phone) {
            auto *card = new QVBoxLayout(row);
            card->setContentsMargins(12, 10, 12, 10);
            card->addWidget(floorItem(id, floor.floorName, inEdit, row));
            if (floor.floorName != kDefaultFloor)
                card->addWidget(controls(id, floor.floorName, inEdit, row));
        } else {
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(16, 12, 16, 12);
            // Stretch 3 against 0 mirrors band(), which keeps the names under their heading and
            // the buttons at the right.
            line->addWidget(floorItem(id, floor.floorName, inEdit, row), 3, Qt::AlignVCenter);
            if (floor.floorName != kDefaultFloor)
                line->addWidget(controls(id, floor.floorName, inEdit, row), 0, Qt::AlignVCenter);
        }
        column->addWidget(row);
    }
    layout()->addWidget(m_content);
}

// The name part of a row: a plain label, or during a rename a text field with the error beside it.
QWidget *EditFloorDialog::floorItem(const QString &floorId, const QString &name, bool editing, QWidget *parent)
{
    if (!editing) {
        auto *label = new QLabel(name, parent);
        label->setObjectName(QStringLiteral("floorName"));
        QFont font = label->font();
        font.setPointSize(12);
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        return label;
    }
    auto *item = new QWidget(parent);
    auto *row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // Filled from the editor and not from `name`, so text typed so far is put back when a rebuild
    // replaces this field.
    auto *field = new QLineEdit(m_editor.editFloorName(), item);
    field->setObjectName(QStringLiteral("renameField"));
    field->setFixedHeight(32);
    field->setProperty("variant", "renameField");
    // Focus comes by click alone; Tab passes the field by.
    field->setFocusPolicy(Qt::ClickFocus);
    // textEdited fires for the user's typing but not for text set by code, so filling the field
    // does not write back to the editor.
    connect(field, &QLineEdit::textEdited, this, [this](const QString &text) { m_editor.setEditFloorName(text); });
    Q_UNUSED(floorId);
    auto *error = new QLabel(m_editor.errorText().value_or(QString()), item);
    error->setObjectName(QStringLiteral("floorError"));
    error->setProperty("role", "error");
    error->setWordWrap(true);
    // Stretch 2 to 1 on phones gives the field about two thirds of the row; 1 to 1 on wider
    // screens shares it evenly with the error.
    row->addWidget(field, m_phone ? 2 : 1);
    row->addWidget(error, 1);
    return item;
}

// The two buttons of a row: Edit, or Save while this row is being renamed, and then Delete.
// `first` holds whichever of Edit and Save was made, so the shared setup at the end covers both.
QWidget *EditFloorDialog::controls(const QString &floorId, const QString &name, bool editing, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m_phone ? 10 : 5);
    QPushButton *first = nullptr;
    // A rename or deletion may wait up to the call's time-out: the row says so.
    const bool busy = m_editor.isSavingFloor() || m_deletingFloorId == floorId;
    if (editing) {
        auto *saveButton = new BusyButton(m_phone ? l10n::tr("manage_table_save") : l10n::tr("save"), QString(), box);
        FButtonTheme::lightElevatedButtonTheme(saveButton);
        saveButton->setBusy(m_editor.isSavingFloor());
        first = saveButton;
        first->setObjectName(QStringLiteral("saveFloorButton"));
        // The id is captured by value, because the reference points to a local of rebuild()'s loop
        // that is gone by the time of a click.
        connect(first, &QPushButton::clicked, this, [this, floorId] { save(floorId); });
    } else if (m_phone) {
        first = new QPushButton(
            QIcon(svgPixmap(QStringLiteral("assets/table/images/edit.svg"), QSize(18, 18), std::nullopt, 2.0)),
            l10n::tr("manage_table_edit"), box);
        first->setProperty("variant", "outlined");
    } else {
        first = pictureButton(QStringLiteral("assets/table/images/edit.svg"), 32, 20, false, box);
    }
    if (!editing) {
        first->setObjectName(QStringLiteral("editFloorButton"));
        connect(first, &QPushButton::clicked, this, [this, floorId, name] { startRename(floorId, name); });
    }
    QPushButton *remove = m_phone ? new QPushButton(QIcon(svgPixmap(QStringLiteral("assets/table/images/delete.svg"),
                                                                    QSize(18, 18), Qt::white, 2.0)),
                                                    l10n::tr("manage_table_delete"), box)
                                  : pictureButton(QStringLiteral("assets/table/images/delete.svg"), 32, 20, true, box);
    if (m_phone)
        remove->setProperty("variant", "danger");
    remove->setObjectName(QStringLiteral("deleteFloorButton"));
    // isSavingFloor() names no floor, so a running save blocks Delete in each row, while a running
    // deletion blocks just its own row.
    remove->setEnabled(!busy);
    // Save is left out: setBusy() above set its state, which follows the save and not a deletion.
    if (!editing)
        first->setEnabled(!busy);
    // The returned task is dropped on purpose of nothing waiting for it; a QCoro coroutine runs on
    // to its end without its task object.
    connect(remove, &QPushButton::clicked, this, [this, floorId] { deleteFloor(floorId); });
    for (QPushButton *button : {first, remove}) {
        noDefault(button);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button, m_phone ? 1 : 0);
    }
    return box;
}

// The error and the start text are set before the mode is switched on, so a rebuild caused by the
// last step already finds the current name in the editor.
void EditFloorDialog::startRename(const QString &floorId, const QString &name)
{
    m_editor.setErrorText();
    m_editor.setEditFloorName(name);
    m_editor.setEditingFloorId(floorId);
}

// Takes the new name from the editor, which the textEdited handler keeps up to date, and not from
// the field, which a rebuild may have replaced.
void EditFloorDialog::save(const QString &floorId)
{
    // Its outcome shows through the editor's notices.
    m_editor.saveFloor(floorId, m_editor.editFloorName());
}

// Asks, marks the row busy, calls the server and drops the floor from the editor if the reply
// confirms it. A "no" ends it before anything has changed; a failed or unconfirmed call is logged
// and the floor stays. The id is taken by value, since a reference could dangle once the coroutine
// is suspended.
QCoro::Task<> EditFloorDialog::deleteFloor(QString floorId)
{
    // The list can be destroyed during either wait, for example when its modal closes. `alive` is
    // then null, and the later steps use these two copied references instead of members. The
    // editor and the repository must outlive the coroutine.
    QPointer<EditFloorDialog> alive(this);
    MainPageProvider &editor = m_editor;
    ApiRepository &api = m_api;
    auto asking = confirmDelete(this);
    if (!co_await std::move(asking))
        co_return;
    // The id under deletion is this widget's own member, so no editor signal announces it and the
    // rebuild has to be called here.
    if (alive) {
        m_deletingFloorId = floorId;
        rebuild();
    }
    // The exception is kept instead of handled in the catch block, so that the row is freed below
    // after success and failure alike.
    std::exception_ptr failure;
    bool confirmed = false;
    try {
        auto deleting = api.deleteFloor(floorId);
        const Json reply = co_await std::move(deleting);
        // A call that returns without an exception can still mean the floor was kept; only a JSON
        // true in "success" counts as deleted.
        confirmed = textform::at(reply, "success") == Json(true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive) {
        m_deletingFloorId.clear();
        rebuild();
    }
    if (failure)
        qWarning().noquote() << "floors: deleting floor" << floorId << "failed:" << failureText(failure);
    else if (!confirmed)
        qWarning().noquote() << "floors: the server kept floor" << floorId;
    // Not tied to `alive`: the server has already deleted the floor, so the editor must drop it
    // even if the list was closed meanwhile.
    if (confirmed)
        editor.deleteFloor(floorId);
}

// ---- the question ----

FloorDeleteDialog::FloorDeleteDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("floorDeleteDialog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    auto *picture = new QLabel(this);
    picture->setPixmap(svgPixmap(QStringLiteral("assets/table/images/delete.svg"), QSize(100, 100),
                                 theme::color(formsstyle::kDeleteRed), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture);
    auto *text = new QLabel(l10n::tr("managemenu_are_you_sure_you_want_to_delete_this_section") + QLatin1Char('\n')
                                + l10n::tr("managemenu_this_will_also_delete_the_associated_tables") + QLatin1Char('\n')
                                + l10n::tr("managemenu_seats_and_rooms"),
                            this);
    text->setObjectName(QStringLiteral("deleteText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QFont medium = text->font();
    medium.setPointSize(12);
    medium.setWeight(QFont::Medium);
    text->setFont(medium);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *yes = new QPushButton(l10n::tr("yes"), this);
    yes->setObjectName(QStringLiteral("yesButton"));
    yes->setProperty("variant", "confirmDeleteFloor");
    auto *no = new QPushButton(l10n::tr("no"), this);
    no->setObjectName(QStringLiteral("noButton"));
    no->setProperty("variant", "primary");
    // With neither button a default, Enter does not answer the question; Escape still rejects it
    // through QDialog.
    for (QPushButton *button : {yes, no}) {
        noDefault(button);
        buttons->addWidget(button, 1);
    }
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(buttons);
}

// Completes with true for "yes" alone; "no" and Escape both reject the dialog and give false.
QCoro::Task<bool> FloorDeleteDialog::ask(QWidget *context)
{
    // Parented to the context's top-level window, which for a list inside a FloorModal is that
    // modal. A null context gives a dialog without a parent.
    auto answering = runDialog(new FloorDeleteDialog(context ? context->window() : nullptr));
    co_return co_await std::move(answering) == QDialog::Accepted;
}

// ---- the two floor dialogs ----

FloorModal::FloorModal(Kind kind, MainPageProvider &editor, ApiRepository &api, QWidget *context)
    : QDialog(context ? context->window() : nullptr), m_kind(kind), m_editor(editor)
{
    setObjectName(kind == Kind::add ? QStringLiteral("addFloorModal") : QStringLiteral("editFloorModal"));
    const double screenWidth = Responsive::windowWidth(context);
    const bool phone = Responsive::isMobileWidth(screenWidth);
    // Width limits are shares of the window. A phone window of 400 pixels lets the add dialog be
    // 280 to 360 wide; in the other cases the shares are 0.5 and 0.65, so 1000 pixels give 500 to
    // 650.
    const bool narrow = phone && kind == Kind::add;
    setMinimumWidth(int(screenWidth * (narrow ? 0.7 : 0.5)));
    setMaximumWidth(int(screenWidth * (narrow ? 0.9 : 0.65)));

    QWidget *body = formsstyle::scrollingBody(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(
        formsstyle::titleLabel(
            l10n::tr(kind == Kind::add ? "manage_table_add_floor" : "manage_table_edit_delete_floor"), 15, body),
        1);
    QToolButton *close = dialogparts::circleCloseButton(body);
    // Leads to the override below, so this button cleans up the editor state just as Escape does.
    connect(close, &QToolButton::clicked, this, &FloorModal::reject);
    titleRow->addWidget(close);
    layout->addLayout(titleRow);
    auto *divider = dialogparts::divider(body);
    divider->setFixedHeight(2);
    layout->addWidget(divider);

    if (kind == Kind::add) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        LimitedTextField::Options options;
        options.label = l10n::tr("manage_table_floor_name");
        options.hint = l10n::tr("manage_table_enter_floor_name");
        // The field reads and writes the editor's floorName() through these callbacks, so the
        // typed name is already there when add() runs. They hold a reference: the editor must
        // outlive the field.
        m_name = new LimitedTextField(
            {[&editor] { return editor.floorName(); }, [&editor](const QString &text) { editor.setFloorName(text); }},
            options, body);
        m_name->setObjectName(QStringLiteral("floorNameField"));
        m_add = new QPushButton(l10n::tr("add"), body);
        m_add->setObjectName(QStringLiteral("addFloorButton"));
        m_add->setFixedHeight(48);
        m_add->setProperty("variant", "addFloor");
        noDefault(m_add);
        connect(m_add, &QPushButton::clicked, this, &FloorModal::add);
        row->addWidget(m_name, 1, Qt::AlignBottom);
        row->addWidget(m_add, 0, Qt::AlignBottom);
        layout->addLayout(row);
    }
    // Adding on a phone shows field and list, adding on a wide screen the field alone, and editing
    // the list alone. Accessors for the parts left out return null.
    if (kind == Kind::edit || phone) {
        layout->addSpacing(8);
        m_list = new EditFloorDialog(editor, api, phone, body);
        layout->addWidget(m_list);
    }
    layout->addStretch(1);
}

// The rename mode and the typed text belong to the editor and outlive this dialog, so they are
// reset on the way out. accept() does not pass through here, which is why add() calls
// resetFields() itself.
void FloorModal::reject()
{
    if (m_kind == Kind::edit)
        m_editor.setEditingFloorId(std::nullopt);
    m_editor.resetFields();
    QDialog::reject();
}

void FloorModal::add()
{
    // Stops a second press from adding twice during the call. It is not enabled again, because the
    // dialog closes once the call returns.
    m_add->setEnabled(false);
    // The lambda captures nothing: captures would live in this temporary object, which is gone
    // after the first suspension, whereas parameters are kept in the coroutine's frame. The
    // QPointer covers a dialog closed during the wait.
    [](QPointer<FloorModal> dialog, MainPageProvider &editor) -> QCoro::Task<> {
        auto adding = editor.addNewFloor();
        // Whatever the outcome: a refusal leaves the floors as they were.
        co_await std::move(adding);
        editor.resetFields();
        if (dialog)
            dialog->accept();
    }(this, m_editor);
}

}   // namespace managetable
