/*
 * Draws the screen where a user picks extra categories and extras for a menu item and sets the
 * mandatory, multiple and range rules of each category. The choices live in AssignExtraController:
 * a tap only calls one of its methods, and its changed signal runs AssignExtraScreen::refresh,
 * which reads the state back into the widgets. A wide screen shows the category list beside a
 * detail pane, while a phone shows cards that hold the open category's detail. The entries are
 * synced before the detail, because on a phone the detail is placed inside its card. Saving writes
 * into a shared result slot that is also wired into the done callback given to the base screen.
 */
#include "admin_module/manage_menu/customization/extras/assign_extra_screen.h"

#include "admin_module/manage_menu/customization/assignment_parts.h"
#include "admin_module/manage_menu/customization/extras/assign_extra_controller.h"
#include "admin_module/manage_menu/customization/variants/assign_variant_screen.h"
#include "admin_module/manage_menu/items/form/form_text.h"
#include "admin_module/manage_menu/items/screens/item_form_fields.h"
#include "admin_module/manage_menu/shared/manage_menu_action_bar.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>

namespace manageitem {

namespace {

constexpr int kCategoryPaneWidth = 300;
// Divides the list's width to find the number of columns, so it is a threshold for adding a column
// and not a minimum size set on the cells.
constexpr int kCellMinWidth = 300;
constexpr int kCellGap = 10;
constexpr QRgb kVegGreen = 0xFF15803D;

// A white box with a teal border while marked, grey otherwise; a tap
// anywhere on it (outside its buttons) reports.
class BorderedBox : public QAbstractButton {
public:
    explicit BorderedBox(QWidget *parent) : QAbstractButton(parent) { setCursor(Qt::PointingHandCursor); }
    // Does not ask for a repaint, unlike setMarked, so it belongs to the setup before the box is
    // first shown.
    void setFramed(bool framed) { m_framed = framed; }
    void setMarked(bool marked)
    {
        // A refresh calls this on every cell or entry, so an unchanged mark returns early and
        // costs no repaint.
        if (m_marked == marked)
            return;
        m_marked = marked;
        update();
    }
    // The size is taken from the layout placed inside the box. Without a layout an invalid size is
    // returned, which Qt reads as no preference.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override { return layout() ? layout()->minimumSize() : QSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // An unframed box paints nothing itself, but its child widgets still draw and it still
        // takes clicks. Card headers use this.
        if (!m_framed)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal width = m_marked ? 1.5 : 1;
        painter.setPen(QPen(theme::color(m_marked ? theme::kBrandTeal : theme::kGrey300), width));
        painter.setBrush(Qt::white);
        // The pen is centred on the outline, so the rectangle is pulled in by half the pen's
        // width. With a width of 1.5 each side moves in by 0.75, which keeps the whole stroke
        // inside the widget instead of clipping its outer half.
        painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 8, 8);
    }

private:
    bool m_marked = false;
    bool m_framed = true;
};

