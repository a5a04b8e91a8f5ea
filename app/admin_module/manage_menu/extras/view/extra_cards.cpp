/*
 * Shows extras as a scrolling column of cards, one per category, each with a header and a row for
 * each of its extras. The list takes the categories through showCategories(), matches them to
 * existing cards by category id and passes each card its data; a card rebuilds its widgets when
 * the data, the layout or a busy marker differs. Busy markers are read from the controller while
 * the widgets are built, and clicks go to the controller's toggles or to the action callbacks.
 * Results come back with the next showCategories() call, so one must follow each change of the
 * controller's lists or markers.
 */
#include "admin_module/manage_menu/extras/view/extra_cards.h"

#include "admin_module/manage_menu/extras/state/manage_extra_controller.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_deleting.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "admin_module/manage_menu/shared/manage_menu_painting.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/controls/wrap_layout.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace manageextra {

namespace {

constexpr QRgb kVegGreen = 0xFF15803D;
constexpr QSize kCheckSize{22, 22};
const QSize kSquare{managemenu::paint::kSquareButton, managemenu::paint::kSquareButton};

// Busy wins over enabled: while the status request runs, the spinner replaces both the tick and
// the empty box.
void paintCheck(QPainter *painter, const QRect &rect, bool enabled, bool busy)
{
    painter->setRenderHint(QPainter::Antialiasing);
    if (busy) {
        managemenu::paint::spinner(painter, rect, theme::color(theme::kBrandTeal), 16);
        return;
    }
    // A pen is centred on the edge it draws, so 0.75 px of the 1.5 px outline falls outside the
    // box. The inset of 1 px keeps that half from being cut off at the rim of the control.
    const QRectF box = QRectF(rect).adjusted(1, 1, -1, -1);
    if (enabled) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::color(theme::kBrandTeal));
        painter->drawRoundedRect(box, 4, 4);
        painter->setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        // The tick's corners are fractions of the box, so it scales with the control. For the 22
        // px check the box runs from 1 to 21, and the tick goes from (6, 11) down to (9.6, 15) and
        // up to (16.2, 7.4).
        tick.moveTo(box.left() + box.width() * 0.25, box.center().y());
        tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.7);
        tick.lineTo(box.left() + box.width() * 0.76, box.top() + box.height() * 0.32);
        // drawPath() also fills an open path as if it were closed; with the teal brush still set,
        // the tick would be painted as a shape instead of two strokes.
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(tick);
    } else {
        painter->setPen(QPen(theme::color(theme::kGrey500), 1.5));
        painter->setBrush(Qt::white);
        painter->drawRoundedRect(box, 4, 4);
    }
}

// A square outline with a dot: green for vegetarian, red otherwise.
QLabel *vegMark(bool veg, QWidget *parent)
{
    // Painted at twice the shown size for sharp edges on dense screens: 32 pixels at a ratio of 2
    // make a mark of 16 by 16, and the 3 px pen comes out 1.5 wide.
    QPixmap mark(32, 32);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = theme::color(veg ? kVegGreen : theme::kFailureRed);
    painter.setPen(QPen(colour, 3));
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(16, 16), 7, 7);
    painter.end();
    auto *label = new QLabel(parent);
    // Set after painting on purpose: a painter opened on a pixmap that already has ratio 2 would
    // scale the coordinates above, and the mark would run out of the picture.
    mark.setDevicePixelRatio(2);
    label->setPixmap(mark);
    label->setFixedSize(16, 16);
    label->setObjectName(QStringLiteral("extraVegMark"));
    label->setProperty("veg", veg);
    return label;
}

// A size's price on a light rounded chip.
class SizeChip : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Paints the chip's ground first and lets QLabel draw the text over it.
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::color(theme::kGrey300), 1));
        painter.setBrush(theme::color(theme::kGrey100));
        // The half-pixel inset puts the 1 px outline on whole pixels and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        // The base class opens its own painter on this widget, and a widget can have one active
        // painter at a time, so this one has to end first.
        painter.end();
        QLabel::paintEvent(event);
    }
};

QLabel *sizeChip(const ManageExtraItemSizeModel &size, QWidget *parent)
{
    auto *chip = new SizeChip(size.sizeName + QStringLiteral("  ") + CurrencyFormatter::toCurrency(size.price), parent);
    chip->setObjectName(QStringLiteral("extraSizeChip"));
    chip->setContentsMargins(8, 3, 8, 3);
    AppTextStyles::body(12, theme::color(theme::kTextPrimary)).applyTo(chip);
    return chip;
}

