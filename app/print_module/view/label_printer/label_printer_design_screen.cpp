/*
 * Builds the screen that edits the sticker-label design: size cards, number inputs and content
 * check boxes next to a sample of the stickers. An edit goes straight to a PrinterProvider setter,
 * and the provider's changed signal runs refresh(), which copies the stored design back into the
 * cards and check boxes. relayout() deals with width alone: it switches between a phone and a wide
 * arrangement and refills the grids when a column count changes. The constructor creates the
 * widgets before its closing calls to refresh() and relayout(), since both use the member pointers
 * without a null check.
 */
#include "print_module/view/label_printer/label_printer_design_screen.h"

#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "print_module/controller/printer_provider.h"
#include "print_module/model/label_design_settings.h"
#include "print_module/view/label_printer/label_preview.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/responsive.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace labeldesign {

// Each limit belongs to the wider step: 399 gives 1 column, 400 gives 2, 640 gives 3 and 900 gives
// 5, with no four-column step. fillGrid() resets the stretch of five columns, so a larger result
// here needs that loop raised as well.
int contentFieldColumns(double width)
{
    if (width < 400)
        return 1;
    if (width < 640)
        return 2;
    return width < 900 ? 3 : 5;
}

// Expects the width of the settings column, not of the window: 479 gives 1 column, 480 gives 2,
// and 750 puts the three inputs in one row.
int typographyColumns(double width)
{
    if (width < 480)
        return 1;
    return width < 750 ? 2 : 3;
}

}   // namespace labeldesign

namespace {

// The field's name in the user's language; labelOf() stays the stored name.
QString shownLabelOf(print::LabelContentField field)
{
    // There is no default branch, so a compiler can warn when a new enumerator has no translation.
    // A value outside the cases ends up at the stored name below the switch.
    switch (field) {
    case print::LabelContentField::outletName:
        return l10n::tr("printer_setting_label_field_outlet_name");
    case print::LabelContentField::kotOrderId:
        return l10n::tr("printer_setting_label_field_kot_order_id");
    case print::LabelContentField::dateTime:
        return l10n::tr("printer_setting_label_field_date_time");
    case print::LabelContentField::orderType:
        return l10n::tr("printer_setting_label_field_order_type");
    case print::LabelContentField::itemName:
        return l10n::tr("printer_setting_label_field_item_name");
    case print::LabelContentField::itemQuantity:
        return l10n::tr("printer_setting_label_field_item_quantity");
    case print::LabelContentField::itemPrice:
        return l10n::tr("printer_setting_label_field_item_price");
    case print::LabelContentField::itemSize:
        return l10n::tr("printer_setting_label_field_item_size");
    case print::LabelContentField::preferences:
        return l10n::tr("printer_setting_label_field_preferences");
    case print::LabelContentField::customizations:
        return l10n::tr("printer_setting_label_field_customizations");
    case print::LabelContentField::itemNotes:
        return l10n::tr("printer_setting_label_field_item_notes");
    }
    return print::labelOf(field);
}

QLabel *designHeading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("role", "labelSection");
    return label;
}

// Caption, a one-line box and the unit badge; every change goes to `onChange`.
QWidget *labelInputField(const QString &caption, const QString &name, const QString &text, const QString &unit,
                         std::function<void(const QString &)> onChange, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(caption, box));
    auto *row = new QHBoxLayout;
    auto *field = new QLineEdit(text, box);
    field->setObjectName(name);
    // The hint asks an on-screen keyboard for digits but does not filter input, so onChange can
    // receive any text, an empty one included.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    row->addWidget(field, 1);
    auto *badge = new QLabel(unit, box);
    badge->setProperty("role", "unitBadge");
    row->addWidget(badge);
    column->addLayout(row);
    // The box already has its starting text here, so showing the stored value does not call
    // onChange. textChanged also fires for changes made in code, so a later setText() would write
    // to the provider.
    QObject::connect(field, &QLineEdit::textChanged, box, [onChange](const QString &t) { onChange(t); });
    return box;
}

// The first await lets the save finish before the print starts; if the save throws, the print is
// not reached. The coroutine holds only a reference, so the provider has to outlive both steps.
QCoro::Task<> saveThenTestPrint(PrinterProvider &provider)
{
    co_await provider.saveLabelDesignSettingsToPref();
    co_await provider.printLabelTest();
}

