/*
 * Lets the user tick items, or single sizes of them, and hands the choice back to whoever awaits
 * open(). The provider holds the filter, the selection and the expansion; the widgets send it
 * clicks and text, and redraw themselves when its signals arrive. open() pushes a screen and waits
 * on a result sink, which is answered by finish or, if the screen goes away first, by the
 * destructor. The initial selection reaches the provider just after the first show.
 */
#include "shared/select_item/select_item_screen.h"

#include "core/prefs/app_pref.h"
#include "core/select_item/select_item_provider.h"
#include "localization/app_localizations.h"
#include "shared/icons.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "core/utils/app_utils.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace selectitem {

namespace {

// The shop currency, a space and the price rounded to whole units.
QString priceText(double price)
{
    const QString amount = AppUtils::formatPrice(price, 0);
    // With the preferences closed or no currency set the amount stands alone, without a leading
    // space.
    const QString symbol = AppPref::isOpen() ? AppPref::getShopCurrency().value_or(QString()) : QString();
    return symbol.isEmpty() ? amount : symbol + QLatin1Char(' ') + amount;
}

QLabel *priceLabel(double price, QWidget *parent)
{
    auto *label = new QLabel(priceText(price), parent);
    AppTextStyles::body(14).applyTo(label);
    return label;
}

}   // namespace

SelectItemCheckbox::SelectItemCheckbox(QWidget *parent) : QWidget(parent)
{
    setFixedSize(18, 18);
}

void SelectItemCheckbox::setChecked(bool checked)
{
    // Rows call this on each selection change, so an unchanged box skips the repaint.
    if (m_checked == checked)
        return;
    m_checked = checked;
    update();
}

void SelectItemCheckbox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the outline is not cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (!m_checked) {
        painter.setPen(QPen(theme::color(theme::kGrey300), 1.5));
        painter.drawRoundedRect(box, 4, 4);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme::kBrandTeal));
    painter.drawRoundedRect(box, 4, 4);
    QPainterPath tick;
    // The points are absolute and fit the fixed 18 by 18 size from the constructor; a change of
    // that size needs new points.
    tick.moveTo(4.5, 9.5);
    tick.lineTo(7.5, 12.5);
    tick.lineTo(13.5, 5.5);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

// The key is read from m_row, as the parameter has been moved from by then; this relies on m_row
// being declared before m_key.
SelectableRow::SelectableRow(SelectItemProvider &provider, SelectedItem row, const QString &label, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_row(std::move(row)), m_key(m_row.selectionKey())
{
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    // Rows of a size are indented by 28 instead of 12, which sets them off under their item's
    // header.
    layout->setContentsMargins(m_row.variant ? 28 : 12, 8, 12, 8);
    layout->setSpacing(10);
    m_checkbox = new SelectItemCheckbox(this);
    layout->addWidget(m_checkbox);
    auto *name = new QLabel(label, this);
    AppTextStyles::body(14).applyTo(name);
    layout->addWidget(name, 1);
    layout->addWidget(priceLabel(m_row.variant ? m_row.variant->price : m_row.item.price, this));
    // The row keeps no selection of its own. A click goes to the provider, and its signal makes
    // the rows ask for their own key again, so a change the provider makes to another row shows
    // there too.
    connect(&m_provider, &SelectItemProvider::selectionChanged, this, &SelectableRow::refresh);
    refresh();
}

void SelectableRow::refresh()
{
    m_checkbox->setChecked(m_provider.isSelected(m_key));
}

void SelectableRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The release has to be inside the row: pressing, dragging out and letting go leaves the
    // selection as it was.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_provider.toggleItem(m_row);
    QWidget::mouseReleaseEvent(event);
}

