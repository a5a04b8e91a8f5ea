/*
 * Builds the editor's top bar as one row inside a horizontal scroll area and keeps it in step with
 * two providers. The constructor chooses the phone or the wide set of buttons once. Afterwards
 * refresh() updates the mode switch on each change signal, while resizeEvent() decides by window
 * width whether the row stretches or scrolls. The buttons open floor dialogs or push the service
 * selection page.
 */
#include "ManageTable/service_management/view/editor/add_service_header.h"

#include "ManageTable/service_management/controllers/add_service_provider.h"
#include "ManageTable/service_management/controllers/main_page_provider.h"
#include "ManageTable/service_management/view/editor/pickup_counter_list.h"
#include "ManageTable/service_management/view/editor/select_services.h"
#include "ManageTable/service_management/view/forms/editor_controls.h"
#include "ManageTable/service_management/view/forms/service_modals.h"
#include "localization/app_localizations.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace managetable {

namespace {

constexpr int kFitsFrom = 1100;

// Puts the title and the radio button in a framed tile, which becomes the radio's parent. Qt's
// automatic exclusivity works only among radio buttons with the same parent, so two tiles do not
// switch each other off; refresh() sets both buttons for that reason.
QWidget *modeTile(const QString &title, QRadioButton *radio, QWidget *parent)
{
    auto *tile = new QFrame(parent);
    tile->setObjectName(QStringLiteral("modeTile"));
    tile->setFixedWidth(180);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(10, 4, 6, 4);
    row->addWidget(new QLabel(title, tile), 1);
    radio->setParent(tile);
    row->addWidget(radio);
    return tile;
}

}   // namespace

