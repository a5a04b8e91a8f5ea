/*
 * Shows the tables of the selected floor as a live map of coloured tiles grouped in section cards.
 * Provider signals, order changes and width changes lead to rebuild(), which refreshes the floor
 * strip, gets the sections from ReadOnlyFloorData and has placeSection() lay out the tiles of
 * each. Widgets are reused between rebuilds, cards by section key and tiles by table id, while
 * m_tileData keeps the newest data of each tile. Taps and long presses look that data up by id and
 * pass it to the tap flow or to the split question.
 */
#include "ManageTable/live_map/new_table_home_page.h"

#include "ManageTable/live_map/floor_chip.h"
#include "ManageTable/live_map/select_person_dialog.h"
#include "ManageTable/live_map/table_layout_calculator.h"
#include "ManageTable/live_map/table_shape_widget.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "core/utils/app_utils.h"
#include "shared/icons.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace managetable {

// The tiles and the legend both take their colours from here, which keeps the two in step.
QColor statusColor(const QString &status)
{
    if (status == tablestatus::available)
        return QColor(0x96, 0xE6, 0xB7);
    if (status == tablestatus::cooking)
        return QColor(0xF1, 0xD4, 0x9C);
    if (status == tablestatus::readyToServed)
        return QColor(0x96, 0xE0, 0xEB);
    if (status == tablestatus::hold)
        return QColor(0xFF, 0x6B, 0x6B);
    // Served has no case of its own and ends here, as does a status that matches none of the
    // above.
    return QColor(0xD5, 0xD5, 0xD5);
}

namespace {

// The gap in pixels between phone tiles, across and down; placeSection() subtracts two of them
// from the width of a row.
constexpr int kPhoneGap = 16;

// One table of the map; a long press on a merged group offers the split.
class ReadonlyTableObject : public TableShapeWidget {
public:
    // `tap` is called without a test and must be set; `longPress` may be empty.
    ReadonlyTableObject(std::function<void()> tap, std::function<void()> longPress, QWidget *parent)
        : TableShapeWidget({}, parent), m_tap(std::move(tap)), m_longPress(std::move(longPress))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(500);
        // Clearing m_pressed first makes the coming release count for nothing. A press let go
        // after 300 ms is a tap, while one held for 600 ms fires the long press at 500 ms and
        // gives no tap.
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_pressed = false;
            if (m_longPress)
                m_longPress();
        });
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_pressed = true;
        m_timer.start();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !m_pressed)
            return;
        m_pressed = false;
        m_timer.stop();
        m_tap();
    }

private:
    std::function<void()> m_tap;
    std::function<void()> m_longPress;
    QTimer m_timer;
    bool m_pressed = false;
};

// The look is chosen through dynamic properties set before the button is first shown, so a style
// sheet can match them without a second polish.
QPushButton *filledButton(const QString &text, bool danger, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setProperty("variant", "mapAction");
    button->setProperty("danger", danger);
    return button;
}

QWidget *legend(bool phone, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("legend"));
    const QList<std::pair<QString, const char *>> items{{tablestatus::available, "manage_table_available"},
                                                        {tablestatus::cooking, "manage_table_cooking"},
                                                        {tablestatus::readyToServed, "manage_table_ready_to_serve"},
                                                        {tablestatus::served, "manage_table_served"}};
    const auto indicator = [bar](const QString &status, const char *key) {
        // The dot is rich text coloured with the status colour's hex name, so available gives
        // #96e6b7.
        auto *item = new QLabel(QStringLiteral("<span style='color:%1;font-size:18px'>\u25CF</span> %2")
                                    .arg(statusColor(status).name(), l10n::tr(key)),
                                bar);
        return item;
    };
    if (!phone) {
        auto *row = new QHBoxLayout(bar);
        row->addStretch(1);
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i > 0)
                row->addWidget(new QLabel(QStringLiteral("<span style='color:#9e9e9e'>|</span>"), bar));
            row->addWidget(indicator(items[i].first, items[i].second));
        }
    } else {
        auto *rows = new QVBoxLayout(bar);
        // Two rows of two: r = 0 takes items 0 and 1, r = 1 takes items 2 and 3. The list must
        // keep at least four entries, and a fifth would show only in the wide form.
        for (int r = 0; r < 2; ++r) {
            auto *row = new QHBoxLayout;
            row->addStretch(1);
            row->addWidget(indicator(items[2 * r].first, items[2 * r].second));
            row->addSpacing(16);
            row->addWidget(indicator(items[2 * r + 1].first, items[2 * r + 1].second));
            row->addStretch(1);
            rows->addLayout(row);
        }
    }
    return bar;
}