CategoryHeaderRow::CategoryHeaderRow(SelectItemProvider &provider, const MenuItem &item, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_itemName(item.itemName)
{
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(10);
    auto *name = new QLabel(item.itemName, this);
    AppTextStyles::semiBold(14).applyTo(name);
    layout->addWidget(name);
    auto *badge =
        new QLabel(QString::number(item.sizeList.size()) + QLatin1Char(' ') + l10n::tr("free_offer_variant"), this);
    AppTextStyles::body(12, theme::color(theme::kBrandTeal)).applyTo(badge);
    badge->setProperty("role", "countBadge");
    layout->addWidget(badge);
    layout->addStretch(1);
    m_arrow = new QLabel(this);
    layout->addWidget(m_arrow);
    auto refresh = [this] {
        const bool open = m_provider.isExpanded(m_itemName);
        m_arrow->setText(open ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC"));
        m_arrow->setProperty("expanded", open);
    };
    connect(&m_provider, &SelectItemProvider::expansionChanged, this, refresh);
    // The signal reports changes only, so the arrow of a new row is set once by hand.
    refresh();
}

void CategoryHeaderRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Toggles by item name, the same key that CategoryTile asks for; the header and the size rows
    // both follow expansionChanged and so stay in step.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_provider.toggleExpanded(m_itemName);
    QWidget::mouseReleaseEvent(event);
}

CategoryTile::CategoryTile(SelectItemProvider &provider, const MenuItem &item, QWidget *parent)
    : QFrame(parent), m_provider(provider), m_item(item)
{
    setObjectName(QStringLiteral("categoryTile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // An item without sizes is a single selectable row with no variant. It has nothing to expand,
    // so the tile does not listen for expansion changes.
    if (item.sizeList.isEmpty()) {
        layout->addWidget(new SelectableRow(provider, SelectedItem{item, std::nullopt}, item.itemName, this));
        return;
    }
    m_header = new CategoryHeaderRow(provider, item, this);
    layout->addWidget(m_header);
    connect(&m_provider, &SelectItemProvider::expansionChanged, this, &CategoryTile::refreshExpansion);
    // The expansion lives in the provider, so a tile made anew by rebuildList opens again if its
    // item was open before.
    refreshExpansion();
}

// The size rows exist only while the item is expanded (_buildItemRows).
void CategoryTile::refreshExpansion()
{
    const bool open = m_provider.isExpanded(m_item.itemName);
    // The signal reaches the tiles of other items too. Whether m_variants exists tells what is
    // shown now, and a tile already in the right state stops here instead of building its rows
    // twice.
    if (open == (m_variants != nullptr))
        return;
    if (!open) {
        // Takes the size rows with it as children. Their ticks are not lost: the provider keeps
        // the selection, and new rows read it when they are built.
        delete m_variants;
        m_variants = nullptr;
        return;
    }
    m_variants = new QWidget(this);
    auto *rows = new QVBoxLayout(m_variants);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const ItemVariant &size : m_item.sizeList)
        rows->addWidget(new SelectableRow(m_provider, SelectedItem{m_item, size}, size.sizeName, m_variants));
    layout()->addWidget(m_variants);
}

}   // namespace selectitem

using selectitem::SelectedItem;

SelectItemScreen::SelectItemScreen(SelectItemProvider &provider, QString title,
                                   std::optional<QList<SelectedItem>> initialSelection, bool singleSelection,
                                   QWidget *parent)
    : QWidget(parent), m_provider(provider), m_initialSelection(std::move(initialSelection)),
      m_singleSelection(singleSelection)
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    m_back->setAutoRaise(true);
    // Going back answers with no value, which the caller can tell apart from the list that the add
    // button sends.
    connect(m_back, &QToolButton::clicked, this, [this] { finish(std::nullopt); });
    bar->addWidget(m_back);
    auto *titleLabel = new QLabel(title, this);
    AppTextStyles::semiBold(18).applyTo(titleLabel);
    bar->addWidget(titleLabel, 1);
    page->addLayout(bar);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(12);
    page->addLayout(body, 1);

    m_dropdown = new QComboBox(this);
    m_dropdown->setObjectName(QStringLiteral("categoryDropdown"));
    m_dropdown->setPlaceholderText(l10n::tr("free_offer_all_categories"));
    // activated fires on a choice by the user and not on setCurrentIndex, so rebuildDropdown
    // cannot set a category through it.
    connect(m_dropdown, &QComboBox::activated, this,
            [this](int index) { m_provider.setCategory(m_dropdown->itemText(index)); });

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("menuSearchBar"));
    m_search->setPlaceholderText(l10n::tr("free_offer_search_template_by_name_or_category") + QStringLiteral("..."));
    m_search->addAction(searchIcon(theme::color(theme::kGrey500)), QLineEdit::TrailingPosition);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_provider.setSearchQuery(text); });

    m_add = new QPushButton(l10n::tr("free_offer_add"), this);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_add->setProperty("variant", "primary");
    m_add->setFixedHeight(40);
    connect(m_add, &QPushButton::clicked, this, [this] { finish(m_provider.selectedItems()); });

    m_filterRow = new QBoxLayout(QBoxLayout::LeftToRight);
    m_filterRow->setSpacing(12);
    body->addLayout(m_filterRow);

    m_listStack = new QStackedLayout;
    m_loader = commonLoader(this);
    m_empty = new QLabel(this);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setText(l10n::tr("free_offer_no_items_found") + QStringLiteral(" ."));
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(m_empty);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_listContent = new QWidget(scroll);
    m_listLayout = new QVBoxLayout(m_listContent);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(10);
    scroll->setWidget(m_listContent);
    // The order counts: loader 0, empty text 1, list 2. rebuildList picks the list by that index.
    m_listStack->addWidget(m_loader);
    m_listStack->addWidget(m_empty);
    m_listStack->addWidget(scroll);
    body->addLayout(m_listStack, 1);

    m_bottomBar = new QHBoxLayout;
    m_bottomBar->setContentsMargins(16, 0, 16, 16);
    page->addLayout(m_bottomBar);

    // The dropdown and the list are both built from the provider's data, so they are renewed
    // together.
    connect(&m_provider, &SelectItemProvider::itemsChanged, this, [this] {
        rebuildDropdown();
        rebuildList();
    });
    // Sets the starting arrangement; resizeEvent switches it when the window's width turns out to
    // be on the other side of the breakpoint.
    m_mobile = Responsive::isMobile(this);
    applyLayout();
    rebuildDropdown();
    rebuildList();
}

