/*
 * Draws one scanned category as a folding card and sends its edits and removals to the shared
 * AIMenuProvider. The card keeps a copy of its category and its position in the list; refresh
 * replaces both, then brings the header and the rows in line with them. Buttons fill the edit
 * fields first and then set the provider's editing mark, and a later refresh reads that mark back
 * to decide what is shown open. One pair of item fields moves between the rows, so building and
 * dropping rows must hand the fields over without losing them.
 */
#include "admin_module/ai_menu_upload/view/ai_menu_expansion_tile.h"

#include "admin_module/ai_menu_upload/controller/ai_menu_provider.h"
#include "admin_module/ai_menu_upload/view/ai_menu_delete_dialog.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_painting.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"
#include "core/utils/app_utils.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace aimenu {

namespace {

constexpr int kTileFieldHeight = 36;
// Whole literals, so each key reads as it is looked up.
// clang-format off
constexpr char kRemoveCategoryTitle[] = "managemenu_remove_all_items_with_this_category";
constexpr char kRemoveCategoryMessage[] = "managemenu_are_you_sure_you_want_to_remove_all_items_with_this_category";
constexpr char kRemoveItemTitle[] = "managemenu_remove_item";
constexpr char kRemoveItemMessage[] = "managemenu_are_you_sure_you_want_to_remove_this_item";
// clang-format on

// Only digits and points stay, whether typed or pasted.
void keepPriceCharacters(QLineEdit *field)
{
    const QString text = field->text();
    const int cursor = field->cursorPosition();
    QString kept;
    kept.reserve(text.size());
    // Counts what is dropped left of the cursor, so the cursor keeps its place among the kept
    // characters. With "1a2b" and the cursor at 3, only the "a" counts: the text becomes "12" and
    // the cursor goes to 2.
    int droppedBeforeCursor = 0;
    for (int index = 0; index < text.size(); ++index) {
        const QChar c = text.at(index);
        if (c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            kept += c;
        else if (index < cursor)
            ++droppedBeforeCursor;
    }
    // Leaving early matters for ordinary typing: setText would clear the selection and the undo
    // history even with an equal text.
    if (kept == text)
        return;
    // setText moves the cursor to the end, hence the restore after it. It does not emit
    // textEdited, so the filter is not entered again.
    field->setText(kept);
    field->setCursorPosition(cursor - droppedBeforeCursor);
}

QLineEdit *tileField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setProperty("variant", "renameField");
    field->setFixedHeight(kTileFieldHeight);
    AppTextStyles::body(14, theme::color(theme::kTextPrimary)).applyTo(field);
    return field;
}

managemenu::ManageMenuButton *tileSaveButton(QWidget *parent)
{
    managemenu::ManageMenuButton::Look look;
    look.height = managemenu::paint::kSquareButton;
    look.fontSize = 13;
    auto *save = new managemenu::ManageMenuButton(l10n::tr("managemenu_save_1"), QIcon(), look, parent);
    return save;
}

// Shares the width by stretch alone, whatever the texts ask for.
void shareWidth(QWidget *widget)
{
    // With Ignored the layout disregards the size hint. In an item row the stretches 3 and 1 then
    // split the room: 400 pixels left for both give the name 300 and the price 100.
    widget->setSizePolicy(QSizePolicy::Ignored, widget->sizePolicy().verticalPolicy());
}

}   // namespace