// Picks the text shown on a tile. The order of the tests matters: seat orders win over the table's
// status, and hold is answered before the test for a missing order.
TableShapeDetails detailsFor(const TableTileData &tile, const LiveMapServices &services)
{
    // The amount is the total over the seats' orders, and neither the printed-bill nor the on-hold
    // mark is set.
    if (tile.isSeated()) {
        const double total = getSeatedTableTotal(tile.seatOrders);
        return {services.currency ? services.currency(total) : AppUtils::formatPrice(total, 2),
                getSeatedOrderTakers(tile.seatOrders), false, false};
    }
    if (tile.status == tablestatus::hold)
        return TableShapeDetails::held();
    // From here on tile.order is known to be set, which the lines below rely on.
    if (tile.status == tablestatus::available || !tile.order)
        return TableShapeDetails::none();
    // Every open bill of the table counts, not only the one it names.
    const double total = !tile.isMerged && tile.openOrders > 1 ? tile.openTotal : tile.order->orderTotalAmount;
    return {services.currency ? services.currency(total) : AppUtils::formatPrice(total, 2),
            tile.order->orderDetails.orderPersonName, tile.order->isBillPrinted, false};
}

// Leaves out the border colour, which is the same for each tile, and the size, which the caller
// compares itself. A new field of the spec that affects the drawing has to be added here, or a
// change in it alone would not repaint the tile.
bool sameSpec(const TableShapeSpec &a, const TableShapeSpec &b)
{
    return a.shape == b.shape && a.fillColor == b.fillColor && a.label == b.label
           && a.hasMergedLabel == b.hasMergedLabel && a.seatCount == b.seatCount && a.serviceIcon == b.serviceIcon
           && a.details.amountText == b.details.amountText && a.details.orderTaker == b.details.orderTaker
           && a.details.billPrinted == b.details.billPrinted && a.details.onHold == b.details.onHold
           && a.showMergeBadge == b.showMergeBadge && a.isSelected == b.isSelected;
}

}   // namespace