SelectItemScreen::~SelectItemScreen()
{
    // Gone without an answer (replaced, or its window closed): nothing came back.
    if (m_sink) {
        // The sink's result is left untouched. The pointer is still set only when finish has not
        // run, so the waiting caller gets one answer and not two.
        SelectItemResultSink *sink = m_sink;
        m_sink = nullptr;
        QMetaObject::invokeMethod(
            sink, [sink] { emit sink->delivered(); }, Qt::QueuedConnection);
    }
}

// The provider is held by reference across the wait, so the caller has to keep it alive until the
// task has ended.
QCoro::Task<std::optional<QList<SelectedItem>>>
SelectItemScreen::open(SelectItemProvider &provider, QString title, std::optional<QList<SelectedItem>> initialSelection,
                       bool singleSelection)
{
    // Lives in the coroutine's frame and is gone once the task has returned, so the screen must
    // not touch it after the delivery.
    SelectItemResultSink sink;
    auto *screen = new SelectItemScreen(provider, std::move(title), std::move(initialSelection), singleSelection);
    screen->setResultSink(&sink);
    navigatorKey().push(screen);
    auto delivered = qCoro(&sink, &SelectItemResultSink::delivered);
    co_await std::move(delivered);
    co_return sink.result;
}

bool SelectItemScreen::isShowingLoader() const
{
    return m_listStack->currentWidget() == m_loader;
}

void SelectItemScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The screen can be shown more than once; a second run would replace what the user has ticked
    // since with the initial selection.
    if (m_initialised)
        return;
    m_initialised = true;
    // After the first frame, so that the opener's own loads have started.
    QTimer::singleShot(0, this, [this] { m_provider.initSelection(m_initialSelection, m_singleSelection); });
}

void SelectItemScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool mobile = Responsive::isMobile(this);
    // Most resizes stay on one side of the 600 breakpoint and need no new arrangement: going from
    // 900 to 700 stops here, going from 700 to 500 moves the widgets.
    if (mobile == m_mobile)
        return;
    m_mobile = mobile;
    applyLayout();
}