// The food-type mark: a square outline with a dot, green for veg.
class VegDot final : public QWidget {
public:
    VegDot(bool veg, QWidget *parent) : QWidget(parent), m_veg(veg) { setFixedSize(14, 14); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = m_veg ? QColor::fromRgba(kVegGreen) : theme::color(theme::kFailureRed);
        painter.setPen(QPen(color, 1.5));
        painter.setBrush(Qt::NoBrush);
        // The numbers fit the fixed 14 by 14 size: the outline starts at 0.75 and ends at 13.25,
        // and half of the 1.5 pen on each side reaches exactly 0 and 14. The dot runs from 3.5 to
        // 10.5, so both share the centre at 7.
        painter.drawRoundedRect(QRectF(0.75, 0.75, 12.5, 12.5), 3, 3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(QRectF(3.5, 3.5, 7, 7));
    }

private:
    bool m_veg;
};

// One rule toggle: a box, the title and a small grey subtitle.
class RulePill final : public BorderedBox {
public:
    RulePill(const QString &title, const QString &subtitle, QWidget *parent) : BorderedBox(parent)
    {
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(12, 8, 12, 8);
        line->setSpacing(10);
        m_box = new VariantSelectionCheckbox(this);
        m_box->setFixedSize(20, 20);
        // Clicks pass through the small box to the pill, so the pill's own clicked signal is the
        // one place a toggle comes from. Without this the box would swallow the tap and the pill
        // would not report it.
        m_box->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(m_box);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new ElidedLabel(title, this);
        name->setProperty("role", "strong");
        texts->addWidget(name);
        auto *hint = new ElidedLabel(subtitle, this);
        hint->setProperty("role", "hint");
        texts->addWidget(hint);
        line->addLayout(texts, 1);
    }
    // Changes the look only and emits nothing to the controller. A tap does not call it directly;
    // the new state arrives through ExtraCategoryDetail::refresh once the controller has changed.
    void setOn(bool on)
    {
        m_box->setOn(on);
        setMarked(on);
    }
    bool isOn() const { return m_box->isOn(); }

private:
    VariantSelectionCheckbox *m_box;
};

// One extra: its box, food-type mark, name and price.
class ExtraCell final : public BorderedBox {
public:
    // The ids are copied and the name, price and food-type mark are set once from the item, which
    // is not kept. Later refreshes change only the chosen state, so new item data needs a new
    // cell.
    ExtraCell(AssignExtraController &controller, qint64 categoryId, const manageextra::ManageExtraItemModel &item,
              QWidget *parent)
        : BorderedBox(parent), m_controller(controller), m_categoryId(categoryId), m_id(item.ingredientId)
    {
        setObjectName(QStringLiteral("extraCell%1").arg(m_id));
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(10);
        m_box = new VariantSelectionCheckbox(this);
        line->addWidget(m_box);
        line->addWidget(new VegDot(item.isVeg == 1, this));
        m_name = new ElidedLabel(item.ingredientName, this);
        // An ignored width policy stops a long name from widening the cell. The label takes
        // whatever the row has left, and the price keeps its own width.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(m_name, 1);
        // An extra with isSize equal to 1 shows a grey label in place of an amount; the others
        // show their formatted price in teal.
        auto *price = new QLabel(
            item.isSize == 1 ? l10n::tr("managemenu_size_priced") : CurrencyFormatter::toCurrency(item.price), this);
        price->setObjectName(QStringLiteral("extraPrice"));
        assignment::paintText(price, item.isSize == 1 ? theme::kGrey500 : theme::kBrandTeal);
        line->addWidget(price);
        // The box and the cell around it share one handler. A click on the box is consumed there
        // and does not reach the cell, so a tap toggles the extra once and not twice.
        const auto toggle = [this] { m_controller.toggleItem(m_categoryId, m_id); };
        connect(m_box, &QAbstractButton::clicked, this, toggle);
        connect(this, &QAbstractButton::clicked, this, toggle);
        refresh();
    }
    // Takes the chosen state from the controller each time, so the box, border and name colour
    // cannot drift apart even if the click changed the box by itself.
    void refresh()
    {
        const bool chosen = m_controller.isItemSelected(m_categoryId, m_id);
        m_box->setOn(chosen);
        setMarked(chosen);
        assignment::paintText(m_name, chosen ? theme::kBlack : theme::kGrey500);
    }

private:
    AssignExtraController &m_controller;
    qint64 m_categoryId;
    qint64 m_id;
    VariantSelectionCheckbox *m_box;
    QLabel *m_name;
};

// The returned frame belongs to the parent, but the caller still has to add it to a layout.
QWidget *borderedNote(const QString &text, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setProperty("role", "panel");
    auto *line = new QVBoxLayout(box);
    line->setContentsMargins(14, 12, 14, 12);
    auto *label = new QLabel(text, box);
    label->setWordWrap(true);
    label->setProperty("role", "hint");
    line->addWidget(label);
    return box;
}

// The equal stretches above and below keep the icon, heading and hint in the vertical middle at
// any height. It serves both the empty category list and the pane with nothing open.
QWidget *centredMessage(const QString &icon, const QString &title, const QString &hint, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setSpacing(8);
    column->addStretch(1);
    auto *mark = new QLabel(icon, box);
    mark->setAlignment(Qt::AlignCenter);
    QFont big = mark->font();
    big.setPixelSize(36);
    mark->setFont(big);
    assignment::paintText(mark, theme::kGrey500);
    column->addWidget(mark);
    auto *heading = new QLabel(title, box);
    heading->setProperty("role", "sectionHeading");
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto *below = new QLabel(hint, box);
    below->setProperty("role", "hint");
    below->setAlignment(Qt::AlignCenter);
    below->setWordWrap(true);
    column->addWidget(below);
    column->addStretch(1);
    return box;
}

// A category's tile (wide) or card (narrow): box, name, count line and a
// chevron or arrow; a card also holds the open category's detail.
class CategoryEntry final : public QFrame {
public:
    // Keeps its own copy of the category, since the controller's list can be replaced by a reload.
    // The count and the chevron stay blank until refresh is called; syncEntries does that right
    // after making an entry.
    CategoryEntry(AssignExtraController &controller, const manageextra::ManageExtraCategoryModel &category, bool card,
                  QWidget *parent)
        : QFrame(parent), m_controller(controller), m_category(category), m_card(card)
    {
        setObjectName(QStringLiteral("extraCategory%1").arg(category.customCatId));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_header = new BorderedBox(this);
        m_header->setObjectName(QStringLiteral("extraCategoryHeader"));
        // A card's border goes round its open body too.
        m_header->setFramed(!card);
        auto *line = new QHBoxLayout(m_header);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(10);
        m_box = new ExtraTriStateCheckbox(m_header);
        line->addWidget(m_box);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_name = new ElidedLabel(category.customCatName, m_header);
        m_name->setProperty("role", "strong");
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(m_name);
        // Painted with its palette, so the count takes the teal or grey of its state.
        m_count = new ElidedLabel(QString(), m_header);
        m_count->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_count->setObjectName(QStringLiteral("extraCategoryCount"));
        texts->addWidget(m_count);
        line->addLayout(texts, 1);
        m_chevron = new QLabel(m_header);
        assignment::paintText(m_chevron, theme::kGrey500);
        line->addWidget(m_chevron);
        column->addWidget(m_header);
        const qint64 id = category.customCatId;
        // On a wide screen ticking the box also opens the category, so its extras appear in the
        // pane beside it. On a card this handler leaves opening to a tap on the header.
        connect(m_box, &QAbstractButton::clicked, this, [this, id] {
            // The copy may be replaced by the tap's redraw.
            const manageextra::ManageExtraCategoryModel category = m_category;
            m_controller.toggleCategory(category);
            if (!m_card)
                m_controller.openCategory(id);
        });
        // A card asks to toggle, so a second tap can fold its body away. A tile asks only to open,
        // so tapping the open tile again is no request to close the pane.
        connect(m_header, &QAbstractButton::clicked, this, [this, id] {
            if (m_card)
                m_controller.toggleOpenCategory(id);
            else
                m_controller.openCategory(id);
        });
    }