AddServiceHeader::AddServiceHeader(EditorContext context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("AddServiceHeader"));
    // Asked of the parent when there is one. The answer is fixed for the life of the header, so
    // resizing the window never swaps the set of buttons.
    m_phone = Responsive::isMobile(parent ? parent : this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Makes a new rule on each call, because the one above the row and the one below it must be
    // separate widgets.
    const auto line = [this] {
        auto *rule = new QFrame(this);
        rule->setFixedHeight(1);
        rule->setProperty("role", "editorRule");
        return rule;
    };
    outer->addWidget(line());
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("headerScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_row = new QWidget(m_scroll);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    auto *title = new QLabel(l10n::tr("manage_table_add_table_seatts_rooms"), m_row);
    title->setProperty("role", "sectionHeading");
    row->addWidget(title);
    // Three spacers steer the row, and resizeEvent() shows either the stretch alone or the gap
    // with the tail. The stretch pushes the buttons to the right edge; the gap keeps them 8 pixels
    // from the title while the tail takes up spare width after them.
    m_gap = new QWidget(m_row);
    m_gap->setFixedWidth(8);
    row->addWidget(m_gap);
    m_stretch = new QWidget(m_row);
    m_stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(m_stretch);

    // On a phone the switch is not built, so m_switch, m_delivery and m_pickup stay null, and so
    // do the accessors that return them.
    if (!m_phone) {
        m_switch = new QWidget(m_row);
        m_switch->setObjectName(QStringLiteral("modeSwitch"));
        auto *tiles = new QHBoxLayout(m_switch);
        tiles->setContentsMargins(0, 0, 0, 0);
        tiles->setSpacing(8);
        m_delivery = new QRadioButton;
        m_delivery->setObjectName(QStringLiteral("delivery"));
        m_pickup = new QRadioButton;
        m_pickup->setObjectName(QStringLiteral("pickup"));
        tiles->addWidget(modeTile(l10n::tr("manage_table_in_house_delivery"), m_delivery, m_switch));
        tiles->addWidget(modeTile(l10n::tr("manage_table_in_house_pickup"), m_pickup, m_switch));
        // Uses clicked, which setChecked() does not emit, so refresh() can set the buttons without
        // selecting the mode again.
        connect(m_delivery, &QRadioButton::clicked, this,
                [this] { m_context.editor.selectDeliveryMode(QStringLiteral("delivery")); });
        connect(m_pickup, &QRadioButton::clicked, this,
                [this] { m_context.editor.selectDeliveryMode(QStringLiteral("pickup")); });
        row->addWidget(m_switch);
    }

    if (m_phone) {
        auto *addSection = new QPushButton(QStringLiteral("+ ") + l10n::tr("manage_table_add_section"), m_row);
        addSection->setObjectName(QStringLiteral("addSection"));
        // A click handler cannot await, so QCoro::connect takes the dialog's task; the empty
        // callback means nothing follows when it ends.
        connect(addSection, &QPushButton::clicked, this, [this] {
            QCoro::connect(ServiceModals::showAddFloorModal(this, m_context.editor, m_context.api), this, [] {});
        });
        row->addWidget(addSection);
    } else {
        auto *editFloor = new QPushButton(l10n::tr("manage_table_edit_delete_floor"), m_row);
        editFloor->setObjectName(QStringLiteral("editFloor"));
        editFloor->setProperty("variant", "editFloor");
        connect(editFloor, &QPushButton::clicked, this, [this] {
            QCoro::connect(ServiceModals::showEditFloorModal(this, m_context.editor, m_context.api), this, [] {});
        });
        row->addWidget(editFloor);
        auto *addFloor = new QPushButton(l10n::tr("manage_table_add_floor"), m_row);
        addFloor->setObjectName(QStringLiteral("addFloor"));
        FButtonTheme::lightElevatedButtonTheme(addFloor);
        connect(addFloor, &QPushButton::clicked, this, [this] {
            QCoro::connect(ServiceModals::showAddFloorModal(this, m_context.editor, m_context.api), this, [] {});
        });
        row->addWidget(addFloor);
        auto *addNew = new QPushButton(QStringLiteral("+ ") + l10n::tr("manage_table_add_new"), m_row);
        addNew->setObjectName(QStringLiteral("addNew"));
        FButtonTheme::lightElevatedButtonTheme(addNew);
        connect(addNew, &QPushButton::clicked, this, &AddServiceHeader::openSelectServices);
        row->addWidget(addNew);
    }
    m_tail = new QWidget(m_row);
    m_tail->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(m_tail);
    m_scroll->setWidget(m_row);
    outer->addWidget(m_scroll);
    outer->addWidget(line());

    connect(&m_context.editor, &BaseProvider::changed, this, &AddServiceHeader::refresh);
    connect(&m_context.addState, &BaseProvider::changed, this, &AddServiceHeader::refresh);
    // The signals report later changes only, so the first state is set by hand.
    refresh();
}

void AddServiceHeader::openSelectServices()
{
    // Not awaited: the page is pushed without waiting for the clearing to finish. The connection
    // is bound to the editor, not to this header.
    QCoro::connect(m_context.editor.clearSelection(), &m_context.editor, [] {});
    navigatorKey().push(new SelectServices(m_context));
}

void AddServiceHeader::refresh()
{
    // Null on a phone, where there is nothing to update.
    if (m_switch) {
        m_switch->setVisible(!storedPickupCounters(m_context.store).isEmpty());
        // Any mode other than "pickup", an empty one included, shows as delivery, so exactly one
        // of the two buttons is checked.
        const bool pickup = m_context.editor.deliveryMode() == QLatin1String("pickup");
        m_delivery->setChecked(!pickup);
        m_pickup->setChecked(pickup);
    }
}

// Qt also sends a resize event before a widget is first shown, so the constructor can leave the
// spacers and the scroll area's height to this method.
void AddServiceHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Below 1100 the row scrolls and keeps its natural width; from 1100 it
    // fits and the buttons go to the right edge.
    const bool fits = Responsive::windowWidth(this) >= kFitsFrom;
    m_scroll->setHorizontalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_stretch->setVisible(fits);
    m_gap->setVisible(!fits);
    m_tail->setVisible(!fits);
    // Read after the spacers are switched, since a layout's size hint leaves out hidden widgets.
    // The minimum width stops the scroll area from squeezing the row: with a hint of 980 in a 700
    // wide view, the row stays 980 and scrolls.
    m_row->setMinimumWidth(fits ? 0 : m_row->sizeHint().width());
    // Below the limit the height includes room for the scroll bar, which would otherwise take it
    // from the row. With a row hint of 50 and a bar of 14, the area is 64 high when scrolling and
    // 50 when the row fits.
    m_scroll->setFixedHeight(m_row->sizeHint().height()
                             + (fits ? 0 : m_scroll->horizontalScrollBar()->sizeHint().height()));
}

}   // namespace managetable