// Lays the holder's widgets out again in the given number of columns without recreating them. The
// holder must already have a QGridLayout, because the cast below is unchecked, and columns must be
// at least 1, because it is a divisor.
void fillGrid(QWidget *holder, int columns, int spacing)
{
    auto *grid = static_cast<QGridLayout *>(holder->layout());
    // takeAt() hands over the layout item, which is deleted here. The widget it pointed to stays a
    // child of the holder and is collected again below.
    while (grid->count() > 0)
        delete grid->takeAt(0);
    QList<QWidget *> widgets;
    // Direct children with an order property are the cells; the labels and line edits inside an
    // input box are not picked up on their own.
    for (QWidget *child : holder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->property("order").isValid())
            widgets.append(child);
    std::sort(widgets.begin(), widgets.end(),
              [](QWidget *a, QWidget *b) { return a->property("order").toInt() < b->property("order").toInt(); });
    // Cells fill row by row: with 3 columns, index 7 goes to row 7 / 3 = 2 and column 7 % 3 = 1.
    for (int i = 0; i < widgets.size(); ++i)
        grid->addWidget(widgets[i], i / columns, i % columns);
    grid->setSpacing(spacing);
    // A grid remembers the stretch of columns it no longer uses. Going from 5 columns to 2 would
    // leave columns 2 to 4 claiming width, so they are set back to 0.
    for (int c = 0; c < 5; ++c)
        grid->setColumnStretch(c, c < columns ? 1 : 0);
}

}   // namespace