// Builds the fixed frame of the page: title bar (not on a phone), floor strip, scrolling sections,
// empty sign and legend. What changes with the data is filled in by rebuild().
NewTableHomePage::NewTableHomePage(LiveMapServices services, QWidget *parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("tableMap"));
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!m_services.phone) {
        auto *bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("titleBar"));
        bar->setAttribute(Qt::WA_StyledBackground);
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(8, 4, 16, 4);
        if (m_services.back) {
            auto *back = new QPushButton(bar);
            showBackArrow(back);
            back->setFlat(true);
            back->setProperty("variant", "mapBack");
            connect(back, &QPushButton::clicked, this, [this] { m_services.back(); });
            row->addWidget(back);
        }
        auto *title = new QLabel(l10n::tr("order_detail_manage_tables"), bar);
        title->setProperty("role", "mapTitle");
        row->addWidget(title, 1);
        column->addWidget(bar);
    }
    column->addSpacing(8);
    // The strip scrolls sideways where its buttons and floors are wider than
    // the window, so that they never widen a phone's screen.
    m_stripScroll = new QScrollArea(this);
    m_stripScroll->setObjectName(QStringLiteral("floorStrip"));
    m_stripScroll->setFrameShape(QFrame::NoFrame);
    m_stripScroll->setWidgetResizable(true);
    m_stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stripScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_strip = new QWidget(m_stripScroll);
    m_stripScroll->setWidget(m_strip);
    column->addWidget(m_stripScroll);
    column->addSpacing(8);
    // Shares the stretch with the empty sign below; rebuild() shows one of the two and hides the
    // other, so the legend stays at the bottom.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_sectionsHost = new QWidget(scroll);
    m_sectionsColumn = new QVBoxLayout(m_sectionsHost);
    m_sectionsColumn->setContentsMargins(8, 8, 8, 8);
    // The stretch stays last, because rebuild() inserts its cards before it; it pushes few cards
    // to the top.
    m_sectionsColumn->addStretch(1);
    scroll->setWidget(m_sectionsHost);
    column->addWidget(scroll, 1);
    m_empty = new QLabel(QStringLiteral("\u25AD"), this);
    m_empty->setObjectName(QStringLiteral("emptyMap"));
    static_cast<QLabel *>(m_empty)->setAlignment(Qt::AlignCenter);
    column->addWidget(m_empty, 1);
    column->addWidget(legend(m_services.phone, this));

    if (m_services.tables)
        connect(m_services.tables, &BaseProvider::changed, this, [this] { rebuild(); });
    if (m_services.tables)
        connect(m_services.tables, &MainPageProvider::floorsChanged, this, [this] { rebuild(); });
    if (m_services.onOrdersChanged)
        m_services.onOrdersChanged(this, [this] { rebuild(); });
    // Waits for the event loop, so the reload starts after the constructor is done and the signals
    // are connected.
    QTimer::singleShot(0, this, [this] {
        if (m_services.reloadActiveOrders)
            m_services.reloadActiveOrders();
    });
    // Comes last because it uses the strip, the section host and the empty sign made above. The
    // page has no final width yet; resizeEvent() lays the tiles out again when it gets one.
    rebuild();
}