AiMenuExpansionTileWidget::AiMenuExpansionTileWidget(AIMenuProvider &menu, const MenuCategoryModel &category,
                                                     int position, QWidget *parent)
    : QFrame(parent), m_menu(menu), m_category(category), m_position(position)
{
    setObjectName(QStringLiteral("aiMenuTile"));
    setProperty("role", "panel");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    m_header = new QWidget(this);
    m_header->setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(m_header);
    line->setContentsMargins(8, 8, 12, 8);
    line->setSpacing(8);
    m_arrow = new QToolButton(m_header);
    m_arrow->setObjectName(QStringLiteral("aiTileExpand"));
    m_arrow->setAutoRaise(true);
    m_arrow->setArrowType(Qt::RightArrow);
    connect(m_arrow, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    line->addWidget(m_arrow);

    // Label and field share one place in the header; showHeader picks which of them is on top.
    m_titleStack = new QStackedWidget(m_header);
    m_title = new QLabel(m_titleStack);
    m_title->setObjectName(QStringLiteral("aiCategoryTitle"));
    m_title->setWordWrap(true);
    AppTextStyles::semiBold(16, theme::color(theme::kBlack)).applyTo(m_title);
    m_titleStack->addWidget(m_title);
    m_categoryName = tileField(QStringLiteral("aiCategoryNameField"), m_titleStack);
    m_titleStack->addWidget(m_categoryName);
    shareWidth(m_titleStack);
    line->addWidget(m_titleStack, 1);

    m_save = tileSaveButton(m_header);
    m_save->setObjectName(QStringLiteral("aiCategorySave"));
    // m_position is read at the click, not when connecting, so the name goes to the place the last
    // refresh gave this card.
    connect(m_save, &QAbstractButton::clicked, this,
            [this] { m_menu.updateCategoryName(m_position, m_categoryName->text()); });
    line->addWidget(m_save);
    m_edit = new managemenu::ManageMenuEditButton(m_header);
    m_edit->setObjectName(QStringLiteral("aiCategoryEdit"));
    // The field is filled before the mark is set, because showHeader only reveals it and writes no
    // text. The other way round it could appear with the text of an earlier edit.
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        m_categoryName->setText(m_category.category);
        m_menu.startCategoryEditing(m_position);
    });
    line->addWidget(m_edit);
    m_delete = new managemenu::ManageMenuDeleteButton(m_header);
    m_delete->setObjectName(QStringLiteral("aiCategoryDelete"));
    connect(m_delete, &QAbstractButton::clicked, this, &AiMenuExpansionTileWidget::confirmRemoveCategory);
    line->addWidget(m_delete);
    column->addWidget(m_header);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("aiTileItems"));
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 6);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(dialogparts::divider(m_body));
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    bodyColumn->addLayout(m_rowsLayout);
    // Matches the initial m_expanded of false and the right-pointing arrow set above.
    m_body->setVisible(false);
    column->addWidget(m_body);

    // Both item fields start as hidden children of the card. buildRow moves them into the row
    // being edited and dropRow brings them back.
    m_itemName = tileField(QStringLiteral("aiItemNameField"), this);
    m_itemName->hide();
    m_itemPrice = tileField(QStringLiteral("aiItemPriceField"), this);
    m_itemPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_itemPrice->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // textEdited reports the user's changes only, so prices put in by setText do not pass through
    // the filter.
    connect(m_itemPrice, &QLineEdit::textEdited, this, [this] { keepPriceCharacters(m_itemPrice); });
    m_itemPrice->hide();

    // Opened for editing before this card existed (the screen was left and
    // opened again): the fields start from what is held.
    if (nameIsEdited())
        m_categoryName->setText(m_category.category);
    // The mark comes from the provider and may not fit this category's items, so the index is
    // checked before at(), which needs one in range.
    if (const std::optional<int> item = editedItem(); item && *item < m_category.items.size()) {
        m_itemName->setText(m_category.items.at(*item).name);
        // Plain notation without a currency sign, so the field holds an editable number: with two
        // decimals, 9.5 reads "9.50".
        m_itemPrice->setText(QString::number(m_category.items.at(*item).price, 'f', AppUtils::decimalPoint()));
    }
    // Comes last because it works on the widgets made above; it also builds the first rows.
    refresh(category, position);
}

QAbstractButton *AiMenuExpansionTileWidget::expandButton() const
{
    return m_arrow;
}

// Marks are compared by position, not by name, so m_position has to be current before this is
// asked.
bool AiMenuExpansionTileWidget::nameIsEdited() const
{
    return m_menu.editingCategoryIndex() == m_position;
}

// Empty when the open item belongs to another card, so an index from there is not taken for a row
// of this one.
std::optional<int> AiMenuExpansionTileWidget::editedItem() const
{
    if (m_menu.editingItemCategoryIndex() != m_position)
        return std::nullopt;
    return m_menu.editingItemIndex();
}