// Picks one of three forms: a hint when the extra is priced by size but has no sizes, a chip for
// each size when it has some, and the single price otherwise. With isSize at 0 the sizes are
// ignored, even if the list is filled. All three carry the same object name, so a lookup by name
// works whichever was built.
QWidget *priceLine(const ManageExtraItemModel &item, QWidget *parent)
{
    if (item.isSize == 1 && item.sizes.isEmpty()) {
        auto *none = new QLabel(l10n::tr("managemenu_no_sizes_priced"), parent);
        AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(none);
        none->setObjectName(QStringLiteral("extraPriceLine"));
        return none;
    }
    if (item.isSize == 1) {
        auto *chips = new QWidget(parent);
        chips->setObjectName(QStringLiteral("extraPriceLine"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Chips wrap onto more lines as the row gets narrower, so the widget declares that its
        // height depends on its width.
        policy.setHeightForWidth(true);
        chips->setSizePolicy(policy);
        auto *flow = new WrapLayout(6, 6, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const ManageExtraItemSizeModel &size : item.sizes)
            flow->addWidget(sizeChip(size, chips));
        return chips;
    }
    auto *price = new QLabel(CurrencyFormatter::toCurrency(item.price), parent);
    price->setObjectName(QStringLiteral("extraPriceLine"));
    AppTextStyles::semiBold(14, theme::color(theme::kBrandTeal)).applyTo(price);
    return price;
}

QLabel *nameText(const ManageExtraItemModel &item, QWidget *parent)
{
    auto *name = new QLabel(parent);
    name->setObjectName(QStringLiteral("extraName"));
    const bool enabled = item.status == 1;
    AppTextStyles::semiBold(14, theme::color(enabled ? theme::kTextPrimary : theme::kGrey500)).applyTo(name);
    // Strike-out goes onto the font read back from the label, after the text style has been
    // applied, so that it adds to that style.
    QFont font = name->font();
    font.setStrikeOut(!enabled);
    name->setFont(font);
    name->setText(item.ingredientName);
    name->setToolTip(item.ingredientName);
    name->setMinimumWidth(40);
    // With the Ignored policy the text's own width doesn't count in the layout: a long name is cut
    // instead of pushing the buttons out of the row. The minimum of 40 px keeps a piece of it
    // visible, and the tooltip gives the whole name.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return name;
}

}   // namespace

// A button whose look is entirely the painter callback's. The busy flag is given once, here; the
// card changes it by building a new control.
ExtraPaintedControl::ExtraPaintedControl(QSize size, Painter painter, bool busy, QWidget *parent)
    : QAbstractButton(parent), m_size(size), m_painter(std::move(painter)), m_busy(busy)
{
    setFixedSize(size);
    setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void ExtraPaintedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_painter(&painter, rect());
}

void ExtraPaintedControl::mouseReleaseEvent(QMouseEvent *event)
{
    // The holder ignores a second request too; a busy control sends none.
    if (m_busy) {
        // The press has already put the button down, and the base class, which would release it,
        // is skipped here to hold back clicked(). Without this line the button would stay down.
        setDown(false);
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

// Leaves the card empty; the content comes with the first showCategory(). The layout made here
// must remain a QVBoxLayout, because rebuild() casts to it.
ExtraCategoryCard::ExtraCategoryCard(ManageExtraController &controller, const ExtraListActions &actions,
                                     QWidget *parent)
    : QFrame(parent), m_controller(controller), m_actions(actions)
{
    setObjectName(QStringLiteral("extraCategoryCard"));
    setProperty("role", "panel");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
}

// Condenses into a string what the category's own data doesn't tell: the layout flag and the busy
// markers. A wide, idle card with one extra whose stock is being updated gives "000|001"; once the
// request ends it gives "000|000", and the difference triggers the rebuild. Any new marker shown
// on a card has to be added here, or its change won't be drawn.
QString ExtraCategoryCard::signature(const ManageExtraCategoryModel &category, bool compact) const
{
    // The markers of the card and its rows, then its layout.
    QString key = QStringLiteral("%1%2%3|")
                      .arg(compact)
                      .arg(m_controller.isDeletingCategory(category.customCatId))
                      .arg(m_controller.isUpdatingCategoryStatus(category.customCatId));
    for (const ManageExtraItemModel &item : category.items)
        key += QStringLiteral("%1%2%3")
                   .arg(m_controller.isDeletingItem(item.ingredientId))
                   .arg(m_controller.isUpdatingItemStatus(item.ingredientId))
                   .arg(m_controller.isUpdatingItemStock(item.ingredientId));
    return key;
}

// Asks the controller afresh instead of the controls, whose flags date from the last rebuild. It
// goes by m_category, so the answer is for the category shown last.
bool ExtraCategoryCard::isBusy() const
{
    if (m_controller.isDeletingCategory(m_category.customCatId)
        || m_controller.isUpdatingCategoryStatus(m_category.customCatId))
        return true;
    return std::any_of(m_category.items.cbegin(), m_category.items.cend(), [this](const ManageExtraItemModel &item) {
        return m_controller.isDeletingItem(item.ingredientId) || m_controller.isUpdatingItemStatus(item.ingredientId)
               || m_controller.isUpdatingItemStock(item.ingredientId);
    });
}

// Skips the rebuild when nothing visible has changed, which makes it cheap to call on every notice
// of the controller. Both tests are needed: the signature holds no names or prices, and the
// category holds no busy markers.
void ExtraCategoryCard::showCategory(const ManageExtraCategoryModel &category, bool compact)
{
    const QString key = signature(category, compact);
    if (m_content && key == m_signature && category == m_category)
        return;
    // Must be stored before rebuild(), since header() and row() read m_category and not a
    // parameter.
    m_category = category;
    m_signature = key;
    rebuild(compact);
}

void ExtraCategoryCard::rebuild(bool compact)
{
    // Takes every control of the card with it, along with their connections, so no pointer to a
    // header or row widget may be kept across a rebuild. On the first call the pointer is null and
    // the delete does nothing.
    delete m_content;
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header(compact));
    auto *line = new QFrame(m_content);
    line->setFrameShape(QFrame::HLine);
    line->setProperty("role", "divider");
    column->addWidget(line);

    auto *body = new QWidget(m_content);
    body->setObjectName(QStringLiteral("extraCategoryBody"));
    // A plain QWidget doesn't paint its palette's Window colour unless this is set.
    body->setAutoFillBackground(true);
    QPalette ground = body->palette();
    ground.setColor(QPalette::Window, theme::color(theme::kGrey100));
    body->setPalette(ground);
    auto *rows = new QVBoxLayout(body);
    rows->setContentsMargins(12, 12, 12, 4);
    rows->setSpacing(8);
    if (m_category.items.isEmpty()) {
        auto *none = new QLabel(l10n::tr("managemenu_no_extras_in_this_category_yet"), body);
        none->setObjectName(QStringLiteral("extraCategoryNoExtras"));
        none->setAlignment(Qt::AlignCenter);
        AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(none);
        rows->addWidget(none);
        // Adds to the bottom margin of 4, so the hint has 12 px below it, as it has above.
        rows->addSpacing(8);
    }
    for (const ManageExtraItemModel &item : m_category.items)
        rows->addWidget(row(item, compact));
    column->addWidget(body);
    static_cast<QVBoxLayout *>(layout())->addWidget(m_content);
}

// Builds the title, the count and the controls once, then arranges the same widgets in two lines
// or one. It needs m_content to exist as the parent.
QWidget *ExtraCategoryCard::header(bool compact)
{
    auto *band = new QWidget(m_content);
    band->setObjectName(QStringLiteral("extraCategoryHeader"));
    const qint64 id = m_category.customCatId;
    // The click handlers capture this copy, so they send the category as it was when drawn,
    // independent of later writes to m_category.
    const ManageExtraCategoryModel category = m_category;

    auto *title = new QWidget(band);
    auto *titles = new QVBoxLayout(title);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    auto *name = new QLabel(category.customCatName, title);
    name->setObjectName(QStringLiteral("extraCategoryName"));
    name->setWordWrap(true);
    AppTextStyles::semiBold(15, theme::color(theme::kTextPrimary)).applyTo(name);
    // Caps the wrapped name at two lines, or four in the narrow layout, plus 2 px; text beyond
    // that is cut. With a line spacing of 18 px the limits are 38 and 74. The metrics depend on
    // the font, so the style has to be applied first.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * (compact ? 4 : 2) + 2);
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(name);
    // The singular text is for exactly one extra; an empty category takes the plural, as in "0
    // extras".
    const QString countKey = category.items.size() == 1 ? QStringLiteral("managemenu_extra_count")
                                                        : QStringLiteral("managemenu_extras_count");
    auto *count =
        new QLabel(l10n::tr(countKey).replace(QStringLiteral("{var1}"), QString::number(category.items.size())), title);
    count->setObjectName(QStringLiteral("extraCategoryCount"));
    AppTextStyles::body(12, theme::color(theme::kGrey500)).applyTo(count);
    titles->addWidget(count);

    managemenu::ManageMenuButton::Look outlined;
    outlined.outlined = true;
    outlined.height = 38;
    outlined.fontSize = 13;
    auto *add =
        new managemenu::ManageMenuButton(l10n::tr("managemenu_add_extra_1"), managemenu::plusIcon(), outlined, band);
    add->setObjectName(QStringLiteral("extraCategoryAddExtra"));
    // Keeps 64 px beyond the text for icon and padding, so the layout can't squeeze the label: a
    // text of 90 px gives at least 154.
    add->setMinimumWidth(add->fontMetrics().horizontalAdvance(add->text()) + 64);
    connect(add, &QPushButton::clicked, this, [this, category] { m_actions.openItemForm(category, std::nullopt); });

    auto *edit = new ExtraPaintedControl(kSquare, managemenu::paint::editButton, false, band);
    edit->setObjectName(QStringLiteral("extraCategoryEdit"));
    connect(edit, &QAbstractButton::clicked, this, [this, category] { m_actions.editCategory(category); });

    // Stays null for a category with extras, so both layouts below test it before adding it.
    ExtraPaintedControl *remove = nullptr;
    // A category with extras cannot be deleted from its card.
    if (category.items.isEmpty()) {
        const bool deleting = m_controller.isDeletingCategory(id);
        remove = new ExtraPaintedControl(
            kSquare, deleting ? managemenu::paint::deletingIndicator : managemenu::paint::deleteButton, deleting, band);
        remove->setObjectName(QStringLiteral("extraCategoryDelete"));
        connect(remove, &QAbstractButton::clicked, this, [this, category] { m_actions.deleteCategory(category); });
    }

    const bool updating = m_controller.isUpdatingCategoryStatus(id);
    const bool on = category.status == 1;
    auto *status = new ExtraPaintedControl(
        managemenu::paint::kStatusSwitchSize,
        [on, updating](QPainter *painter, const QRect &rect) {
            managemenu::paint::statusSwitch(painter, rect, on, updating);
        },
        updating, band);
    status->setObjectName(QStringLiteral("extraCategoryStatus"));
    // The empty continuation is enough, because the controller reports failures itself and a new
    // state arrives through its changed() signal.
    connect(status, &QAbstractButton::clicked, this,
            [this, category] { QCoro::connect(m_controller.toggleCategoryStatus(category), this, [] {}); });

    if (compact) {
        auto *lines = new QVBoxLayout(band);
        lines->setContentsMargins(14, 12, 14, 12);
        lines->setSpacing(10);
        auto *first = new QHBoxLayout;
        first->addWidget(title, 1);
        first->addWidget(status, 0, Qt::AlignTop);
        lines->addLayout(first);
        auto *second = new QHBoxLayout;
        second->setSpacing(8);
        add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        second->addWidget(add, 1);
        second->addWidget(edit);
        if (remove)
            second->addWidget(remove);
        lines->addLayout(second);
    } else {
        auto *line = new QHBoxLayout(band);
        line->setContentsMargins(16, 12, 16, 12);
        line->setSpacing(10);
        line->addWidget(title, 3);
        // Equal stretches on both sides centre the add button within its two fifths of the free
        // width.
        auto *middle = new QHBoxLayout;
        middle->addStretch(1);
        middle->addWidget(add);
        middle->addStretch(1);
        line->addLayout(middle, 2);
        line->addWidget(edit);
        if (remove)
            line->addWidget(remove);
        line->addWidget(status);
    }
    return band;
}

// Builds one extra's row. Each control gets its busy flag from its own marker, so a running stock
// request blocks mouse clicks on the stock button while the others stay usable. The handlers hold
// copies of category and item, because the controller's calls need both.
QWidget *ExtraCategoryCard::row(const ManageExtraItemModel &item, bool compact)
{
    auto *box = new QFrame(m_content);
    box->setObjectName(QStringLiteral("extraRow"));
    box->setProperty("extraId", item.ingredientId);
    box->setProperty("role", "panel");
    const ManageExtraCategoryModel category = m_category;
    const qint64 id = item.ingredientId;

    const bool enabled = item.status == 1;
    const bool updatingStatus = m_controller.isUpdatingItemStatus(id);
    auto *check = new ExtraPaintedControl(
        kCheckSize,
        [enabled, updatingStatus](QPainter *painter, const QRect &rect) {
            paintCheck(painter, rect, enabled, updatingStatus);
        },
        updatingStatus, box);
    check->setObjectName(QStringLiteral("extraStatus"));
    check->setToolTip(l10n::tr(enabled ? "managemenu_enabled_tap_to_disable" : "managemenu_disabled_tap_to_enable"));
    connect(check, &QAbstractButton::clicked, this,
            [this, category, item] { QCoro::connect(m_controller.toggleItemStatus(category, item), this, [] {}); });

    auto *edit = new ExtraPaintedControl(kSquare, managemenu::paint::editButton, false, box);
    edit->setObjectName(QStringLiteral("extraEdit"));
    connect(edit, &QAbstractButton::clicked, this, [this, category, item] { m_actions.openItemForm(category, item); });

    const bool updatingStock = m_controller.isUpdatingItemStock(id);
    // Any flag other than 0 counts as sold out.
    const bool available = item.soldOutFlag == 0;
    auto *stock = new ExtraPaintedControl(
        managemenu::paint::kStockButtonSize,
        [available, updatingStock](QPainter *painter, const QRect &rect) {
            managemenu::paint::stockButton(painter, rect, available, updatingStock);
        },
        updatingStock, box);
    stock->setObjectName(QStringLiteral("extraStock"));
    connect(stock, &QAbstractButton::clicked, this,
            [this, category, item] { QCoro::connect(m_controller.toggleItemStock(category, item), this, [] {}); });

    const bool deleting = m_controller.isDeletingItem(id);
    auto *remove = new ExtraPaintedControl(
        kSquare, deleting ? managemenu::paint::deletingIndicator : managemenu::paint::deleteButton, deleting, box);
    remove->setObjectName(QStringLiteral("extraDelete"));
    connect(remove, &QAbstractButton::clicked, this, [this, category, item] { m_actions.deleteItem(category, item); });

    // The narrow layout moves the price and the stock button to a second line, which leaves the
    // first to the name and its buttons.
    if (compact) {
        auto *lines = new QVBoxLayout(box);
        lines->setContentsMargins(12, 10, 12, 10);
        lines->setSpacing(8);
        auto *first = new QHBoxLayout;
        first->setSpacing(10);
        first->addWidget(check);
        first->addWidget(vegMark(item.isVeg == 1, box));
        first->addWidget(nameText(item, box), 1);
        first->addWidget(edit);
        first->addWidget(remove);
        lines->addLayout(first);
        auto *second = new QHBoxLayout;
        second->setSpacing(10);
        second->addWidget(priceLine(item, box), 1);
        second->addWidget(stock);
        lines->addLayout(second);
    } else {
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(12);
        line->addWidget(check);
        line->addWidget(vegMark(item.isVeg == 1, box));
        // Name and price share the free width 4 to 3: of 700 px the name gets about 400 and the
        // price 300. The fixed-size controls take no part.
        line->addWidget(nameText(item, box), 4);
        line->addWidget(priceLine(item, box), 3);
        line->addWidget(edit);
        line->addWidget(stock);
        line->addWidget(remove);
    }
    return box;
}

// Sets up two alternatives in one layout, the empty state and the scrolling column, and
// showCategories() decides which is visible. The repaint timer is created stopped.
ExtraCategoryGroupList::ExtraCategoryGroupList(ManageExtraController &controller, ExtraListActions actions,
                                               QWidget *parent)
    : QFrame(parent), m_controller(controller), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("extraCategoryList"));
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);

    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("extraEmptyState"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->addStretch(1);
    auto *icon = new QLabel(m_empty);
    {
        QPixmap layers(96, 96);
        layers.fill(Qt::transparent);
        QPainter painter(&layers);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme::color(theme::kGrey500), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Three outlined diamonds, each 36 px high and 16 px below the last, so they overlap like
        // a stack. The lowest spans 46 to 82 and fits the 96 px picture, which is shown at half
        // that size.
        for (int shift : {0, 16, 32}) {
            QPainterPath leaf;
            leaf.moveTo(48, 14 + shift);
            leaf.lineTo(86, 32 + shift);
            leaf.lineTo(48, 50 + shift);
            leaf.lineTo(10, 32 + shift);
            leaf.closeSubpath();
            painter.drawPath(leaf);
        }
        painter.end();
        layers.setDevicePixelRatio(2);
        icon->setPixmap(layers);
    }
    icon->setAlignment(Qt::AlignCenter);
    empty->addWidget(icon);
    auto *emptyTitle = new QLabel(l10n::tr("managemenu_no_extra_categories_found"), m_empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(15, theme::color(theme::kTextPrimary)).applyTo(emptyTitle);
    empty->addWidget(emptyTitle);
    auto *emptyHint = new QLabel(l10n::tr("managemenu_add_a_category_first"), m_empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(emptyHint);
    empty->addWidget(emptyHint);
    // With 1 part of stretch above and 2 below, the message sits above the middle: 300 px to spare
    // become 100 over it and 200 under it.
    empty->addStretch(2);
    stack->addWidget(m_empty);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("extraCardsScroll"));
    // The column follows the width of the view, so rows wrap or shrink to fit; with the horizontal
    // bar off, wider content couldn't be reached.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget(scroll);
    m_cardsLayout = new QVBoxLayout(m_column);
    m_cardsLayout->setContentsMargins(0, 0, 4, 12);
    m_cardsLayout->setSpacing(12);
    // Takes up the height left over, so that a few cards stay at the top at their own height. It
    // must remain the last item.
    m_cardsLayout->addStretch(1);
    scroll->setWidget(m_column);
    stack->addWidget(scroll, 1);

    m_spin = new QTimer(this);
    m_spin->setInterval(50);
    // Fires 20 times a second. Idle cards are passed over before the search through their
    // children, and of a busy card just the busy controls are repainted.
    connect(m_spin, &QTimer::timeout, this, [this] {
        for (ExtraCategoryCard *card : std::as_const(m_order))
            if (card->isBusy())
                for (ExtraPaintedControl *control : card->findChildren<ExtraPaintedControl *>())
                    if (control->isBusy())
                        control->update();
    });
}

bool ExtraCategoryGroupList::isEmptyShown() const
{
    // Asks relative to the list, so the answer is right even while the list itself is hidden, when
    // isVisible() would be false.
    return m_empty->isVisibleTo(this);
}

// Brings the column in line with the given categories, keeping cards whose id is still present so
// that unchanged ones aren't rebuilt.
void ExtraCategoryGroupList::showCategories(const QList<ManageExtraCategoryModel> &categories, bool compact)
{
    QHash<qint64, ExtraCategoryCard *> kept;
    QList<ExtraCategoryCard *> order;
    for (const ManageExtraCategoryModel &category : categories) {
        // Taking each match out leaves in m_cards exactly the cards whose category is gone; the
        // loop below disposes of them.
        ExtraCategoryCard *card = m_cards.take(category.customCatId);
        if (!card)
            card = new ExtraCategoryCard(m_controller, m_actions, m_column);
        card->showCategory(category, compact);
        kept.insert(category.customCatId, card);
        order.append(card);
    }
    // Deletion waits for the event loop, so these cards are still in the layout during the
    // reordering. Replacing m_cards and m_order in this same call keeps the timer and the next
    // update from reaching them.
    for (ExtraCategoryCard *gone : std::as_const(m_cards))
        gone->deleteLater();
    m_cards = kept;
    // Put the cards in the list's order (before the closing stretch).
    for (int index = 0; index < order.size(); ++index) {
        // Moves a card only if it is out of place. If A, B, C becomes C, A, then C moves to 0, A
        // is already at 1, and the outgoing B ends up behind them.
        if (m_cardsLayout->indexOf(order[index]) != index) {
            m_cardsLayout->removeWidget(order[index]);
            m_cardsLayout->insertWidget(index, order[index]);
        }
        // A card created while its parent is already on screen starts hidden.
        order[index]->show();
    }
    m_order = order;
    m_empty->setVisible(categories.isEmpty());
    // The column's parent is the viewport and the viewport's parent is the scroll area, so this
    // hides or shows the whole area, opposite to the empty state.
    m_column->parentWidget()->parentWidget()->setVisible(!categories.isEmpty());
    const bool busy = std::any_of(order.cbegin(), order.cend(), [](ExtraCategoryCard *card) { return card->isBusy(); });
    // Acts on a change alone: start() on a running timer begins its interval again, so frequent
    // updates could keep putting off the next repaint.
    if (busy != m_spin->isActive())
        busy ? m_spin->start() : m_spin->stop();
}

}   // namespace manageextra
