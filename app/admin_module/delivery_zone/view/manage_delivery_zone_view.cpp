/*
 * Shows the delivery zones of one shared controller and starts adding, editing and deleting them.
 * ManageDeliveryZoneView keeps three stacked pages, and its refresh() picks one from the
 * controller's state whenever the controller emits changed. The list page is not updated in place:
 * rebuildZones() throws its content away and builds cards or a table, depending on the width.
 * Adding and editing first prepare the controller and then open the form page. The views use the
 * controller and the map tiles through the pointers in their context, so both must outlive them.
 */
#include "admin_module/delivery_zone/view/manage_delivery_zone_view.h"

#include "admin_module/delivery_zone/state/delivery_zone_controller.h"
#include "admin_module/delivery_zone/view/delivery_zone_app_strings.h"
#include "admin_module/delivery_zone/view/map/zone_map_canvas.h"
#include "admin_module/delivery_zone/view/zone_controls.h"
#include "core/di/service_registry.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "localization/asset_loader.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace deliveryzone {

using l10n::tr;

namespace {

// The parent owns the label, so callers can drop the pointer once it is in a layout.
QLabel *label(const QString &text, const QString &style, QWidget *parent)
{
    auto *made = new QLabel(text, parent);
    made->setStyleSheet(style);
    return made;
}

// QColor::name() gives the form "#rrggbb", and the single arg() replaces both %1 marks:
// QColor(0x0A, 0xA8, 0x9E) sets text and border to #0aa89e. Any alpha is dropped.
QToolButton *iconButton(const QString &symbol, const QColor &colour, std::function<void()> onPressed, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(symbol);
    button->setFixedSize(32, 32);
    button->setStyleSheet(QStringLiteral("QToolButton{color:%1;border:1px solid %1;border-radius:6px;background:white;"
                                         "font-size:15px;}")
                              .arg(colour.name()));
    // The button is also the context of the connection, so the callback and whatever it captured
    // live exactly as long as the button does.
    QObject::connect(button, &QToolButton::clicked, button, std::move(onPressed));
    return button;
}

}   // namespace

MobileAppBarOptions mobileBarOptions(const QString &title)
{
    MobileAppBarOptions options;
    options.title = title;
    return options;
}

// Asks isRegistered first, so a page can also be built when no ChromeContext was registered; the
// bar then gets a default-constructed one.
ChromeContext zoneChrome()
{
    return getIt().isRegistered<ChromeContext>() ? getIt().get<ChromeContext>() : ChromeContext{};
}