    ExtraTriStateCheckbox *box() const { return m_box; }
    const manageextra::ManageExtraCategoryModel &category() const { return m_category; }
    // Updates the copy and the name only. The box, count and chevron follow with refresh, which
    // has to come afterwards because it takes the total from this copy.
    void setCategory(const manageextra::ManageExtraCategoryModel &category)
    {
        m_category = category;
        m_name->setText(category.customCatName);
    }
    // The cast holds because the constructor installs a QVBoxLayout on this frame. On phones
    // syncDetail uses it to put the detail below the header.
    QVBoxLayout *column() const { return static_cast<QVBoxLayout *>(layout()); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // A tile gets its border from the header box. A card's header is unframed, so the card
        // paints the border itself, here.
        if (!m_card) {
            QFrame::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal width = m_chosen ? 1.5 : 1;
        painter.setPen(QPen(theme::color(m_chosen ? theme::kBrandTeal : theme::kGrey300), width));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 8, 8);
    }

public:
    // The chosen count comes from the controller and the total from the stored category. With 2 of
    // 5 extras chosen the line gives both numbers in teal; with none chosen it gives only the
    // total of 5, in grey.
    void refresh()
    {
        const qint64 id = m_category.customCatId;
        const int chosen = m_controller.selectedItemCount(id);
        const int total = int(m_category.items.size());
        // With no category open the optional is empty and compares unequal to every id, so the
        // entry shows as closed.
        const bool open = m_controller.activeId() == id;
        m_box->setSelection(m_controller.selectionFor(m_category));
        m_header->setMarked(open);
        // The card's border depends only on whether something is chosen. Going from 0 to 1 chosen
        // repaints it, going from 1 to 2 does not.
        if (m_card && m_chosen != (chosen > 0)) {
            m_chosen = chosen > 0;
            update();
        }
        assignment::paintText(m_name, chosen > 0 ? theme::kBlack : theme::kGrey500);
        m_count->setText(chosen > 0 ? assignment::counted("managemenu_count_of_total_selected", chosen, total)
                                    : assignment::counted("managemenu_extras_count", total));
        assignment::paintText(m_count, chosen > 0 ? theme::kBrandTeal : theme::kGrey500);
        // A card's arrow points up while it is open and down while it is closed. A tile's mark
        // stays the same, because its detail shows elsewhere and the teal border marks the open
        // one.
        m_chevron->setText(m_card ? (open ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC"))
                                  : QStringLiteral("\u203A"));
    }

private:
    AssignExtraController &m_controller;
    manageextra::ManageExtraCategoryModel m_category;
    bool m_card;
    BorderedBox *m_header;
    ExtraTriStateCheckbox *m_box;
    QLabel *m_name;
    QLabel *m_count;
    QLabel *m_chevron;
    bool m_chosen = false;
};

// The area takes ownership of the content. The content is resized to the viewport's width and
// there is no horizontal bar, so the content has to fit by eliding, wrapping or using fewer
// columns.
QScrollArea *scrolling(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

}   // namespace

ExtraTriStateCheckbox::ExtraTriStateCheckbox(QWidget *parent)
    : AssignmentBox(parent), m_selection(ExtraCategorySelection::none)
{
}

// Only the mark is set from the selection: a dash stands for some but not all extras chosen. What
// a tap does is decided by the controller through CategoryEntry.
void ExtraTriStateCheckbox::setSelection(ExtraCategorySelection selection)
{
    m_selection = selection;
    switch (selection) {
    case ExtraCategorySelection::none:
        setMark(Mark::none);
        return;
    case ExtraCategorySelection::partial:
        setMark(Mark::dash);
        return;
    case ExtraCategorySelection::all:
        setMark(Mark::check);
        return;
    }
}

// The cells are made once from the given category and afterwards only rearranged or refreshed. An
// empty category gets a note and no cells, which leaves m_order empty, and place relies on that to
// leave the note alone.
ExtraItemList::ExtraItemList(AssignExtraController &controller, const manageextra::ManageExtraCategoryModel &category,
                             bool compact, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_categoryId(category.customCatId), m_compact(compact)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCellGap);
    if (category.items.isEmpty()) {
        column->addWidget(borderedNote(l10n::tr("managemenu_no_extras_in_this_category_yet_add_one"), this));
        return;
    }
    for (const auto &item : category.items) {
        auto *cell = new ExtraCell(controller, m_categoryId, item, this);
        m_order.append(cell);
        m_cells.insert(item.ingredientId, cell);
    }
    // The width is not final yet because the parent layout has not run. This gives a first
    // arrangement, and resizeEvent corrects it when the real width arrives.
    place();
}

// Integer division, then a clamp to between 1 and 3: a width of 250 gives 0 and is raised to 1,
// 899 gives 2, 900 gives 3, and 1500 gives 5 and is cut to 3. The gaps are not counted, so at 600
// two cells of about 295 share the row.
int ExtraItemList::columnsFor(int width, bool compact)
{
    if (compact)
        return 1;
    return std::clamp(width / kCellMinWidth, 1, 3);
}

void ExtraItemList::place()
{
    if (m_order.isEmpty())
        return;
    const int columns = columnsFor(width(), m_compact);
    // A resize that keeps the column count needs no work here, because the existing rows stretch
    // by themselves. Only crossing a threshold rebuilds them.
    if (columns == m_columns)
        return;
    m_columns = columns;
    auto *column = static_cast<QVBoxLayout *>(layout());
    // Takes the old rows apart before new ones are made. Deleting a layout item does not delete
    // the widget it refers to, so the cells survive as children of this list and can be added
    // again.
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QLayout *line = item->layout()) {
            while (line->count() > 0)
                delete line->takeAt(0);
        }
        delete item;
    }
    // Each pass fills one row, and a short last row is padded with stretches so its cells do not
    // spread over the full width. With 5 cells in 3 columns the rows start at 0 and 3, and the
    // second holds cells 3 and 4 and one stretch.
    for (int start = 0; start < m_order.size(); start += columns) {
        auto *line = new QHBoxLayout;
        line->setSpacing(kCellGap);
        for (int index = start; index < start + columns; ++index) {
            if (index < m_order.size())
                line->addWidget(m_order.at(index), 1);
            else
                line->addStretch(1);
        }
        column->addLayout(line);
    }
}

