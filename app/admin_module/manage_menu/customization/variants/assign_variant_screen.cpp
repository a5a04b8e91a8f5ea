/*
 * Lets the user pick variant masters for an item from a table and enter a price, a barcode and
 * optional further values for the picked ones. The controller holds the state: rows send their
 * clicks to it, and its changed signal leads to refresh, which updates the saving state and the
 * table. Sections are built either for wide windows or for phones, and rows are created later in
 * the same form. Saving works on a result shared with the callback given to the base class, and a
 * small dialog adds a new master by name.
 */
#include "admin_module/manage_menu/customization/variants/assign_variant_screen.h"

#include "admin_module/manage_menu/customization/assignment_parts.h"
#include "admin_module/manage_menu/customization/variants/assign_variant_controller.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/screens/item_form_fields.h"
#include "admin_module/manage_menu/shared/manage_menu_action_bar.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_stock_button.h"
#include "core/scanner/barcode_generator_service.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

namespace manageitem {

namespace {

// These widths serve both the titles above the table and the fields in the rows, so a change here
// moves the two together and keeps them in line.
constexpr int kPriceWidth = 150;
constexpr int kOriginalPriceWidth = 150;
constexpr int kBarcodeWidth = 220;
constexpr int kDeductWidth = 140;
constexpr int kStockWidth = 130;
constexpr int kColumnGap = 12;
constexpr QRgb kLightOutline = 0xFFC7C7C8;

// The table's column titles stand over the fields on wide windows: the
// fields' own captions step back, their labels become the hints.
void useAsColumn(MenuTextField *field, const QString &label, int width)
{
    // The search reaches nested children too, so the role property is what tells the caption from
    // other labels inside the field.
    const QList<QLabel *> labels = field->findChildren<QLabel *>();
    for (QLabel *caption : labels) {
        if (caption->property("role").toString() == QLatin1String("itemFieldLabel"))
            caption->hide();
    }
    field->setHint(label);
    field->setFixedWidth(width);
}

QLabel *columnTitle(const QString &text, int width, Qt::Alignment align, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setProperty("role", "itemFieldLabel");
    title->setFixedWidth(width);
    title->setAlignment(align | Qt::AlignVCenter);
    return title;
}

// The name of a new variant master, checked against the loaded masters
// before the holder is asked to add it; closes itself once it was added.
class AddAssignedVariantDialog final : public QDialog {
public:
    AddAssignedVariantDialog(AssignVariantController &controller, QWidget *parent)
        : QDialog(parent), m_controller(&controller)
    {
        setObjectName(QStringLiteral("addVariantDialog"));
        setModal(true);
        setMinimumWidth(360);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 20);
        column->setSpacing(12);
        dialogparts::addTitleRow(this, column, l10n::tr("managemenu_add_variant"));
        m_text = new FormText(this);
        m_field = new MenuTextField(*m_text, l10n::tr("managemenu_variant_name"), FieldKind::line, this);
        m_field->lineEdit()->setObjectName(QStringLiteral("variantNameEdit"));
        column->addWidget(m_field);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(12);
        managemenu::ManageMenuButton::Look outlined;
        outlined.outlined = true;
        outlined.textColor = Qt::black;
        outlined.borderColor = QColor::fromRgba(kLightOutline);
        auto *cancel = new managemenu::ManageMenuButton(l10n::tr("managemenu_cancel"), {}, outlined, this);
        m_add = new managemenu::ManageMenuButton(l10n::tr("managemenu_add"), {}, {}, this);
        m_add->setObjectName(QStringLiteral("addVariantSubmit"));
        buttons->addWidget(cancel, 1);
        buttons->addWidget(m_add, 1);
        column->addLayout(buttons);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_add, &QPushButton::clicked, this, [this] {
            // QCoro tasks start at once and run on after their Task object is gone, so dropping it
            // here does not stop the submit.
            auto submitting = submit();
            Q_UNUSED(submitting);
        });
        connect(m_field->lineEdit(), &QLineEdit::returnPressed, m_add, &QPushButton::click);
    }

private:
    QCoro::Task<> submit()
    {
        // A second click or Enter while a request is pending ends here, so one name is not sent
        // twice. The controller pointer is null once the controller has been destroyed.
        if (!m_controller || m_add->isBusy())
            co_return;
        // Blanks at the ends are cut before both checks, so a name of spaces counts as empty and
        // the controller gets the trimmed form.
        const QString name = m_text->trimmed();
        if (name.isEmpty()) {
            m_field->setError(l10n::tr("managemenu_enter_valid_variant_name"));
            co_return;
        }
        if (m_controller->isDuplicateVariantName(name)) {
            m_field->setError(l10n::tr("managemenu_variant_name_already_exists"));
            co_return;
        }
        m_field->setError(std::nullopt);
        m_add->setBusy(true);
        // The dialog can be deleted while the request is pending, for instance with its parent
        // screen. No member may be touched then, so the guard is tested first after the wait.
        QPointer<AddAssignedVariantDialog> self(this);
        auto adding = m_controller->addVariant(name);
        const bool added = co_await std::move(adding);
        if (!self)
            co_return;
        // The button is freed on failure too: the dialog then stays open for another try.
        m_add->setBusy(false);
        if (added)
            accept();
    }