// Creates the widgets once; later changes alter only check states, visibility and placement. The
// design copy supplies the starting texts of the inputs, while the check states come from
// refresh() at the end.
LabelPrinterDesignScreen::LabelPrinterDesignScreen(PrinterProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("LabelPrinterDesignScreen"));
    const print::LabelDesignSettings design = provider.labelDesignSettings();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Without a registered ChromeContext the app bar gets a default-constructed one, so the screen
    // does not depend on that service being present.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    outer->addWidget(new CustomAdminAppbar(CustomAdminAppbar::CloseScreen,
                                           l10n::tr("printer_setting_label_printer_design"), chrome, this));

    auto *scroll = new QScrollArea(this);
    // Lets the page follow the viewport's width; otherwise it would keep its own size and the
    // column counts from relayout() would not fit the space on screen.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll, 1);
    auto *page = new QWidget(scroll);
    scroll->setWidget(page);
    m_body = new QBoxLayout(QBoxLayout::LeftToRight, page);
    m_body->setSpacing(24);

    auto *settings = new QWidget(page);
    settings->setObjectName(QStringLiteral("labelSettingsCards"));
    auto *column = new QVBoxLayout(settings);
    column->setContentsMargins(0, 0, 0, 0);

    auto *phonePreview =
        new QPushButton(QStringLiteral("👁  ") + l10n::tr("printer_setting_preview_label_design"), settings);
    phonePreview->setObjectName(QStringLiteral("MobilePreviewButton"));
    // The dialog is built on each click and deletes itself on closing. open() returns at once, so
    // the dialog lives on the heap; a local variable would be destroyed as soon as this handler
    // ended.
    connect(phonePreview, &QPushButton::clicked, this, [this] {
        auto *dialog = new QDialog(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(l10n::tr("printer_setting_label_preview"));
        auto *layout = new QVBoxLayout(dialog);
        auto *head = new QHBoxLayout;
        head->addWidget(new QLabel(l10n::tr("printer_setting_label_preview"), dialog), 1);
        auto *close = new QPushButton(QStringLiteral("✕"), dialog);
        connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
        head->addWidget(close);
        layout->addLayout(head);
        layout->addWidget(new PreviewStickersRow(m_provider, dialog));
        dialog->open();
    });
    m_phonePreview = phonePreview;
    column->addWidget(phonePreview);

    // Size cards.
    column->addWidget(designHeading(l10n::tr("printer_setting_label_size"), settings));
    m_sizeCards = new QWidget(settings);
    new QGridLayout(m_sizeCards);
    const QList<print::LabelSizeOption> &sizes = print::labelSizeOptions();
    for (int i = 0; i < sizes.size(); ++i) {
        auto *card = new QPushButton(sizes[i].label + QLatin1Char('\n') + sizes[i].caption, m_sizeCards);
        // refresh() finds the cards again as size0, size1 and so on, so the pattern has to be the
        // same in both places.
        card->setObjectName(QStringLiteral("size%1").arg(i));
        card->setProperty("order", i);
        card->setCheckable(true);
        // clicked is not emitted by setChecked(), so refresh() can update the cards without
        // calling the provider again. The check boxes further down rely on the same.
        connect(card, &QPushButton::clicked, this, [this, i] { m_provider.setSelectedLabelSizeIndex(i); });
    }
    column->addWidget(m_sizeCards);

    // The two inputs exist from the start and keep their text while hidden; refresh() decides when
    // they are visible.
    m_customInputs = new QWidget(settings);
    auto *custom = new QHBoxLayout(m_customInputs);
    custom->setContentsMargins(0, 0, 0, 0);
    custom->addWidget(labelInputField(
        l10n::tr("printer_setting_label_width"), QStringLiteral("customWidth"), design.customWidth,
        QStringLiteral("MM"), [this](const QString &t) { m_provider.setLabelCustomWidth(t); }, m_customInputs));
    custom->addWidget(labelInputField(
        l10n::tr("printer_setting_label_height"), QStringLiteral("customHeight"), design.customHeight,
        QStringLiteral("MM"), [this](const QString &t) { m_provider.setLabelCustomHeight(t); }, m_customInputs));
    column->addWidget(m_customInputs);

    // Labels per row: the one roll width there is, and the feed after each label.
    column->addWidget(designHeading(l10n::tr("printer_setting_labels_per_row"), settings));
    auto *perRow = new QPushButton(QStringLiteral("▮\n") + l10n::tr("printer_setting_1_up"), settings);
    perRow->setObjectName(QStringLiteral("perRow0"));
    perRow->setCheckable(true);
    perRow->setChecked(true);
    perRow->setMaximumWidth(120);
    // A checkable button flips with each click, so clicking this single choice would clear it. It
    // is checked again before index 0 goes to the provider.
    connect(perRow, &QPushButton::clicked, this, [this, perRow] {
        perRow->setChecked(true);
        m_provider.setSelectedLabelsPerRowIndex(0);
    });
    column->addWidget(perRow);
    column->addWidget(labelInputField(
        l10n::tr("printer_setting_vertical_gap_between_rows"), QStringLiteral("verticalGap"), design.verticalGap,
        QStringLiteral("MM"), [this](const QString &t) { m_provider.setLabelVerticalGap(t); }, settings));

    // Content fields.
    column->addWidget(designHeading(l10n::tr("printer_setting_content_fields"), settings));
    m_fieldGrid = new QWidget(settings);
    new QGridLayout(m_fieldGrid);
    const QList<print::LabelContentField> &fields = print::labelContentFields();
    for (int i = 0; i < fields.size(); ++i) {
        const print::LabelContentField field = fields[i];
        // "&" would mark a shortcut letter instead of showing.
        auto *card = new QCheckBox(shownLabelOf(field).replace(QLatin1Char('&'), QStringLiteral("&&")), m_fieldGrid);
        // The stored name serves as the lookup key in refresh(). The shown text would not do, as
        // it changes with the language and has its ampersands doubled.
        card->setObjectName(print::labelOf(field));
        card->setProperty("order", i);
        connect(card, &QCheckBox::clicked, this,
                [this, field](bool on) { m_provider.toggleLabelContentField(field, on); });
    }
    column->addWidget(m_fieldGrid);

    auto *separate = new QCheckBox(l10n::tr("printer_setting_print_a_separate_label_per_quantity_unit"), settings);
    separate->setObjectName(QStringLiteral("separateQty"));
    connect(separate, &QCheckBox::clicked, this, [this](bool on) { m_provider.setPrintSeparateLabelPerQty(on); });
    column->addWidget(separate);
    // A check box does not wrap its text: the explanation does, so a phone needs no sideways scroll.
    auto *separateNote = new QLabel(l10n::tr("printer_setting_when_on_an_item_with_qty_3"), settings);
    separateNote->setWordWrap(true);
    column->addWidget(separateNote);

    column->addWidget(designHeading(l10n::tr("printer_setting_typography"), settings));
    m_typography = new QWidget(settings);
    new QGridLayout(m_typography);
    // Ties each input to its starting text and its provider setter, so one loop can build them and
    // their order in the grid follows the order of the rows.
    const struct {
        const char *caption, *name;
        QString text;
        void (PrinterProvider::*set)(const QString &);
    } sizesOfType[] = {
        {"Outlet Name size", "outletNameSize", design.outletNameSize, &PrinterProvider::setLabelOutletNameSize},
        {"Item Name size", "itemNameSize", design.itemNameSize, &PrinterProvider::setLabelItemNameSize},
        {"Details / extras size", "detailsExtrasSize", design.detailsExtrasSize,
         &PrinterProvider::setLabelDetailsExtrasSize},
    };
    int order = 0;
    for (const auto &s : sizesOfType) {
        // The table is local to the constructor but the lambda runs on later edits, so the member
        // pointer is copied out instead of being reached through s.
        auto set = s.set;
        QWidget *input = labelInputField(
            QString::fromLatin1(s.caption), QString::fromLatin1(s.name), s.text, QStringLiteral("PT"),
            [this, set](const QString &t) { (m_provider.*set)(t); }, m_typography);
        // Set on the outer box, which is the direct child of m_typography. Without it fillGrid()
        // would leave the input out of the grid.
        input->setProperty("order", order++);
    }
    column->addWidget(m_typography);
    column->addStretch(1);

    // The stretch of 2 here against 1 for the preview is where the two-thirds share in relayout()
    // comes from, so the two have to change together.
    m_body->addWidget(settings, 2, Qt::AlignTop);
    m_preview = new LabelPreviewSection(provider, page);
    m_body->addWidget(m_preview, 1, Qt::AlignTop);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("StickyLabelBottomBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    m_buttons = new QHBoxLayout(bar);
    auto *test = new QPushButton(QStringLiteral("🖨  ") + l10n::tr("printer_setting_test_print"), bar);
    test->setObjectName(QStringLiteral("testPrint"));
    auto *save = new QPushButton(l10n::tr("printer_setting_save"), bar);
    save->setObjectName(QStringLiteral("save"));
    save->setProperty("variant", "labelSave");
    connect(save, &QPushButton::clicked, this, [this] { m_provider.saveLabelDesignSettingsToPref(); });
    connect(test, &QPushButton::clicked, this, [this] { saveThenTestPrint(m_provider); });
    // Has to stay the first item: relayout() treats item 0 as a spacer, and spacerItem() returns
    // null for a button.
    m_buttons->addStretch(1);
    m_buttons->addWidget(test);
    m_buttons->addWidget(save);
    outer->addWidget(bar);

    // The signal reports only later changes, so the first state is loaded by the direct call that
    // follows.
    connect(&m_provider, &PrinterProvider::changed, this, &LabelPrinterDesignScreen::refresh);
    refresh();
    relayout();
}

LabelPrinterDesignScreen::~LabelPrinterDesignScreen() = default;

void LabelPrinterDesignScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Brings cards and check boxes in line with the provider's design. The text inputs are left out:
// they are where their values come from, and writing back during typing would move the cursor to
// the end.
void LabelPrinterDesignScreen::refresh()
{
    const print::LabelDesignSettings &design = m_provider.labelDesignSettings();
    const qsizetype options = print::labelSizeOptions().size();
    for (int i = 0; i < options; ++i)
        if (auto *card = m_sizeCards->findChild<QPushButton *>(QStringLiteral("size%1").arg(i)))
            card->setChecked(design.sizeIndex == i);
    // The last size option is the one with free dimensions: with 5 options the inputs show at
    // index 4 and are hidden at 0 to 3.
    m_customInputs->setVisible(design.sizeIndex + 1 == options);
    for (print::LabelContentField field : print::labelContentFields())
        if (auto *card = m_fieldGrid->findChild<QCheckBox *>(print::labelOf(field)))
            card->setChecked(design.isEnabled(field));
    if (auto *separate = findChild<QCheckBox *>(QStringLiteral("separateQty")))
        separate->setChecked(design.separateLabelPerQty);
}

// Runs on each resize and once from the constructor. Direction, visibility and button spacing are
// set each time, while the grids are refilled only when their shape changes.
void LabelPrinterDesignScreen::relayout()
{
    const bool phone = Responsive::isMobileWidth(width());
    m_body->setDirection(phone ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_preview->setVisible(!phone);
    m_phonePreview->setVisible(phone);
    // A wide screen of 1200 gives (1200 - 48) * 2 / 3 = 768, hence 3 field columns and 3
    // typography columns. One of the two 24s matches the spacing between settings and preview.
    const double settingsWidth = phone ? width() - 24 : (width() - 24 - 24) * 2.0 / 3.0;
    const int fieldColumns = labeldesign::contentFieldColumns(settingsWidth);
    const int typeColumns = labeldesign::typographyColumns(settingsWidth);
    // Most steps of dragging a window edge leave the counts alone and skip the refill.
    // m_fieldColumns starts at 0, which contentFieldColumns() does not return, so the first call
    // fills the grids.
    if (phone != m_phone || fieldColumns != m_fieldColumns || typeColumns != m_typeColumns || m_fieldColumns == 0) {
        fillGrid(m_sizeCards, phone ? 3 : 4, phone ? 8 : 12);
        fillGrid(m_fieldGrid, fieldColumns, 10);
        fillGrid(m_typography, typeColumns, 12);
        m_phone = phone;
        m_fieldColumns = fieldColumns;
        m_typeColumns = typeColumns;
    }
    // On a phone the spacer shrinks to nothing and leaves the bar to the buttons; otherwise it
    // expands and pushes them to the end. changeSize() does not tell the layout, hence the
    // invalidate() below.
    m_buttons->itemAt(0)->spacerItem()->changeSize(phone ? 0 : 40, 0,
                                                   phone ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    m_buttons->setSpacing(phone ? 8 : 12);
    m_buttons->invalidate();
}