// Asks for confirmation and runs onConfirm only through the Yes button. The dialog knows nothing
// of zones: what is deleted is settled by the callback it was given.
DeleteZoneDialog::DeleteZoneDialog(std::function<void()> onConfirm, QWidget *parent) : QDialog(parent)
{
    // The name is what the #DeleteZoneDialog selector below matches. With the selector the
    // background and the rounding stay on the dialog itself; a bare rule would spread to its
    // children.
    setObjectName(QStringLiteral("DeleteZoneDialog"));
    setMaximumWidth(450);
    setStyleSheet(QStringLiteral("#DeleteZoneDialog{background:white;border-radius:12px;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto *picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    // The picture is fitted into 100 by 100 without distortion, so a 200 by 100 source comes out
    // as 100 by 50.
    picture->setPixmap(QPixmap(assets::resolve(QStringLiteral("assets/images/zone_delete.png")))
                           .scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    column->addWidget(picture);
    auto *title =
        label(DeliveryZoneAppStrings::deleteZoneTitle(), QStringLiteral("font-weight:600;font-size:17px;"), this);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *subtitle = label(DeliveryZoneAppStrings::deleteZoneSubtitle(), QStringLiteral("color:#616161;"), this);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto *yes = new ZoneCustomButton(
        DeliveryZoneAppStrings::btnYesDelete(),
        [this, onConfirm = std::move(onConfirm)] {
            // The dialog closes before the callback runs. A dialog with WA_DeleteOnClose is
            // deleted later from the event loop, so the callback held by this button is still
            // alive on the next line. The test allows an empty function, which would throw if
            // called.
            accept();
            if (onConfirm)
                onConfirm();
        },
        true, QColor(0xE5, 0x39, 0x35), QColor(0xE5, 0x39, 0x35), this);
    yes->setObjectName(QStringLiteral("yesDeleteZone"));
    // Ends the dialog without touching onConfirm; the Escape key takes the same way through
    // reject().
    auto *cancel = new ZoneCustomButton(
        DeliveryZoneAppStrings::cancel(), [this] { reject(); }, false, std::nullopt, std::nullopt, this);
    buttons->addWidget(yes, 1);
    buttons->addWidget(cancel, 1);
    column->addLayout(buttons);
}

// Builds the bars and all three pages once; afterwards only the zone list inside the third page is
// replaced. The order in which things are added matters, since refresh() finds the pages and the
// margin layout by index.
ManageDeliveryZoneView::ManageDeliveryZoneView(ZoneScreenContext context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("ManageDeliveryZoneView"));
    // A QWidget subclass doesn't paint a style sheet background by itself; without this attribute
    // the white below would have no effect.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ManageDeliveryZoneView{background:white;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = DeliveryZoneAppStrings::manageDeliveryZone();
    // Both bars are created, and refresh() shows the one that suits the width. That is cheaper
    // than swapping bars while the window is resized.
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, zoneChrome(), this);
    column->addWidget(m_adminBar);
    m_mobileBar = new CustomMobileAppBar(mobileBarOptions(title), {}, this);
    column->addWidget(m_mobileBar);

    auto *body = new QWidget(this);
    // The order of addWidget calls fixes the page numbers used in refresh() and returned by
    // shownPage(): 0 is the loader, 1 the empty state, 2 the zones. A page inserted in between
    // would shift them.
    m_pages = new QStackedLayout(body);
    m_pages->addWidget(commonLoader(body));

    // The empty state.
    auto *empty = new QFrame(body);
    empty->setObjectName(QStringLiteral("zoneEmptyPanel"));
    empty->setStyleSheet(
        QStringLiteral("#zoneEmptyPanel{border:1px solid #E0E0E0;border-radius:10px;background:white;}"));
    auto *emptyColumn = new QVBoxLayout(empty);
    auto *headerRow = new QHBoxLayout;
    auto *setup = new QLabel(empty);
    setup->setPixmap(svgPixmap(QStringLiteral("assets/delivery_setup.svg"), QSize(40, 40)));
    headerRow->addWidget(setup);
    auto *headerTexts = new QVBoxLayout;
    headerTexts->addWidget(
        label(DeliveryZoneAppStrings::deliverySetupTitle(), QStringLiteral("font-weight:600;font-size:15px;"), empty));
    headerTexts->addWidget(
        label(DeliveryZoneAppStrings::deliverySetupSubtitle(), QStringLiteral("color:#757575;"), empty));
    headerRow->addLayout(headerTexts, 1);
    emptyColumn->addLayout(headerRow);
    auto *divider = new QFrame(empty);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color:#EEEEEE;"));
    emptyColumn->addWidget(divider);
    emptyColumn->addStretch(1);
    auto *picture = new QLabel(empty);
    picture->setObjectName(QStringLiteral("zoneEmptyPicture"));
    picture->setAlignment(Qt::AlignCenter);
    // Kept as a member because the pixmap is set in refresh(), where its size follows the width.
    m_emptyPicture = picture;
    emptyColumn->addWidget(picture);
    emptyColumn->addSpacing(15);
    auto *noneTitle =
        label(DeliveryZoneAppStrings::noDeliveryZonesTitle(), QStringLiteral("font-weight:600;font-size:16px;"), empty);
    noneTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(noneTitle);
    emptyColumn->addSpacing(15);
    auto *noneText = label(DeliveryZoneAppStrings::noDeliveryZonesSubtitle(), QStringLiteral("color:#757575;"), empty);
    noneText->setObjectName(QStringLiteral("noZonesSubtitle"));
    noneText->setAlignment(Qt::AlignCenter);
    noneText->setWordWrap(true);
    noneText->setMaximumWidth(400);
    // Centred between stretches, not by the layout's alignment: an aligned
    // item gets its size hint, whose height is for another width than the
    // one the wrapped text is given, and its last line was cut off.
    auto *noneTextRow = new QHBoxLayout;
    // The text has all the stretch but stops at its maximum of 400, and what is left goes to the
    // two sides: a row 700 wide leaves 300, so about 150 on each.
    noneTextRow->addStretch(0);
    noneTextRow->addWidget(noneText, 1);
    noneTextRow->addStretch(0);
    emptyColumn->addLayout(noneTextRow);
    emptyColumn->addSpacing(15);
    auto *addFirst = new ZoneCustomButton(
        DeliveryZoneAppStrings::btnAddDeliveryZone(), [this] { startAdd(); }, false, std::nullopt, std::nullopt, empty);
    addFirst->setObjectName(QStringLiteral("addFirstZone"));
    emptyColumn->addWidget(addFirst, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_pages->addWidget(empty);

    // The zones.
    auto *scroller = new QScrollArea(body);
    // Makes the content follow the width of the viewport, so the cards and the table fill it
    // instead of staying at their own size hint.
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    m_populated = new QWidget(scroller);
    // The heading row stays in this column for good; rebuildZones() removes and adds only the
    // content below it.
    m_zoneColumn = new QVBoxLayout(m_populated);
    m_zoneColumn->setContentsMargins(0, 0, 0, 0);
    m_zoneColumn->setSpacing(16);
    auto *heading = new QHBoxLayout;
    // The namespace has to be written out here: inside a QObject class a bare tr finds QObject::tr
    // before the using-declaration.
    heading->addWidget(
        label(l10n::tr("addedZonesSection"), QStringLiteral("font-weight:600;font-size:17px;"), m_populated), 1);
    auto *add = new ZoneCustomButton(
        DeliveryZoneAppStrings::btnAddDeliveryZone(), [this] { startAdd(); }, false, std::nullopt, std::nullopt,
        m_populated);
    add->setObjectName(QStringLiteral("addZone"));
    heading->addWidget(add);
    m_zoneColumn->addLayout(heading);
    scroller->setWidget(m_populated);
    m_pages->addWidget(scroller);

    // This layout exists to carry margins that change with the width, while the bars above keep
    // reaching the edges. It must stay the third item of the column, index 2, where refresh()
    // looks for it.
    auto *margins = new QVBoxLayout;
    margins->addWidget(body);
    column->addLayout(margins, 1);
    connect(m_context.zones, &DeliveryZoneController::changed, this, &ManageDeliveryZoneView::refresh);
    // Has to come last, since it uses the bars, the pages, the picture and the margin layout made
    // above. The width isn't final yet, so the choice between narrow and wide may be made again in
    // resizeEvent().
    refresh();
}

int ManageDeliveryZoneView::shownPage() const
{
    return m_pages->currentIndex();
}

// Qt sends a show event each time the page appears again, so m_loaded limits the automatic load to
// the first one. It is set before the timer fires, which keeps a quick second show from starting
// another load. The completion callback is empty because the page listens to the controller's
// changed signal instead.
void ManageDeliveryZoneView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    // After the first frame.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_context.zones->loadZones(), this, [] {}); });
}

void ManageDeliveryZoneView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // m_narrow records which layout rebuildZones() last built. Comparing against it keeps a list
    // from being rebuilt at each step of a resize; only crossing the limit does so. A width equal
    // to kZoneNarrowBelow counts as wide.
    if ((width() < kZoneNarrowBelow) != m_narrow)
        refresh();
}