void SelectItemScreen::applyLayout()
{
    // Taking a widget out of a layout does not delete it. The three are removed from wherever they
    // were, the add button from both rows, and then added again in the order the new arrangement
    // needs.
    m_filterRow->removeWidget(m_dropdown);
    m_filterRow->removeWidget(m_search);
    m_filterRow->removeWidget(m_add);
    m_bottomBar->removeWidget(m_add);
    // What is left is the stretch of the wide arrangement; without this, each switch back to it
    // would add one more.
    while (m_filterRow->count() > 0)
        delete m_filterRow->takeAt(0);
    if (m_mobile) {
        m_filterRow->setDirection(QBoxLayout::TopToBottom);
        m_dropdown->setMinimumWidth(0);
        m_dropdown->setMaximumWidth(QWIDGETSIZE_MAX);
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
        m_add->setMaximumWidth(QWIDGETSIZE_MAX);
        m_filterRow->addWidget(m_dropdown);
        m_filterRow->addWidget(m_search);
        // On a narrow window the add button moves from the filter row to the bottom of the page,
        // below the list.
        m_bottomBar->addWidget(m_add);
    } else {
        m_filterRow->setDirection(QBoxLayout::LeftToRight);
        m_dropdown->setFixedWidth(200);
        m_search->setFixedWidth(350);
        m_add->setFixedWidth(150);
        m_filterRow->addWidget(m_dropdown);
        m_filterRow->addWidget(m_search);
        // The stretch takes up the spare width and pushes the add button to the right edge.
        m_filterRow->addStretch(1);
        m_filterRow->addWidget(m_add);
    }
}

void SelectItemScreen::rebuildDropdown()
{
    const QStringList names = m_provider.categoryNames();
    QStringList shown;
    for (int i = 0; i < m_dropdown->count(); ++i)
        shown.append(m_dropdown->itemText(i));
    const QSignalBlocker blocker(m_dropdown);
    // The entries are replaced only when the names differ, so a change that concerns the items
    // alone leaves the dropdown's list as it is.
    if (shown != names) {
        m_dropdown->clear();
        m_dropdown->addItems(names);
    }
    const QString &chosen = m_provider.selectedCategory();
    // An index of -1 shows the placeholder text; it is also what indexOf gives for a category that
    // is no longer among the names. With names A and B and B chosen the index is 1.
    m_dropdown->setCurrentIndex(chosen.isEmpty() ? -1 : int(names.indexOf(chosen)));
}

void SelectItemScreen::rebuildList()
{
    // Checked first: while loading, the old rows stay in place behind the loader and are replaced
    // when itemsChanged comes with the loading over.
    if (m_provider.isLoading()) {
        m_listStack->setCurrentWidget(m_loader);
        return;
    }
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        // The closing stretch has no widget; widget() is then null and deleting null does nothing.
        delete item->widget();
        delete item;
    }
    const QList<selectitem::MenuItem> items = m_provider.filteredItems();
    if (items.isEmpty()) {
        m_listStack->setCurrentWidget(m_empty);
        return;
    }
    for (const selectitem::MenuItem &item : items)
        m_listLayout->addWidget(new selectitem::CategoryTile(m_provider, item, m_listContent));
    // Takes the spare height, so that a short list stays at the top instead of being spread out.
    m_listLayout->addStretch(1);
    m_listStack->setCurrentIndex(2);
}

void SelectItemScreen::finish(std::optional<QList<SelectedItem>> result)
{
    m_result = std::move(result);
    if (m_sink) {
        m_sink->result = m_result;
        // The sink is let go before anything else runs, so that the destructor, which may follow
        // from the pop below, does not answer a second time.
        SelectItemResultSink *sink = m_sink;
        m_sink = nullptr;
        // Queued, because delivered resumes the coroutine in open(). Emitted directly, it would
        // run the caller's code, and end the sink, in the middle of this method.
        QMetaObject::invokeMethod(
            sink, [sink] { emit sink->delivered(); }, Qt::QueuedConnection);
    }
    emit finished();
    // A screen shown without the navigator reports finished and pops nothing.
    if (navigatorKey().contains(this))
        navigatorKey().pop();
}