// Folding is the card's own state and does not reach the provider. The body is just hidden, so
// rows and half-typed fields survive it.
void AiMenuExpansionTileWidget::setExpanded(bool expanded)
{
    m_expanded = expanded;
    m_arrow->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    m_body->setVisible(expanded);
}

// The header and its labels pass the release on, and it arrives in the card's coordinates, the
// same ones the header's geometry uses. The check keeps taps on the item rows from folding the
// card.
void AiMenuExpansionTileWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap on the header's free space folds the card as the arrow does.
    if (event->button() == Qt::LeftButton && m_header->geometry().contains(event->position().toPoint()))
        setExpanded(!m_expanded);
    QFrame::mouseReleaseEvent(event);
}

// Category and position are stored first, since showHeader and syncRows both read them and look up
// the editing marks by position.
void AiMenuExpansionTileWidget::refresh(const MenuCategoryModel &category, int position)
{
    m_category = category;
    m_position = position;
    showHeader();
    syncRows();
}

void AiMenuExpansionTileWidget::showHeader()
{
    const bool edited = nameIsEdited();
    // The count follows the name, as in "Drinks (3)" for a category with three items.
    m_title->setText(m_category.category + QStringLiteral(" (") + QString::number(m_category.items.size())
                     + QLatin1Char(')'));
    m_titleStack->setCurrentWidget(edited ? static_cast<QWidget *>(m_categoryName) : m_title);
    m_save->setVisible(edited);
    m_edit->setVisible(!edited);
    // Focus is taken only on the change into editing. Without the remembered flag, each refresh
    // during an edit would pull the keyboard back to the name.
    if (edited && !m_nameShownEdited)
        m_categoryName->setFocus();
    m_nameShownEdited = edited;
}

void AiMenuExpansionTileWidget::syncRows()
{
    const std::optional<int> edited = editedItem();
    const QList<MenuItemModel> &items = m_category.items;
    // Surplus rows go from the end and the rest are compared by index. After A is removed from A,
    // B, C the third row is dropped, and the first two, still showing A and B, are rebuilt as B
    // and C.
    while (m_rows.size() > items.size())
        dropRow(m_rows.takeLast().widget);
    for (int index = 0; index < items.size(); ++index) {
        // An empty optional equals no index, so without an open item every row is built closed.
        const bool editing = edited == index;
        // An unchanged row is left alone, which is what keeps typed text and focus in the open
        // one.
        if (index < m_rows.size() && m_rows.at(index).item == items.at(index) && m_rows.at(index).editing == editing)
            continue;
        // The new row is built before the old one is dropped, so an open new row has already taken
        // the fields. If the mark moves from item 2 to item 0, row 0 takes them first and dropping
        // row 2 finds none; from 0 to 2, dropping row 0 returns them to the card and row 2 takes
        // them there.
        QWidget *fresh = buildRow(index, items.at(index), editing);
        if (index < m_rows.size()) {
            QWidget *old = std::exchange(m_rows[index], Row{fresh, items.at(index), editing}).widget;
            m_rowsLayout->replaceWidget(old, fresh);
            dropRow(old);
        } else {
            m_rows.append(Row{fresh, items.at(index), editing});
            m_rowsLayout->addWidget(fresh);
        }
        // Shown before the focus call, because a field in a hidden row cannot take the keyboard
        // yet.
        fresh->show();
        if (editing)
            m_itemName->setFocus();
    }
}

void AiMenuExpansionTileWidget::dropRow(QWidget *row)
{
    // A field that sits elsewhere, in the newly built row for instance, is left where it is.
    for (QLineEdit *field : {m_itemName, m_itemPrice}) {
        if (field->parentWidget() != row)
            continue;
        field->hide();
        // Without this the row's deletion would delete the field too, and m_itemName or
        // m_itemPrice would dangle.
        field->setParent(this);
    }
    row->hide();
    // Later: the row's own button may be what got here.
    row->deleteLater();
}

QWidget *AiMenuExpansionTileWidget::itemRow(int itemPosition) const
{
    return itemPosition >= 0 && itemPosition < m_rows.size() ? m_rows.at(itemPosition).widget : nullptr;
}