// Sets what depends on the width, then chooses the page. It can be called at any time and any
// number of times, as it reads everything anew from the controller and the current width.
void ManageDeliveryZoneView::refresh()
{
    m_adminBar->setVisible(width() >= kZoneNarrowBelow);
    m_mobileBar->setVisible(width() < kZoneNarrowBelow);
    // Index 2 is the margin layout, after the two bars. If another item took that place, the cast
    // would give null and the margins would silently stay as they were.
    if (auto *margins = qobject_cast<QVBoxLayout *>(layout()->itemAt(2)->layout())) {
        const int margin = width() < kZoneNarrowBelow ? 16 : 24;
        margins->setContentsMargins(margin, margin, margin, margin);
    }
    // Loading is tested before emptiness, because a list not yet filled would otherwise show the
    // "no zones" page during the load.
    if (m_context.zones->isLoading()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    if (m_context.zones->zones().isEmpty()) {
        const int side = width() < kZoneNarrowBelow ? 120 : 140;
        m_emptyPicture->setPixmap(QPixmap(assets::resolve(QStringLiteral("assets/images/zone_empty.png")))
                                      .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_pages->setCurrentIndex(1);
        return;
    }
    // The list is built before its page is raised, so the page doesn't come up with the previous
    // content.
    rebuildZones();
    m_pages->setCurrentIndex(2);
}

// Replaces the content below the heading with a fresh widget made from the controller's current
// zones. All widgets of one round hang under m_zoneContent, so deleting that one removes the whole
// round.
void ManageDeliveryZoneView::rebuildZones()
{
    m_narrow = width() < kZoneNarrowBelow;
    // Null on the first round. deleteLater() is needed because the rebuild can be set off by a
    // click on a button inside the old content, whose handler is still running; a direct delete
    // would destroy the button and its captured zone under it.
    if (m_zoneContent) {
        m_zoneColumn->removeWidget(m_zoneContent);
        m_zoneContent->deleteLater();
    }
    m_zoneContent = new QWidget(m_populated);
    auto *content = new QVBoxLayout(m_zoneContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(12);
    // A local copy, so the loops below keep working on one unchanging list.
    const QList<DeliveryZoneModel> zones = m_context.zones->zones();
    // Makes the edit and delete buttons of one zone for either layout. Each handler captures the
    // zone by value, since it runs long after the loop and the local list are gone. The buttons
    // belong to the given parent; the returned row is owned once it is added to an outer layout.
    const auto actions = [this](const DeliveryZoneModel &zone, QWidget *parent) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(iconButton(
            QStringLiteral("✎"), QColor(0x0A, 0xA8, 0x9E), [this, zone] { edit(zone); }, parent));
        row->addWidget(iconButton(
            QStringLiteral("🗑"), QColor(0xE5, 0x39, 0x35), [this, zone] { askDelete(zone); }, parent));
        return row;
    };
    if (m_narrow) {
        // The overview tile, then one card per zone.
        auto *tile = new QPushButton(m_zoneContent);
        tile->setObjectName(QStringLiteral("zoneOverviewTile"));
        // The count is the size of the whole list; no zone is filtered out by a status.
        tile->setText(QStringLiteral("🗺  ") + DeliveryZoneAppStrings::zoneOverview() + QLatin1Char('\n')
                      + DeliveryZoneAppStrings::activeZones(int(zones.size())) + QStringLiteral("   ›"));
        tile->setStyleSheet(QStringLiteral("QPushButton{text-align:left;border:1px solid #E0E0E0;border-radius:10px;"
                                           "padding:12px;background:#F7FBFB;}"));
        // The overview page gets the same context, so it works on the same controller as this one.
        connect(tile, &QPushButton::clicked, this, [this] { navigatorKey().push(new ZoneOverviewView(m_context)); });
        content->addWidget(tile);
        for (const DeliveryZoneModel &zone : zones) {
            auto *card = new QFrame(m_zoneContent);
            card->setObjectName(QStringLiteral("zoneCard"));
            card->setStyleSheet(
                QStringLiteral("#zoneCard{border:1px solid #E0E0E0;border-radius:10px;background:white;}"));
            auto *cardColumn = new QVBoxLayout(card);
            auto *top = new QHBoxLayout;
            auto *names = new QVBoxLayout;
            names->addWidget(label(zone.name, QStringLiteral("font-weight:bold;"), card));
            names->addWidget(label(QStringLiteral("🕑 ") + zone.deliveryTime, QStringLiteral("color:#616161;"), card));
            top->addLayout(names, 1);
            top->addLayout(actions(zone, card));
            cardColumn->addLayout(top);
            auto *line = new QFrame(card);
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color:#EEEEEE;"));
            cardColumn->addWidget(line);
            auto *figures = new QHBoxLayout;
            // Captions and figures are paired here so that a single loop can build the three
            // equally wide cells. The last figure is the order minimum for free delivery.
            const QList<std::pair<QString, double>> values{
                {DeliveryZoneAppStrings::deliveryFee(), zone.deliveryFee},
                {DeliveryZoneAppStrings::minOrderAmount(), zone.minOrderAmount},
                {DeliveryZoneAppStrings::freeDelivery(), zone.freeDeliveryMinOrderAmount}};
            for (const auto &[caption, value] : values) {
                auto *cell = new QVBoxLayout;
                cell->addWidget(label(caption, QStringLiteral("color:#757575;font-size:11px;"), card));
                cell->addWidget(label(CurrencyFormatter::toCurrency(value), QStringLiteral("font-weight:bold;"), card));
                figures->addLayout(cell, 1);
            }
            cardColumn->addLayout(figures);
            content->addWidget(card);
        }
    } else {
        // The canvas is made anew in each rebuild, so anything it keeps only in itself starts over
        // after a change. Both context pointers are dereferenced here and must not be null.
        content->addWidget(new ZoneMapCanvas(*m_context.zones, *m_context.tiles, false, false, m_zoneContent));
        content->addSpacing(12);
        auto *table = new QFrame(m_zoneContent);
        table->setObjectName(QStringLiteral("zoneDataTable"));
        table->setStyleSheet(
            QStringLiteral("#zoneDataTable{border:1px solid #E0E0E0;border-radius:10px;background:white;}"));
        auto *grid = new QGridLayout(table);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(10);
        const QStringList headers{
            DeliveryZoneAppStrings::tableHeaderSrNo(),        DeliveryZoneAppStrings::tableHeaderZoneName(),
            DeliveryZoneAppStrings::tableHeaderMinOrder(),    DeliveryZoneAppStrings::tableHeaderFreeDeliveryMin(),
            DeliveryZoneAppStrings::tableHeaderDeliveryFee(), DeliveryZoneAppStrings::tableHeaderDeliveryTime(),
            DeliveryZoneAppStrings::tableHeaderAction()};
        // One stretch per header, matched by position, so a new column needs an entry in both
        // lists and a cell in the row loop. The action column gets 0 and doesn't share in spare
        // width.
        const QList<int> stretches{1, 3, 3, 4, 3, 3, 0};
        for (int c = 0; c < headers.size(); ++c) {
            grid->addWidget(label(headers[c], QStringLiteral("font-weight:600;color:#0AA89E;"), table), 0, c);
            grid->setColumnStretch(c, stretches[c]);
        }
        // Two buttons of 32 with a gap of 8 take 72, so a minimum of 100 holds them with room to
        // spare.
        grid->setColumnMinimumWidth(6, 100);
        for (int r = 0; r < zones.size(); ++r) {
            const DeliveryZoneModel &zone = zones[r];
            // Grid row 0 holds the headers, so zones[0] goes to row 1. The same number is printed
            // as the serial number, which therefore tells the position in the list and shifts when
            // an earlier zone goes.
            const int row = r + 1;
            grid->addWidget(label(QString::number(row), QString(), table), row, 0);
            grid->addWidget(label(zone.name, QStringLiteral("font-weight:600;"), table), row, 1);
            grid->addWidget(label(CurrencyFormatter::toCurrency(zone.minOrderAmount), QString(), table), row, 2);
            grid->addWidget(label(CurrencyFormatter::toCurrency(zone.freeDeliveryMinOrderAmount), QString(), table),
                            row, 3);
            grid->addWidget(label(CurrencyFormatter::toCurrency(zone.deliveryFee), QString(), table), row, 4);
            grid->addWidget(label(zone.deliveryTime, QString(), table), row, 5);
            grid->addLayout(actions(zone, table), row, 6);
        }
        content->addWidget(table);
    }
    // Takes up the spare height, so a short list stays at the top instead of being spread out.
    content->addStretch(1);
    m_zoneColumn->addWidget(m_zoneContent);
}

// The controller is put into its adding state before the form page is created, because the form's
// fields are built on the controller's working zone.
void ManageDeliveryZoneView::startAdd()
{
    m_context.zones->startAddZone();
    openAddEditZone(m_context, false);
}

// Follows the same order as startAdd(). Only the id goes to the controller, so the copy of the
// zone captured by the button isn't used as the source of the form's data.
void ManageDeliveryZoneView::edit(const DeliveryZoneModel &zone)
{
    m_context.zones->startEditZone(zone.id);
    openAddEditZone(m_context, true);
}

void ManageDeliveryZoneView::askDelete(const DeliveryZoneModel &zone)
{
    // The callback takes copies of the id and the controller pointer instead of the zone
    // reference, which belongs to a button that a rebuild may delete while the dialog is open.
    const QString id = zone.id;
    DeliveryZoneController *zones = m_context.zones;
    // The controller, not this page, is the context of the finished deletion. Nothing here updates
    // the list; that is left to the changed signal.
    auto *dialog = new DeleteZoneDialog([zones, id] { QCoro::connect(zones->deleteZone(id), zones, [] {}); }, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once and leaves the dialog on screen, so the dialog has to live on the
    // heap and delete itself on closing.
    dialog->open();
}

// Shows the zones on a full-height map with an add button below. Unlike the list page it has no
// refresh() and doesn't listen to the controller; the canvas is handed the controller directly.
ZoneOverviewView::ZoneOverviewView(ZoneScreenContext context, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZoneOverviewView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = DeliveryZoneAppStrings::zoneOverview();
    auto *adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, zoneChrome(), this);
    auto *mobileBar = new CustomMobileAppBar(mobileBarOptions(title), {}, this);
    column->addWidget(adminBar);
    column->addWidget(mobileBar);
    // The bar is chosen by Responsive::isMobile, not by comparing this page's width with
    // kZoneNarrowBelow. The captured bars are children of this page and live as long as it does.
    Responsive::followWindow(this, [this, adminBar, mobileBar] {
        const bool phone = Responsive::isMobile(this);
        adminBar->setVisible(!phone);
        mobileBar->setVisible(phone);
    });
    // The stretch of 1 gives the map all height that the bars leave. The fourth argument is true
    // here and false on the list page.
    column->addWidget(new ZoneMapCanvas(*context.zones, *context.tiles, false, true, this), 1);
    auto *bar = new QFrame(this);
    bar->setStyleSheet(QStringLiteral("QFrame{background:white;border-top:1px solid #E0E0E0;}"));
    auto *barRow = new QHBoxLayout(bar);
    // The handler captures the context by value, as the constructor's parameter is gone by the
    // time of a click and the class is given no copy here. It prepares the controller first and
    // then opens the form, as startAdd() does.
    barRow->addWidget(new ZoneCustomButton(
        DeliveryZoneAppStrings::btnAddDeliveryZone(),
        [context] {
            context.zones->startAddZone();
            openAddEditZone(context, false);
        },
        false, std::nullopt, std::nullopt, bar));
    column->addWidget(bar);
}

}   // namespace deliveryzone