// Replaces the whole strip, but only when something it shows has changed. Its buttons keep the
// provider as a plain pointer, so the provider has to outlive them.
void NewTableHomePage::buildFloorStrip()
{
    MainPageProvider *tables = m_services.tables;
    const bool seatWise = m_services.tap && m_services.tap->seatWise();
    // Everything the strip depends on, in one text. With floor 2 selected, no merging, no
    // seat-wise mode and the floors 1 Ground and 2 Roof it reads 2|0|0|1:Ground|2:Roof. Anything
    // new that the strip shows must go in as well, or the strip would not follow it.
    QString signature = tables ? tables->selectedFloorId() + QLatin1Char('|') + QString::number(tables->isMergeTable())
                                     + QLatin1Char('|') + QString::number(seatWise)
                               : QString();
    if (tables) {
        for (const shop::OfflineFloorModel &floor : tables->floors())
            signature += QLatin1Char('|') + QString::number(floor.floorId) + QLatin1Char(':') + floor.floorName;
    }
    // Without a provider the signature is empty from the start, so the layout test is what lets
    // the first build through.
    if (signature == m_stripSignature && m_strip->layout())
        return;
    m_stripSignature = signature;
    // A widget takes no second layout while it has one, so the old one goes at once. The buttons
    // go later, since the click handler of one of them may still be running.
    delete m_strip->layout();
    for (QWidget *child : m_strip->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->deleteLater();
    auto *rows = new QVBoxLayout(m_strip);
    rows->setContentsMargins(10, 0, 10, 0);
    rows->setSpacing(10);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(m_services.phone ? 10 : 20);
    auto *sync = filledButton(QStringLiteral("\u27F3 ") + l10n::tr("sync_tables"), false, m_strip);
    sync->setObjectName(QStringLiteral("syncTables"));
    connect(sync, &QPushButton::clicked, this, [this, tables] {
        if (!tables)
            return;
        // With no online callback the sync goes ahead; when offline it stops here, with a toast if
        // there is a tap flow to show it.
        if (m_services.online && !m_services.online()) {
            if (m_services.tap)
                m_services.tap->failureToast(l10n::tr("please_check_your_internet_connection"));
            return;
        }
        QCoro::connect(tables->syncWithAPI(), this, [] {});
    });
    buttons->addWidget(sync);
    if (m_services.reservations) {
        auto *reservations = filledButton(l10n::tr("manage_table_reservations_list"), false, m_strip);
        reservations->setObjectName(QStringLiteral("reservations"));
        connect(reservations, &QPushButton::clicked, this, [open = m_services.reservations] { open(); });
        buttons->addWidget(reservations);
    }
    // The toggle is left out in seat-wise mode. Its text and action are fixed for the current
    // mode, which works because the mode is part of the signature and a switch builds a new
    // button.
    if (tables && !seatWise) {
        const bool merging = tables->isMergeTable();
        auto *merge = filledButton(l10n::tr(merging ? "manage_table_cancel_merging" : "manage_table_merge_tables"),
                                   merging, m_strip);
        merge->setObjectName(QStringLiteral("mergeToggle"));
        connect(merge, &QPushButton::clicked, this, [this, tables, merging] {
            tables->setMergeTable(!merging);
            // Cancelling also drops the tables picked so far, so the next merge starts with none.
            if (merging)
                QCoro::connect(tables->clearSelection(), this, [] {});
        });
        buttons->addWidget(merge);
    }
    if (tables && tables->isMergeTable()) {
        auto *save = filledButton(l10n::tr("manage_table_save_merging"), false, m_strip);
        save->setObjectName(QStringLiteral("saveMerge"));
        connect(save, &QPushButton::clicked, this, [tables] { tables->saveAndMergeTables(); });
        buttons->addWidget(save);
    }
    buttons->addStretch(1);
    rows->addLayout(buttons);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    if (tables) {
        for (const shop::OfflineFloorModel &floor : tables->floors()) {
            // The provider names the selected floor by text, so the numeric id is converted once
            // and used for both the comparison and the click.
            const QString id = QString::number(floor.floorId);
            const bool selected = id == tables->selectedFloorId();
            QPushButton *chip = floorChip(floor.floorName, selected, m_strip);
            connect(chip, &QPushButton::clicked, this, [tables, id] { tables->selectFloor(id); });
            chips->addWidget(chip);
        }
    }
    chips->addStretch(1);
    rows->addLayout(chips);
}

// Sets the strip's height by hand, because the scroll area has a fixed vertical policy and never
// scrolls up or down.
void NewTableHomePage::fitStripHeight()
{
    const QSize wanted = m_strip->sizeHint();
    // A strip 900 wide in a viewport of 400 needs the horizontal bar, whose height is added so
    // that it does not cover the chips.
    const bool sideways = wanted.width() > m_stripScroll->viewport()->width();
    m_stripScroll->setFixedHeight(wanted.height()
                                  + (sideways ? m_stripScroll->horizontalScrollBar()->sizeHint().height() : 0));
}

// Brings the whole page in line with the current data. It can run at any time and often: unchanged
// strips, cards and tiles are kept, and what is gone from the data is removed at the end.
void NewTableHomePage::rebuild()
{
    MainPageProvider *tables = m_services.tables;
    // Counts the tiles given a new spec in this run; placeSection() adds to it.
    m_repainted = 0;
    buildFloorStrip();
    fitStripHeight();
    // Buttons added to a shown strip show only on the next turn of the loop;
    // until then they do not count in its height.
    QTimer::singleShot(0, this, [self = QPointer<NewTableHomePage>(this)] {
        if (self)
            self->fitStripHeight();
    });
    // Missing callbacks stand for empty lists, and without a provider floor 1 is shown with no
    // merge groups.
    const QList<TableSectionData> sections = ReadOnlyFloorData::build(
        m_services.activeOrders ? m_services.activeOrders() : QList<orders::ActiveOrderModel>(),
        m_services.combinedOrder, tables ? tables->pendingMergeGroups() : QList<QStringList>(),
        tables ? tables->mergedGroups() : QList<QStringList>(),
        tables ? tables->selectedFloorId() : QStringLiteral("1"),
        m_services.services ? m_services.services() : QList<shop::ServiceModel>());
    m_empty->setVisible(sections.isEmpty());
    // The host's parent is the scroll area's viewport and the next one up is the scroll area
    // itself, which is what has to be hidden.
    m_sectionsHost->parentWidget()->parentWidget()->setVisible(!sections.isEmpty());

    QSet<QString> keptSections;
    QSet<QString> keptTiles;
    // The 16 are the column's left and right margins of 8. The lower bound of 1 keeps the width
    // positive before the page has been laid out.
    const int width = std::max(1, m_sectionsHost->width() - 16 - 22);
    int position = 0;
    for (const TableSectionData &section : sections) {
        keptSections.insert(section.key);
        QPointer<QWidget> card = m_sections.value(section.key);
        if (!card) {
            card = new QFrame(m_sectionsHost);
            card->setObjectName(QStringLiteral("sectionCard"));
            auto *inner = new QVBoxLayout(card);
            inner->setContentsMargins(0, 0, 0, 10);
            inner->setSpacing(10);
            auto *title = new QLabel(card);
            title->setObjectName(QStringLiteral("sectionTitle"));
            inner->addWidget(title);
            auto *area = new QWidget(card);
            area->setObjectName(QStringLiteral("area"));
            inner->addWidget(area);
            m_sections.insert(section.key, card);
        }
        // Inserting a card that is already in the column moves it, so the cards follow the order
        // of the sections even when that order changes.
        m_sectionsColumn->insertWidget(position++, card);
        card->findChild<QLabel *>(QStringLiteral("sectionTitle"))->setText(section.title);
        QWidget *area = card->findChild<QWidget *>(QStringLiteral("area"));
        placeSection(area, section, width);
        for (const TableTileData &tile : section.tiles)
            keptTiles.insert(tile.table.id);
    }
    // Cards whose section was not seen in this run go, as do entries whose widget has already been
    // destroyed. erase() returns the next iterator, so the loop steps on only when it keeps an
    // entry.
    for (auto it = m_sections.begin(); it != m_sections.end();) {
        if (!keptSections.contains(it.key()) || !it.value()) {
            if (it.value())
                it.value()->deleteLater();
            it = m_sections.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        if (!keptTiles.contains(it.key()) || !it.value()) {
            if (it.value())
                it.value()->deleteLater();
            // The data goes together with the tile, so a late click on a tile waiting for deletion
            // finds no entry in tapTable() and does nothing.
            m_tileData.remove(it.key());
            it = m_tiles.erase(it);
        } else {
            ++it;
        }
    }
}

// Lays out one section in two steps: first a rectangle for each tile and the height of the area,
// then the tile widgets on those rectangles. The index of a rectangle is the index of its tile.
void NewTableHomePage::placeSection(QWidget *area, const TableSectionData &section, int width)
{
    MainPageProvider *tables = m_services.tables;
    const bool mergeMode = tables && tables->isMergeTable();
    QList<QRectF> rects;
    double scale = 1;
    if (section.tiles.isEmpty()) {
        area->setFixedHeight(420);
    } else if (m_services.phone) {
        // Three square tiles a row, with 10 left free on each side and two gaps between. A width
        // of 352 gives (352 - 20 - 32) / 3 = 100, with tiles at x = 10, 126 and 242.
        const int side = (width - 2 * 10 - 32) / 3;
        for (qsizetype i = 0; i < section.tiles.size(); ++i)
            rects.append(QRectF(10 + (i % 3) * (side + kPhoneGap), (i / 3) * (side + kPhoneGap), side, side));
        // Rounds up: 4 tiles make (4 + 2) / 3 = 2 rows, so with a side of 100 the area is 2 * 100
        // + 16 = 216 high.
        const qsizetype rows = (section.tiles.size() + 2) / 3;
        area->setFixedHeight(side > 0 ? int(rows * side + (rows - 1) * kPhoneGap) : 0);
        // With no room for a tile the list is emptied, and the loop below, bounded by it, places
        // nothing.
        if (side <= 0)
            rects.clear();
    } else {
        QList<shop::TableChild> records;
        for (const TableTileData &tile : section.tiles)
            records.append(tile.table);
        const double w = std::max(width, 1);
        // The layout is calculated again only when the signature of the tables and the width
        // differs from the stored one, so a mere change of status reuses the rectangles.
        const QString signature = TableLayoutCalculator::signature(records, w);
        auto cached = m_layouts.constFind(section.key);
        if (cached == m_layouts.constEnd() || cached->first != signature) {
            const TableLayoutResult result = TableLayoutCalculator::calculate(records, w);
            m_layouts.insert(section.key, {signature, result.rects});
            // Stored beside the rectangles and read with them; both maps have to be written
            // together, or the scale would belong to another layout.
            m_layoutSizes.insert(section.key, QSizeF(result.width, result.height));
        }
        rects = m_layouts.value(section.key).second;
        const QSizeF size = m_layoutSizes.value(section.key);
        // Shrinks a layout that is too wide but never enlarges one: 1200 into 900 gives 0.75, and
        // 600 into 900 stays at 1.
        scale = std::min(w / size.width(), 1.0);
        // At a scale of 0.75 a height of 800 gives 600 + 20 = 620, while 300 gives 225 and is
        // raised to 400 + 20, the same 420 as an empty section.
        area->setFixedHeight(int(std::max(size.height() * scale, 400.0) + 20));
    }

    for (qsizetype i = 0; i < section.tiles.size() && i < rects.size(); ++i) {
        const TableTileData &tile = section.tiles[i];
        const QString id = tile.table.id;
        QPointer<TableShapeWidget> widget = m_tiles.value(id);
        // A table that has moved to another section still has its tile in the old card, so it gets
        // a new one in this area.
        if (!widget || widget->parentWidget() != area) {
            if (widget)
                widget->deleteLater();
            // The handlers keep only the id, so a reused tile acts on the data of the latest
            // rebuild and not on that of its creation.
            widget = new ReadonlyTableObject([this, id] { tapTable(id); }, [this, id] { askToSplit(id); }, area);
            m_tiles.insert(id, widget);
        }
        m_tileData.insert(id, tile);
        TableShapeSpec spec;
        spec.shape = tile.table.shape;
        spec.fillColor = statusColor(tile.status);
        spec.borderColor = Qt::black;
        spec.label = tile.label;
        spec.hasMergedLabel = tile.hasMergedLabel;
        spec.seatCount = tile.table.number;
        spec.serviceIcon = tile.serviceIcon;
        spec.details = detailsFor(tile, m_services);
        // In merge mode the tables not yet merged carry the badge; the merged ones are faded
        // further down instead.
        spec.showMergeBadge = mergeMode && !tile.isMerged;
        spec.isSelected = mergeMode && tables->isReadonlyTableSelected(tile.table.tableNumber);
        const QRectF r = rects[i];
        // Widgets sit on whole pixels, so the scaled values are rounded: a left edge of 101 at
        // 0.75 is 75.75 and becomes 76. The spec takes its size from the result and thus matches
        // the widget.
        const QRect place(int(std::lround(r.left() * scale)), int(std::lround(r.top() * scale)),
                          int(std::lround(r.width() * scale)), int(std::lround(r.height() * scale)));
        spec.width = place.width();
        spec.height = place.height();
        if (widget->geometry() != place)
            widget->setGeometry(place);
        // Order changes rebuild the page often, so a tile is given a spec only if its looks or its
        // size differ from what it has.
        if (!sameSpec(widget->spec(), spec) || widget->spec().width != spec.width
            || widget->spec().height != spec.height) {
            widget->setSpec(spec);
            ++m_repainted;
        }
        const bool faded = mergeMode && tile.isMerged;
        // The presence of an effect is the record of being faded, so a tile that stays faded keeps
        // its effect. Setting a null effect deletes the old one.
        if (faded != (widget->graphicsEffect() != nullptr)) {
            if (faded) {
                auto *effect = new QGraphicsOpacityEffect(widget);
                effect->setOpacity(0.5);
                widget->setGraphicsEffect(effect);
            } else {
                widget->setGraphicsEffect(nullptr);
            }
        }
        // A child added to a parent that is already visible stays hidden until it is shown.
        widget->show();
    }
}

// Asks before a merged group is split; for a single table, or without a provider, it ends without
// a question. The id is taken by value because the coroutine outlives the call that starts it.
QCoro::Task<> NewTableHomePage::askToSplit(QString childId)
{
    // A copy, since a rebuild may replace or remove the entry while the question is open.
    const TableTileData data = m_tileData.value(childId);
    if (!data.isMerged || !m_services.tables)
        co_return;
    auto *box = new QMessageBox(QMessageBox::Question, l10n::tr("manage_table_split_merged_tables"),
                                l10n::tr("manage_table_do_you_want_to_split_all_tables_in_this_merged_group")
                                    + QStringLiteral("\n\n") + l10n::tr("manage_table_tables") + QStringLiteral(": ")
                                    + data.mergedTables.join(QStringLiteral(", ")),
                                QMessageBox::NoButton, this);
    box->addButton(l10n::tr("manage_table_cancel"), QMessageBox::RejectRole);
    QPushButton *split = box->addButton(l10n::tr("manage_table_split_all"), QMessageBox::AcceptRole);
    split->setObjectName(QStringLiteral("splitAllButton"));
    // After the wait only this guard and the local copies are used, not the page, which may be
    // gone by then.
    const QPointer<MainPageProvider> tables(m_services.tables);
    // Only the split button counts as a yes; cancelling or closing the box leaves the group as it
    // is.
    const auto splitChosen = [split](const QMessageBox &shown) { return shown.clickedButton() == split; };
    auto asking = askDialog(box, splitChosen);
    const bool chosen = co_await std::move(asking);
    if (chosen && tables)
        tables->splitMergedGroup(data.table.tableNumber);
}

// Starts the tap flow for one tile. m_busy lets a single flow run at a time, so a second tap on
// this or another tile is ignored until the first reports its outcome.
void NewTableHomePage::tapTable(const QString &childId)
{
    if (m_busy || !m_services.tap || !m_tileData.contains(childId))
        return;
    m_busy = true;
    // Read at the moment of the tap and passed along, so the flow is given the mode the user saw.
    const bool mergeMode = m_services.tables && m_services.tables->isMergeTable();
    QPointer<NewTableHomePage> self(this);
    QCoro::connect(handleTableTap(m_tileData.value(childId), mergeMode, m_services.tap), this,
                   [self](TapOutcome outcome) {
                       if (!self)
                           return;
                       // Released before leave() is called, as that may take the page away and no
                       // member is touched afterwards.
                       self->m_busy = false;
                       if (outcome == TapOutcome::OpenOrdering && self->m_services.leave)
                           self->m_services.leave();
                   });
}

void NewTableHomePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The tile layout depends on the width alone, so a change of height needs no rebuild. The
    // rebuild waits for the event loop, when the resize has been handled, and is dropped if the
    // page is destroyed first.
    if (event->oldSize().width() != event->size().width())
        QTimer::singleShot(0, this, [this] { rebuild(); });
}

}   // namespace managetable