// Builds either the open or the closed form of a row. The item's position is fixed in the button
// handlers, which holds because syncRows ties each row to its index.
QWidget *AiMenuExpansionTileWidget::buildRow(int itemPosition, const MenuItemModel &item, bool editing)
{
    auto *row = new QWidget(m_body);
    row->setObjectName(QStringLiteral("aiItemRow"));
    row->setProperty("itemPosition", itemPosition);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(44, 6, 12, 6);
    line->setSpacing(8);
    if (editing) {
        // Adding a field to the row's layout also makes it the row's child, taking it from the
        // card or from the row that had it.
        line->addWidget(m_itemName, 3);
        line->addWidget(m_itemPrice, 1);
        shareWidth(m_itemName);
        shareWidth(m_itemPrice);
        m_itemName->show();
        m_itemPrice->show();
        managemenu::ManageMenuButton *save = tileSaveButton(row);
        save->setObjectName(QStringLiteral("aiItemSave"));
        connect(save, &QAbstractButton::clicked, this, [this, itemPosition] {
            m_menu.updateItem(m_position, itemPosition, m_itemName->text(), m_itemPrice->text());
        });
        line->addWidget(save);
    } else {
        auto *name = new QLabel(item.name, row);
        name->setObjectName(QStringLiteral("aiItemName"));
        name->setWordWrap(true);
        AppTextStyles::body(14, theme::color(theme::kTextPrimary)).applyTo(name);
        shareWidth(name);
        line->addWidget(name, 3);
        auto *price = new QLabel(CurrencyFormatter::toCurrency(item.price), row);
        price->setObjectName(QStringLiteral("aiItemPrice"));
        price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        AppTextStyles::semiBold(14, theme::color(theme::kBlack)).applyTo(price);
        shareWidth(price);
        line->addWidget(price, 1);
        auto *edit = new managemenu::ManageMenuEditButton(row);
        edit->setObjectName(QStringLiteral("aiItemEdit"));
        connect(edit, &QAbstractButton::clicked, this, [this, itemPosition] { startItemEditing(itemPosition); });
        line->addWidget(edit);
    }
    auto *remove = new managemenu::ManageMenuDeleteButton(row);
    remove->setObjectName(QStringLiteral("aiItemDelete"));
    connect(remove, &QAbstractButton::clicked, this, [this, itemPosition] { confirmRemoveItem(itemPosition); });
    line->addWidget(remove);
    return row;
}

void AiMenuExpansionTileWidget::startItemEditing(int itemPosition)
{
    // Guards against a click from a row that outlived its item in the list.
    if (itemPosition >= m_category.items.size())
        return;
    const MenuItemModel &item = m_category.items.at(itemPosition);
    // Overwrites whatever the shared fields held, including unsaved text of another open item,
    // before the mark moves here.
    m_itemName->setText(item.name);
    m_itemPrice->setText(QString::number(item.price, 'f', AppUtils::decimalPoint()));
    m_menu.startItemEditing(m_position, itemPosition);
}

void AiMenuExpansionTileWidget::confirmRemoveCategory()
{
    // The action runs later, after the user answers, so it captures the provider and the position
    // by value and does not touch the card, which may be gone by then.
    AIMenuProvider *menu = &m_menu;
    const int position = m_position;
    QCoro::connect(AiMenuDeleteDialog::ask(this, l10n::tr(kRemoveCategoryTitle), l10n::tr(kRemoveCategoryMessage),
                                           [menu, position] { menu->removeCategory(position); }),
                   this, [](bool) {});
}

void AiMenuExpansionTileWidget::confirmRemoveItem(int itemPosition)
{
    AIMenuProvider *menu = &m_menu;
    // As with the category, both positions are those at the time of the question.
    const int position = m_position;
    QCoro::connect(
        AiMenuDeleteDialog::ask(this, l10n::tr(kRemoveItemTitle), l10n::tr(kRemoveItemMessage),
                                [menu, position, itemPosition] { menu->removeItem(position, itemPosition); }),
        this, [](bool) {});
}

}   // namespace aimenu