void ExtraItemList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void ExtraItemList::refresh()
{
    // The cast is valid because the constructor appends nothing but ExtraCell objects to m_order.
    // For an empty category the loop does nothing.
    for (QWidget *cell : std::as_const(m_order))
        static_cast<ExtraCell *>(cell)->refresh();
}

// Built for one category as it stood at one revision and keeps a copy of it. Changes of choice go
// through refresh, while another open category or a reloaded list makes syncDetail build a new
// detail.
ExtraCategoryDetail::ExtraCategoryDetail(AssignExtraController &controller,
                                         const manageextra::ManageExtraCategoryModel &category, bool compact,
                                         bool withHeader, std::function<void()> newExtra, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_category(category)
{
    setObjectName(QStringLiteral("extraCategoryDetail"));
    const qint64 id = category.customCatId;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(compact ? 12 : 0, compact ? 4 : 0, compact ? 12 : 0, compact ? 12 : 0);
    column->setSpacing(12);
    if (withHeader) {
        auto *head = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = new ElidedLabel(category.customCatName, this);
        name->setProperty("role", "sectionHeading");
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(name);
        m_count = new QLabel(this);
        m_count->setProperty("role", "hint");
        texts->addWidget(m_count);
        head->addLayout(texts, 1);
        managemenu::ManageMenuButton::Look text;
        text.outlined = true;
        // A transparent border on the outlined look leaves the button reading as plain text beside
        // the heading.
        text.borderColor = Qt::transparent;
        text.height = 36;
        auto *action = new managemenu::ManageMenuButton(QString(), {}, text, this);
        action->setObjectName(QStringLiteral("extraHeaderAction"));
        m_action = action;
        head->addWidget(action);
        // One button serves both directions, decided at the click from the current count: with 3
        // of 5 chosen it selects all, with 5 of 5 it clears. The comparison must match the one in
        // refresh that picks the button's label, or the label would promise the opposite action.
        connect(action, &QPushButton::clicked, this, [this] {
            const manageextra::ManageExtraCategoryModel category = m_category;
            if (m_controller.selectedItemCount(category.customCatId) >= category.items.size())
                m_controller.clearCategory(category.customCatId);
            else
                m_controller.selectAllIn(category);
        });
        column->addLayout(head);
    }

    m_hint = borderedNote(l10n::tr("managemenu_tick_the_extras_hint"), this);
    column->addWidget(m_hint);
    auto *rules = new QFrame(this);
    m_rules = rules;
    rules->setObjectName(QStringLiteral("extraSelectionRules"));
    rules->setProperty("role", "panel");
    auto *rulesColumn = new QVBoxLayout(rules);
    rulesColumn->setContentsMargins(14, 12, 14, 12);
    rulesColumn->setSpacing(10);
    auto *caption = new QLabel(l10n::tr("managemenu_selection_rules"), rules);
    caption->setProperty("role", "itemFieldLabel");
    rulesColumn->addWidget(caption);
    auto *mandatory =
        new RulePill(l10n::tr("managemenu_mandatory"), l10n::tr("managemenu_customer_must_choose"), rules);
    mandatory->setObjectName(QStringLiteral("extraMandatoryPill"));
    auto *multiple = new RulePill(l10n::tr("managemenu_multiple"), l10n::tr("managemenu_more_than_one_allowed"), rules);
    multiple->setObjectName(QStringLiteral("extraMultiplePill"));
    m_mandatory = mandatory;
    m_multiple = multiple;
    // The two layouts are stacked in the compact form and side by side otherwise. The cast gives
    // both branches of the condition a common pointer type, which they would otherwise lack.
    QBoxLayout *pills = compact ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    pills->setSpacing(10);
    pills->addWidget(mandatory, 1);
    pills->addWidget(multiple, 1);
    rulesColumn->addLayout(pills);
    connect(mandatory, &QAbstractButton::clicked, this, [this, id] { m_controller.toggleMandatory(id); });
    connect(multiple, &QAbstractButton::clicked, this, [this, id] { m_controller.toggleMultiple(id); });
    // The range sits inside the rules frame, so it is seen only when the frame is visible as well
    // as the multiple rule being on.
    m_range = new QWidget(rules);
    auto *rangeColumn = new QVBoxLayout(m_range);
    rangeColumn->setContentsMargins(0, 0, 0, 0);
    rangeColumn->setSpacing(8);
    auto *rule = new QFrame(m_range);
    rule->setProperty("role", "rule");
    rule->setFixedHeight(1);
    rangeColumn->addWidget(rule);
    auto *fields = new QHBoxLayout;
    fields->setSpacing(16);
    // The fields edit texts owned by the controller, not by this widget. What was typed therefore
    // survives when the detail is rebuilt, for example after opening another category and coming
    // back.
    const auto rangeField = [this](FormText &text, const QString &label, const QString &name) {
        auto *field = new MenuTextField(text, label, FieldKind::quantity, m_range);
        field->setHint(QStringLiteral("1"));
        field->setFixedWidth(100);
        field->lineEdit()->setAlignment(Qt::AlignCenter);
        // This only guides on-screen keyboards; it does not restrict what a hardware keyboard can
        // type.
        field->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
        field->lineEdit()->setObjectName(name);
        return field;
    };
    m_minimum =
        rangeField(controller.minControllerFor(id), l10n::tr("managemenu_minimum"), QStringLiteral("extraMinimum"));
    m_maximum =
        rangeField(controller.maxControllerFor(id), l10n::tr("managemenu_maximum"), QStringLiteral("extraMaximum"));
    fields->addWidget(m_minimum);
    fields->addWidget(m_maximum);
    fields->addStretch(1);
    rangeColumn->addLayout(fields);
    auto *rangeHint = new QLabel(l10n::tr("managemenu_minimum_starts_at_one"), m_range);
    rangeHint->setProperty("role", "hint");
    rangeHint->setWordWrap(true);
    rangeColumn->addWidget(rangeHint);
    rulesColumn->addWidget(m_range);
    column->addWidget(rules);

    auto *itemsCaption = new QLabel(l10n::tr("managemenu_extras_in_this_category"), this);
    itemsCaption->setProperty("role", "itemFieldLabel");
    column->addWidget(itemsCaption);
    m_items = new ExtraItemList(controller, category, compact, this);
    column->addWidget(m_items);
    // Without a creator callback the button is left out altogether.
    if (newExtra) {
        managemenu::ManageMenuButton::Look outlined;
        outlined.outlined = true;
        if (compact) {
            outlined.borderColor = Qt::transparent;
            outlined.height = 36;
        }
        auto *add = new managemenu::ManageMenuButton(l10n::tr("managemenu_new_extra"), assignment::newMasterIcon(),
                                                     outlined, this);
        add->setObjectName(QStringLiteral("newExtra"));
        if (!compact)
            add->setFixedWidth(200);
        column->addWidget(add, 0, Qt::AlignLeft);
        connect(add, &QPushButton::clicked, this, std::move(newExtra));
    }
    column->addStretch(1);
    // Has to come last, because refresh uses the hint, rules, pills, range and item list made
    // above.
    refresh();
}

void ExtraCategoryDetail::refresh()
{
    const qint64 id = m_category.customCatId;
    const int chosen = m_controller.selectedItemCount(id);
    const int total = int(m_category.items.size());
    // The count label and the header button are made together, and only with a header, so testing
    // one covers both. A card shows the count in its own header instead.
    if (m_count) {
        m_count->setText(assignment::counted("managemenu_count_of_total_selected", chosen, total));
        m_action->setText(l10n::tr(chosen >= total ? "managemenu_clear_all" : "managemenu_select_all"));
    }
    // The hint and the rules take turns: with nothing chosen the hint explains what to do, and
    // from the first chosen extra on the rules replace it.
    m_hint->setVisible(chosen == 0);
    m_rules->setVisible(chosen > 0);
    // The casts are valid because the constructor stores only RulePill objects in these two
    // members.
    static_cast<RulePill *>(m_mandatory)->setOn(m_controller.isMandatory(id));
    static_cast<RulePill *>(m_multiple)->setOn(m_controller.isMultiple(id));
    m_range->setVisible(m_controller.isMultiple(id));
    m_items->refresh();
}

// Creates the empty result slot and passes it on. It has to exist before the private constructor
// runs, since that one needs the same slot both for the base class and for m_result.
AssignExtraScreen::AssignExtraScreen(std::unique_ptr<AssignExtraController> controller, QString itemName,
                                     ExtraCreators creators, Done done, QWidget *parent)
    : AssignExtraScreen(std::move(controller), std::move(itemName), std::move(creators), std::move(done),
                        std::make_shared<std::optional<QList<AssignedExtraModel>>>(), parent)
{
}

// The base class is initialised before the members, so the title can still read the controller and
// handBack can still take the result before both are moved into place. Using m_controller or
// m_result in the base arguments would read members that do not exist yet.
AssignExtraScreen::AssignExtraScreen(std::unique_ptr<AssignExtraController> controller, QString itemName,
                                     ExtraCreators creators, Done done, Result result, QWidget *parent)
    : AssignmentScreen(l10n::tr(controller->saveOnAssign() ? "managemenu_add_extras" : "managemenu_manage_extras"),
                       assignment::handBack(result, std::move(done)), parent),
      m_controller(std::move(controller)), m_itemName(std::move(itemName)), m_creators(std::move(creators)),
      m_result(std::move(result))
{
    setObjectName(QStringLiteral("assignExtraScreen"));
    // Connected before loading starts, so a changed signal sent early in loadExtras already
    // reaches the screen.
    connect(m_controller.get(), &AssignExtraController::changed, this, &AssignExtraScreen::refresh);
    rebuild();
    // The coroutine starts running at the call, and dropping the task does not stop it. There is
    // no result to wait for, because failures are toasted by the controller and progress arrives
    // through changed.
    auto loading = m_controller->loadExtras();
    Q_UNUSED(loading);
}

AssignExtraScreen::~AssignExtraScreen()
{
    // The controller is a member and is destroyed only after this body has run. Cutting the
    // connection first keeps a late changed signal from calling refresh on a screen that is partly
    // torn down.
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

// Gives null for a category that has no entry at the moment, so callers must check the result.
ExtraTriStateCheckbox *AssignExtraScreen::boxOf(qint64 categoryId) const
{
    auto *entry = static_cast<CategoryEntry *>(m_entries.value(categoryId));
    return entry ? entry->box() : nullptr;
}

QWidget *AssignExtraScreen::buildSections(bool phone)
{
    m_narrow = phone;
    // The pointers into an earlier set of sections are only forgotten here, not deleted. They must
    // be cleared before refresh runs below, or the sync steps would work on widgets of the old
    // layout.
    m_entries.clear();
    m_detail = nullptr;
    m_shownDetailId.reset();
    // The controller's revision starts at 0, so -1 makes the first syncDetail count as a change.
    // Clearing the id is not enough: with nothing open the empty ids would match, and the page for
    // that state would not be chosen.
    m_shownRevision = -1;
    m_detailStates = nullptr;
    auto *sections = new QWidget;
    QVBoxLayout *column = assignment::sectionsColumn(sections, m_itemName, QStringLiteral("assignExtraItemName"));

    // The category list: loader, empty state or entries.
    auto *listPane = new QWidget;
    auto *listColumn = new QVBoxLayout(listPane);
    listColumn->setContentsMargins(phone ? 0 : 12, phone ? 0 : 12, phone ? 0 : 12, phone ? 0 : 12);
    listColumn->setSpacing(10);
    if (!phone) {
        auto *heading = new QLabel(l10n::tr("managemenu_extra_categories"), listPane);
        heading->setProperty("role", "itemFieldLabelStrong");
        listColumn->addWidget(heading);
    }
    m_states = new QStackedWidget(listPane);
    m_states->setObjectName(QStringLiteral("extraListStates"));
    m_loader = assignment::loaderPane(m_states);
    m_states->addWidget(m_loader);
    m_empty = centredMessage(QStringLiteral("\U0001F37D"), l10n::tr("managemenu_no_extras_yet"),
                             l10n::tr("managemenu_create_extra_categories_hint"), m_states);
    m_empty->setObjectName(QStringLiteral("extraEmptyState"));
    m_states->addWidget(m_empty);
    auto *entries = new QWidget;
    m_entriesColumn = new QVBoxLayout(entries);
    m_entriesColumn->setContentsMargins(0, 0, 0, 0);
    m_entriesColumn->setSpacing(10);
    // The stretch takes up the spare height, so a few entries are not spread over the whole pane.
    m_entriesColumn->addStretch(1);
    m_listHost = scrolling(entries, m_states);
    m_states->addWidget(m_listHost);
    listColumn->addWidget(m_states, 1);
    // The button appears only when the caller supplied a way to create categories.
    if (m_creators.newCategory) {
        managemenu::ManageMenuButton::Look outlined;
        outlined.outlined = true;
        outlined.fullWidth = true;
        auto *add = new managemenu::ManageMenuButton(l10n::tr("managemenu_new_extra_category"),
                                                     assignment::newMasterIcon(), outlined, listPane);
        add->setObjectName(QStringLiteral("newExtraCategory"));
        listColumn->addWidget(add);
        connect(add, &QPushButton::clicked, this, [this] {
            auto creating = newCategory();
            Q_UNUSED(creating);
        });
    }

    if (phone) {
        column->addWidget(listPane, 1);
    } else {
        auto *panel = new QFrame(sections);
        panel->setObjectName(QStringLiteral("extraPanel"));
        panel->setProperty("role", "panel");
        auto *panes = new QHBoxLayout(panel);
        panes->setContentsMargins(1, 1, 1, 1);
        panes->setSpacing(0);
        listPane->setParent(panel);
        // The list keeps its width, and the detail pane, added with a stretch of 1, takes all that
        // is left.
        listPane->setFixedWidth(kCategoryPaneWidth);
        panes->addWidget(listPane);
        auto *divider = new QFrame(panel);
        divider->setProperty("role", "verticalDivider");
        divider->setFixedWidth(1);
        panes->addWidget(divider);
        m_detailStates = new QStackedWidget(panel);
        m_nothingOpen = centredMessage(QStringLiteral("\U0001F446"), l10n::tr("managemenu_pick_a_category"),
                                       l10n::tr("managemenu_choose_one_on_the_left"), m_detailStates);
        m_nothingOpen->setObjectName(QStringLiteral("extraNothingOpen"));
        // The order of the pages matters: this one has index 0 and the scrolled detail added below
        // has index 1, which syncDetail selects by number.
        m_detailStates->addWidget(m_nothingOpen);
        auto *detailHost = new QWidget;
        m_detailColumn = new QVBoxLayout(detailHost);
        m_detailColumn->setContentsMargins(16, 16, 16, 16);
        m_detailStates->addWidget(scrolling(detailHost, m_detailStates));
        panes->addWidget(m_detailStates, 1);
        column->addWidget(panel, 1);
    }
    // Fills the new widgets from the controller's present state at once, because a rebuild does
    // not by itself bring a changed signal.
    refresh();
    return sections;
}

QWidget *AssignExtraScreen::buildActions(bool phone)
{
    QWidget *bar =
        actionBar(phone, {{}, {}, {}, QStringLiteral("assignExtraCancel"), QStringLiteral("assignExtraSave")});
    // The new bar has to pick up the saving state, which refresh sets in its first step, so a bar
    // built during a save shows it.
    refresh();
    return bar;
}

// Runs on every changed signal and after either part of the screen is built. The saving state
// comes first because it does not depend on the sections, and the guard covers a call made before
// buildSections has set m_states.
void AssignExtraScreen::refresh()
{
    showSaving(m_controller->isSaving());
    if (!m_states)
        return;
    assignment::showPage(m_states, m_loader, m_empty, m_listHost, m_controller->isLoading(),
                         m_controller->count() == 0);
    // This order is required: on a phone syncDetail looks up the card in m_entries, so cards must
    // have been added or removed before.
    syncEntries();
    syncDetail();
}

// Whether a card or a tile is made depends on m_narrow, which buildSections sets before its
// refresh leads here.
QWidget *AssignExtraScreen::makeEntry(const manageextra::ManageExtraCategoryModel &category)
{
    return new CategoryEntry(*m_controller, category, m_narrow, m_entriesColumn->parentWidget());
}

// Entries are matched to categories by customCatId, so one that is still listed can keep its
// widget and only be updated.
void AssignExtraScreen::syncEntries()
{
    assignment::syncRows(
        m_entries, m_entriesColumn, m_controller->categories(),
        [](const manageextra::ManageExtraCategoryModel &category) { return category.customCatId; },
        [this](const manageextra::ManageExtraCategoryModel &category) { return makeEntry(category); },
        [](QWidget *widget, const manageextra::ManageExtraCategoryModel &category, int, bool made) {
            auto *entry = static_cast<CategoryEntry *>(widget);
            // A new entry already holds this category, and an equal one needs no relabelling. The
            // refresh after it is still needed each time, because the chosen extras can change
            // while the category data stays the same.
            if (!made && !(entry->category() == category))
                entry->setCategory(category);
            entry->refresh();
        },
        [this](QWidget *entry) {
            // On a phone the detail is a child of its card and is destroyed with it, so the
            // pointer must be dropped here or syncDetail would use a deleted widget. On a wide
            // screen the parent is the detail pane, which matches no entry.
            if (entry == (m_detail ? m_detail->parentWidget() : nullptr))
                m_detail = nullptr;
        });
}

void AssignExtraScreen::syncDetail()
{
    const manageextra::ManageExtraCategoryModel *open = m_controller->activeCategory();
    const std::optional<qint64> openId = open ? std::optional<qint64>(open->customCatId) : std::nullopt;
    // Both parts are needed: the id catches another category being opened, the revision catches
    // new data for the same one. If category 7 was shown at revision 2 and is still open at
    // revision 2, the widgets stay, and so do the focus and cursor in the range fields.
    const bool same = openId == m_shownDetailId && m_controller->revision() == m_shownRevision;
    if (same) {
        if (m_detail)
            m_detail->refresh();
        return;
    }
    // Another category opened or the list was reloaded: the detail is built afresh.
    if (m_detail) {
        // The change may come from a click inside this very detail, so deleting it at once would
        // destroy a widget that is still handling its event. Hiding it first takes it out of view
        // and out of the layout until the deletion happens.
        m_detail->hide();
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    // Recorded before the early returns below, so a state with nothing open also counts as shown
    // and is not worked through again on each signal.
    m_shownDetailId = openId;
    m_shownRevision = m_controller->revision();
    std::function<void()> newExtra;
    if (m_creators.newExtra) {
        newExtra = [this] {
            // The explicit this is needed because the local variable newExtra hides the method of
            // the same name.
            auto creating = this->newExtra();
            Q_UNUSED(creating);
        };
    }
    if (m_narrow) {
        if (!open)
            return;
        auto *entry = static_cast<CategoryEntry *>(m_entries.value(open->customCatId));
        if (!entry)
            return;
        // Compact and without a header, since the card above it already shows the name and the
        // count. Being a child of the card, it is drawn inside the card's border.
        m_detail = new ExtraCategoryDetail(*m_controller, *open, true, false, std::move(newExtra), entry);
        entry->column()->addWidget(m_detail);
        return;
    }
    if (!open) {
        m_detailStates->setCurrentWidget(m_nothingOpen);
        return;
    }
    m_detail =
        new ExtraCategoryDetail(*m_controller, *open, false, true, std::move(newExtra), m_detailColumn->parentWidget());
    m_detailColumn->addWidget(m_detail);
    // Index 1 is the scroll area around the detail, added in buildSections after the page for
    // nothing open.
    m_detailStates->setCurrentIndex(1);
}

// The screen closes only when saveInto yields true; otherwise it stays open with the choices still
// in the controller. The slot passed along is the one the constructor gave to handBack.
QCoro::Task<> AssignExtraScreen::save()
{
    auto saving = assignment::saveInto(this, *m_controller, m_result);
    if (co_await std::move(saving))
        finish(true);
}

QCoro::Task<> AssignExtraScreen::newCategory()
{
    if (!m_creators.newCategory)
        co_return;
    // The screen can be destroyed while the creator is still open, and the coroutine would then
    // resume with a dangling this. The guarded pointer turns null in that case and is checked
    // before m_controller is touched.
    QPointer<AssignExtraScreen> self(this);
    auto creating = m_creators.newCategory(window());
    const bool created = co_await std::move(creating);
    // A creator that reports false made nothing, so the list is not loaded again.
    if (!self || !created)
        co_return;
    auto reloading = m_controller->reloadAfterCreate();
    co_await std::move(reloading);
}

QCoro::Task<> AssignExtraScreen::newExtra()
{
    // The id and name are read before the wait, and the pointer is not used after it, because the
    // controller may have replaced its list by then. With no category open there is nothing to add
    // the extra to, so the method ends.
    const manageextra::ManageExtraCategoryModel *open = m_controller->activeCategory();
    if (!m_creators.newExtra || !open)
        co_return;
    QPointer<AssignExtraScreen> self(this);
    auto creating = m_creators.newExtra(window(), open->customCatId, open->customCatName);
    const bool created = co_await std::move(creating);
    if (!self || !created)
        co_return;
    auto reloading = m_controller->reloadAfterCreate();
    co_await std::move(reloading);
}

}   // namespace manageitem