    QPointer<AssignVariantController> m_controller;
    FormText *m_text;
    MenuTextField *m_field;
    managemenu::ManageMenuButton *m_add;
};

}   // namespace

VariantSelectionCheckbox::VariantSelectionCheckbox(QWidget *parent) : AssignmentBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

VariantSelectionRow::VariantSelectionRow(AssignVariantController &controller,
                                         const managevariant::ManageVariantModel &master, bool phone, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_sizeId(master.sizeId)
{
    setObjectName(QStringLiteral("variantRow%1").arg(m_sizeId));
    const AssignVariantOptions &options = controller.options();
    const int id = m_sizeId;

    m_check = new VariantSelectionCheckbox(this);
    // The handler sets no mark itself; refresh sets the box from the controller's isSelected.
    connect(m_check, &QAbstractButton::clicked, this, [this] { m_controller.toggleSelection(m_sizeId); });
    m_name = new ElidedLabel(master.sizeName, this);
    // An ignored width hint keeps a long name from widening the row; the label takes what space is
    // left, down to 60 pixels.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setMinimumWidth(60);

    m_fields = new QWidget(this);
    // The texts are the controller's, looked up by size id, so what was typed outlasts this row
    // when the table is built again for another width.
    m_price = new MenuTextField(controller.priceControllerFor(id), l10n::tr("managemenu_price_2"), FieldKind::decimal,
                                m_fields);
    m_price->lineEdit()->setObjectName(QStringLiteral("variantPrice"));
    m_barcode =
        new MenuTextField(controller.barcodeControllerFor(id), QStringLiteral("Barcode"), FieldKind::line, m_fields);
    m_barcode->lineEdit()->setObjectName(QStringLiteral("variantBarcode"));
    m_generate = new QToolButton(m_barcode);
    m_generate->setObjectName(QStringLiteral("generateBarcode"));
    m_generate->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_generate->setToolTip(l10n::tr("managemenu_generate_barcode"));
    m_generate->setAutoRaise(true);
    m_barcode->setTrailing(m_generate);
    connect(m_generate, &QToolButton::clicked, this, [this] {
        // The code goes into the controller's text and reaches the field from there. Dropping any
        // selection afterwards keeps the next key typed from replacing the code.
        m_controller.barcodeControllerFor(m_sizeId).setText(BarcodeGeneratorService::generateUniqueBarcode());
        m_barcode->lineEdit()->deselect();
    });
    if (options.showOriginalPrice) {
        m_originalPrice = new MenuTextField(controller.originalPriceControllerFor(id),
                                            l10n::tr("managemenu_original_price"), FieldKind::decimal, m_fields);
        m_originalPrice->lineEdit()->setObjectName(QStringLiteral("variantOriginalPrice"));
    }
    if (options.requireDeductQty) {
        m_deduct =
            new MenuTextField(controller.deductQtyControllerFor(id),
                              l10n::tr("managemenu_deduct_qty") + QStringLiteral("*"), FieldKind::decimal, m_fields);
        m_deduct->lineEdit()->setObjectName(QStringLiteral("variantDeductQty"));
        if (options.deductUnit)
            m_deduct->setSuffix(*options.deductUnit);
    }
    // The field group owns the effect from here on. refresh casts it back without a check, so it
    // must be set before the first refresh and not be replaced by another kind.
    m_fields->setGraphicsEffect(new QGraphicsOpacityEffect(m_fields));
    if (controller.canMarkSoldOut()) {
        // The button has a cell of its own outside m_fields, so it is not faded with them. On wide
        // windows the cell keeps its fixed width while the button is hidden, so the columns do not
        // shift.
        m_stockCell = new QWidget(this);
        auto *cell = new QHBoxLayout(m_stockCell);
        cell->setContentsMargins(0, 0, 0, 0);
        m_stock = new managemenu::ManageMenuStockButton(m_stockCell);
        m_stock->setObjectName(QStringLiteral("variantStock"));
        cell->addWidget(m_stock, 0, phone ? Qt::AlignLeft : Qt::AlignCenter);
        connect(m_stock, &QAbstractButton::clicked, this, [this] {
            auto toggling = m_controller.toggleSoldOut(m_sizeId);
            Q_UNUSED(toggling);
        });
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *body = new QWidget(this);
    outer->addWidget(body);
    m_rule = new QFrame(this);
    m_rule->setProperty("role", "rule");
    m_rule->setFixedHeight(1);
    outer->addWidget(m_rule);

    // The order here is price, original price, barcode, deduct quantity, stock, and buildSections
    // adds its titles in the same order. With both optional fields the group takes 150 + 150 + 220
    // + 140 plus three gaps of 12, which is 696 pixels; the name stretches over what is left.
    if (!phone) {
        auto *line = new QHBoxLayout(body);
        line->setContentsMargins(16, 10, 16, 10);
        line->setSpacing(kColumnGap);
        line->addWidget(m_check);
        line->addWidget(m_name, 1);
        auto *columns = new QHBoxLayout(m_fields);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(kColumnGap);
        useAsColumn(m_price, l10n::tr("managemenu_price_2"), kPriceWidth);
        columns->addWidget(m_price);
        if (m_originalPrice) {
            useAsColumn(m_originalPrice, l10n::tr("managemenu_original_price"), kOriginalPriceWidth);
            columns->addWidget(m_originalPrice);
        }
        useAsColumn(m_barcode, QStringLiteral("Barcode"), kBarcodeWidth);
        columns->addWidget(m_barcode);
        if (m_deduct) {
            useAsColumn(m_deduct, l10n::tr("managemenu_deduct_qty"), kDeductWidth);
            columns->addWidget(m_deduct);
        }
        line->addWidget(m_fields);
        if (m_stockCell) {
            m_stockCell->setFixedWidth(kStockWidth);
            line->addWidget(m_stockCell);
        }
    } else {
        auto *stack = new QVBoxLayout(body);
        stack->setContentsMargins(12, 10, 12, 10);
        stack->setSpacing(8);
        auto *head = new QHBoxLayout;
        head->setSpacing(10);
        head->addWidget(m_check);
        head->addWidget(m_name, 1);
        stack->addLayout(head);
        auto *grid = new QVBoxLayout(m_fields);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(8);
        auto *first = new QHBoxLayout;
        first->setSpacing(kColumnGap);
        first->addWidget(m_price, 1);
        // The phone form fills lines of two. Without an original price the barcode moves up beside
        // the price; with one, it goes to the second line.
        first->addWidget(m_originalPrice ? m_originalPrice : m_barcode, 1);
        grid->addLayout(first);
        // Original price alone gives barcode and a stretch here, deduct quantity alone gives that
        // field and a stretch, and both give barcode and deduct quantity. With neither, the first
        // line already holds everything. The stretch keeps a lone field at half the width, in line
        // with the fields above.
        if (m_originalPrice || m_deduct) {
            auto *second = new QHBoxLayout;
            second->setSpacing(kColumnGap);
            if (m_originalPrice)
                second->addWidget(m_barcode, 1);
            if (m_deduct)
                second->addWidget(m_deduct, 1);
            if (!m_originalPrice || !m_deduct)
                second->addStretch(1);
            grid->addLayout(second);
        }
        stack->addWidget(m_fields);
        if (m_stockCell)
            stack->addWidget(m_stockCell);
    }
    refresh(master);
}

// Draws the row again from the controller, as the row keeps no copy of the selected or sold-out
// state. The master is passed in because its name can change while the size id stays the same.
void VariantSelectionRow::refresh(const managevariant::ManageVariantModel &master)
{
    const bool selected = m_controller.isSelected(m_sizeId);
    m_check->setOn(selected);
    if (m_name->text() != master.sizeName)
        m_name->setText(master.sizeName);
    assignment::paintText(m_name, selected ? theme::kBlack : theme::kGrey500);
    m_fields->setEnabled(selected);
    static_cast<QGraphicsOpacityEffect *>(m_fields->graphicsEffect())->setOpacity(selected ? 1.0 : 0.5);
    if (m_stock) {
        m_stock->setVisible(selected);
        m_stock->setAvailable(!m_controller.isSoldOut(m_sizeId));
        m_stock->setBusy(m_controller.isUpdatingSoldOut(m_sizeId));
    }
}

void VariantSelectionRow::setLast(bool last)
{
    m_rule->setVisible(!last);
}

// Creates the shared result first and delegates, because the base class needs a callback over it
// before any member of this class exists.
AssignVariantScreen::AssignVariantScreen(std::unique_ptr<AssignVariantController> controller, Done done,
                                         QWidget *parent)
    : AssignVariantScreen(std::move(controller), std::move(done),
                          std::make_shared<std::optional<QList<AssignedVariantModel>>>(), parent)
{
}

// The base is initialised before the members, so controller and result are still whole when the
// title and the callback are made from them; both are moved into the members afterwards.
AssignVariantScreen::AssignVariantScreen(std::unique_ptr<AssignVariantController> controller, Done done, Result result,
                                         QWidget *parent)
    : AssignmentScreen(
        l10n::tr(controller->options().saveOnAssign ? "managemenu_add_variant" : "managemenu_manage_variant"),
        assignment::handBack(result, std::move(done)), parent),
      m_controller(std::move(controller)), m_result(std::move(result))
{
    setObjectName(QStringLiteral("assignVariantScreen"));
    connect(m_controller.get(), &AssignVariantController::changed, this, &AssignVariantScreen::refresh);
    // The builders are overrides that read m_controller, so building can start only after the base
    // and the members are set up.
    rebuild();
    auto loading = m_controller->loadVariants();
    Q_UNUSED(loading);
}

AssignVariantScreen::~AssignVariantScreen()
{
    // The rows go with the base; they must not hear the holder leave.
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

QList<int> AssignVariantScreen::shownRowIds() const
{
    // The ids come from the layout and not from m_rows, since a QHash keeps no order. Layout items
    // that are not rows are skipped, and before the table is built the list is empty.
    QList<int> ids;
    if (!m_table.rows)
        return ids;
    for (int index = 0; index < m_table.rows->count(); ++index) {
        if (auto *row = qobject_cast<VariantSelectionRow *>(m_table.rows->itemAt(index)->widget()))
            ids.append(row->sizeId());
    }
    return ids;
}

QWidget *AssignVariantScreen::buildSections(bool phone)
{
    // Kept for refresh, which can create rows long after this call, once the masters have arrived.
    m_narrow = phone;
    // The map only points at the rows and deletes nothing. Old entries must go, or refresh would
    // find widgets of the former table instead of creating rows for the new one.
    m_rows.clear();
    const AssignVariantOptions &options = m_controller->options();
    auto *sections = new QWidget;
    QVBoxLayout *column =
        assignment::sectionsColumn(sections, options.itemName, QStringLiteral("assignVariantItemName"));
    // A ruler: the master list holds sizes.
    m_table =
        assignment::addSelectionTable(column,
                                      {QStringLiteral("variantTableStates"), QStringLiteral("variantSelectionTable"),
                                       l10n::tr("managemenu_variant_name"), QStringLiteral("variantSelectedCount")},
                                      {QStringLiteral("\U0001F4CF"), false, "managemenu_no_variants_yet",
                                       QStringLiteral("variantEmptyTitle"), "managemenu_create_one_with_new_variant"});
    // Phone rows show the fields' own captions, so titles are for the wide form alone. The
    // conditions match those in the row constructor, so a title and its field come and go
    // together.
    if (!phone) {
        QHBoxLayout *headerLine = m_table.header;
        QWidget *header = headerLine->parentWidget();
        headerLine->addWidget(columnTitle(l10n::tr("managemenu_price_1"), kPriceWidth, Qt::AlignLeft, header));
        if (options.showOriginalPrice)
            headerLine->addWidget(
                columnTitle(l10n::tr("managemenu_original_price"), kOriginalPriceWidth, Qt::AlignLeft, header));
        headerLine->addWidget(columnTitle(l10n::tr("managemenu_barcode"), kBarcodeWidth, Qt::AlignLeft, header));
        if (options.requireDeductQty)
            headerLine->addWidget(columnTitle(l10n::tr("managemenu_deduct_qty"), kDeductWidth, Qt::AlignLeft, header));
        if (m_controller->canMarkSoldOut())
            headerLine->addWidget(columnTitle(l10n::tr("managemenu_stock"), kStockWidth, Qt::AlignHCenter, header));
    }
    // The masters may already be loaded when the sections are built again, so the new table is
    // filled without waiting for a signal.
    refresh();
    return sections;
}

QWidget *AssignVariantScreen::buildActions(bool phone)
{
    QWidget *bar =
        actionBar(phone,
                  {l10n::tr("managemenu_new_variant"), assignment::newMasterIcon(), QStringLiteral("newVariant"),
                   QStringLiteral("assignVariantCancel"), QStringLiteral("assignVariantSave")},
                  &m_newVariant);
    connect(m_newVariant, &QPushButton::clicked, this, [this] {
        auto adding = addVariant();
        Q_UNUSED(adding);
    });
    refresh();
    return bar;
}

void AssignVariantScreen::refresh()
{
    // This can run before buildSections has filled m_table, so the saving state is shown first and
    // the table part is left out until then.
    showSaving(m_controller->isSaving());
    if (!m_table.pages)
        return;
    // The first function gives the key under which m_rows holds a row; the second makes a row in
    // the form that buildSections noted in m_narrow.
    assignment::refreshTable(
        m_table, m_rows, m_controller->variantMasters(), m_controller->isLoading(), m_controller->selectedCount(),
        [](const managevariant::ManageVariantModel &master) { return master.sizeId; },
        [this](const managevariant::ManageVariantModel &master) {
            return new VariantSelectionRow(*m_controller, master, m_narrow, m_table.rows->parentWidget());
        });
}

QCoro::Task<> AssignVariantScreen::save()
{
    // The screen is left through finish only after a save that reports success; otherwise it stays
    // open.
    auto saving = assignment::saveInto(this, *m_controller, m_result);
    if (co_await std::move(saving))
        finish(true);
}

QCoro::Task<> AssignVariantScreen::addVariant()
{
    auto *dialog = new AddAssignedVariantDialog(*m_controller, this);
    // The dialog is a child of the screen and can be deleted with it during the wait. Nothing
    // after the wait touches the screen, and the dialog is released only if its guard still points
    // at it.
    QPointer<QWidget> host(this);
    QPointer<QDialog> alive(dialog);
    auto waiting = awaitDialog(dialog, [dialog, host] { dialogparts::presentDismissible(dialog, host.data()); });
    co_await std::move(waiting);
    if (alive)
        alive->deleteLater();
}

}   // namespace manageitem
