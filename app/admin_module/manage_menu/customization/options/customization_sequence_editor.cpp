/*
 * Lets the user drag an item's choices and extras into order and save the result.
 * openCustomizationSequence builds a controller from the item's options, shows it in a pushed
 * screen on mobile or a modal dialog otherwise, and applies a stored order to the options
 * afterwards. Both containers wrap the same body, whose list turns drags into reorder calls; the
 * controller's changed signal then refreshes rows and buttons. The containers hold a result only
 * after a successful save, so leaving without one changes nothing in the options.
 */
#include "admin_module/manage_menu/customization/options/customization_sequence_editor.h"

#include "admin_module/manage_menu/core/sync/menu_sync_provider.h"
#include "admin_module/manage_menu/customization/options/customization_sequence_controller.h"
#include "admin_module/manage_menu/customization/options/item_options_operations.h"
#include "admin_module/manage_menu/items/form/item_options_controller.h"
#include "admin_module/manage_menu/items/repository/manage_item_repository.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "core/di/service_registry.h"
#include "core/utils/completion_token.h"
#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace manageitem {

namespace {

constexpr int kRowHeight = 56;
// Belongs to the row's own height, so a row takes 56 + 8 = 64 pixels and a pointer between two
// cards still hits a row.
constexpr int kRowGap = 8;
const QColor kChoiceBadgeText = QColor(0x0E, 0x5C, 0x57);

// Builds a model with the name as its single column and sequenceKey as the key of a record. The
// position is not part of it: the delegate derives that from the row index.
std::unique_ptr<RecordTableModel<CustomizationSequenceModel>> newSequenceModel()
{
    RecordColumn<CustomizationSequenceModel> name;
    name.text = [](const CustomizationSequenceModel &entry) { return entry.name; };
    return std::make_unique<RecordTableModel<CustomizationSequenceModel>>(
        QList<RecordColumn<CustomizationSequenceModel>>{name},
        [](const CustomizationSequenceModel &entry) { return sequenceKey(entry); });
}

// A row: white bordered card with the handle, the position, the name and
// the kind of entry; the row being dragged is drawn lifted.
class SequenceRowDelegate : public QStyledItemDelegate {
public:
    // A QObject parent must be a non-const pointer, hence the cast; the delegate itself only reads
    // from the list.
    SequenceRowDelegate(const CustomizationSequenceList &list,
                        const RecordTableModel<CustomizationSequenceModel> &model)
        : QStyledItemDelegate(const_cast<CustomizationSequenceList *>(&list)), m_list(list), m_model(model)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The same for every row, as the list's uniform item sizes require.
        return {200, kRowHeight + kRowGap};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.row() >= m_model.rowCount())
            return;
        const CustomizationSequenceModel &entry = m_model.record(index.row());
        const bool lifted = m_list.draggedRow() == index.row();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The 64 pixel row loses 2 at the top and 8 at the bottom, which leaves a card 54 high.
        const QRectF card = QRectF(option.rect.adjusted(4, 2, -4, -kRowGap));
        // The shadow is painted first, so the card covers all of it but the 3 pixels it is shifted
        // down.
        if (lifted) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0, 0, 0, 40));
            painter->drawRoundedRect(card.translated(0, 3), 8, 8);
        }
        painter->setPen(QPen(lifted ? theme::color(theme::kBrandTeal) : theme::color(theme::kGrey300), 1));
        painter->setBrush(theme::color(theme::kWhite));
        painter->drawRoundedRect(card, 8, 8);

        // The handle: two columns of three dots.
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::color(theme::kGrey500));
        const QPointF centre(card.left() + CustomizationSequenceList::kHandleWidth / 2.0, card.center().y());
        // The offsets from the centre are -3 and 3 across and -6, 0 and 6 down; with a radius of
        // 2, neighbouring dots are 2 pixels apart.
        for (int column = 0; column < 2; ++column)
            for (int dot = -1; dot <= 1; ++dot)
                painter->drawEllipse(centre + QPointF(column * 6 - 3, dot * 6), 2, 2);

        const QFontMetrics metrics(option.font);
        qreal x = card.left() + CustomizationSequenceList::kHandleWidth;
        painter->setPen(theme::color(theme::kGrey500));
        const QString position = QString::number(index.row() + 1);
        painter->drawText(QRectF(x, card.top(), 28, card.height()), Qt::AlignLeft | Qt::AlignVCenter, position);
        // x is the running left edge: past the handle first, now past the 28 pixels kept for the
        // position, where the name starts.
        x += 28;

        const bool choice = entry.type == CustomizationType::choice;
        const QString badge = l10n::tr(choice ? "managemenu_choice" : "managemenu_extra");
        // The badge is measured before the name is drawn because the name gets whatever width
        // remains. A text 40 wide makes a badge 56 wide that starts 68 pixels before the card's
        // right edge, and the name must end 12 pixels before that.
        const qreal badgeWidth = metrics.horizontalAdvance(badge) + 16;
        const QRectF badgeRect(card.right() - 12 - badgeWidth, card.center().y() - 12, badgeWidth, 24);
        painter->setPen(theme::color(theme::kTextPrimary));
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        // The name is drawn bold, so it has to be shortened with bold metrics; those of the normal
        // font could let it run into the badge.
        const QFontMetrics boldMetrics(bold);
        const int room = int(badgeRect.left() - 12 - x);
        painter->drawText(QRectF(x, card.top(), room, card.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          boldMetrics.elidedText(entry.name, Qt::ElideRight, room));
        // The badge was measured with the normal font and must be drawn with it to fit its frame.
        painter->setFont(option.font);
        const QColor badgeColour = choice ? kChoiceBadgeText : theme::color(theme::kBlack);
        painter->setPen(QPen(badgeColour, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(badgeRect, 6, 6);
        painter->drawText(badgeRect, Qt::AlignCenter, badge);
        painter->restore();
    }

private:
    const CustomizationSequenceList &m_list;
    const RecordTableModel<CustomizationSequenceModel> &m_model;
};

}   // namespace

CustomizationSequenceList::CustomizationSequenceList(CustomizationSequenceController &controller, bool isMobile,
                                                     QWidget *parent)
    : QListView(parent), m_controller(controller), m_model(newSequenceModel())
{
    setObjectName(QStringLiteral("customizationSequenceList"));
    Q_UNUSED(isMobile);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // when the pointer merely passes over a handle.
    setMouseTracking(true);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setAutoFillBackground(false);
    m_model->setRecords(controller.entries());
    setModel(m_model.get());
    setItemDelegate(new SequenceRowDelegate(*this, *m_model));
    // The signal also fires when a save starts and ends, so the rows are then replaced with the
    // current entries even if no order changed. The controller has to outlive the list, which
    // keeps a reference to it.
    connect(&controller, &CustomizationSequenceController::changed, this,
            [this] { m_model->replaceRecords(m_controller.entries()); });
}

CustomizationSequenceList::~CustomizationSequenceList()
{
    // m_model is destroyed before the QListView base, so the view lets go of it first.
    setModel(nullptr);
}

// Maps a viewport position to the row a dragged entry should take. Above the rows it is the first,
// below them the last: with four rows, y = -5 gives 0 and a point under the last card gives 3.
// With no rows the last row is -1, which the callers check for.
int CustomizationSequenceList::dropRowAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (index.isValid())
        return index.row();
    return pos.y() < 0 ? 0 : m_model->rowCount() - 1;
}

void CustomizationSequenceList::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only a left press on the handle starts a drag; the extra 4 pixels are the card's inset from
    // the row's left edge. Any other press goes to the base view.
    if (event->button() == Qt::LeftButton && index.isValid()
        && event->position().x() < visualRect(index).left() + kHandleWidth + 4) {
        m_dragRow = index.row();
        viewport()->setCursor(Qt::ClosedHandCursor);
        // A press changes no record, so the repaint that shows the card lifted must be requested
        // here.
        viewport()->update();
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void CustomizationSequenceList::mouseMoveEvent(QMouseEvent *event)
{
    // A negative m_dragRow means no drag is running; the move then only decides the cursor.
    if (m_dragRow < 0) {
        const QModelIndex index = indexAt(event->position().toPoint());
        const bool overHandle = index.isValid() && event->position().x() < visualRect(index).left() + kHandleWidth + 4;
        viewport()->setCursor(overHandle ? Qt::OpenHandCursor : Qt::ArrowCursor);
        QListView::mouseMoveEvent(event);
        return;
    }
    // The dragged entry follows the pointer row by row.
    const int target = dropRowAt(event->position().toPoint());
    // Moving within the same row sends nothing. Dragging from row 1 to row 3 calls reorder(1, 3)
    // and makes 3 the start of the next step. m_dragRow is updated before the call because reorder
    // emits changed at once, and the refreshed rows should show the lifted card at its new place.
    if (target >= 0 && target != m_dragRow) {
        const int from = m_dragRow;
        m_dragRow = target;
        m_controller.reorder(from, target);
    }
    event->accept();
}

void CustomizationSequenceList::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragRow < 0) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const int target = dropRowAt(event->position().toPoint());
    const int from = m_dragRow;
    // Cleared before the last reorder, so rows refreshed by its signal are no longer drawn lifted.
    m_dragRow = -1;
    viewport()->setCursor(Qt::OpenHandCursor);
    // The moves have usually brought the entry here already; from and target are then equal and
    // the controller ignores the call. It matters when the release lands on a row that no move
    // event reported.
    if (target >= 0)
        m_controller.reorder(from, target);
    // An ignored reorder emits nothing, so the lifted look is removed by this repaint.
    viewport()->update();
    event->accept();
}

// Builds the hint, the list or an empty notice, and the two buttons. The controller is borrowed
// and must outlive the body; close receives the stored order after a successful save and none on
// cancel.
CustomizationSequenceBody::CustomizationSequenceBody(
    CustomizationSequenceController &controller, bool isMobile,
    std::function<void(std::optional<QList<CustomizationSequenceModel>>)> close, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_close(std::move(close))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *hint = new QLabel(l10n::tr("managemenu_drag_to_set_customization_order"), this);
    hint->setProperty("role", "hint");
    hint->setWordWrap(true);
    column->addWidget(hint);
    if (controller.isEmpty()) {
        auto *empty = new QLabel(l10n::tr("managemenu_no_choices_or_extras_added_yet"), this);
        empty->setObjectName(QStringLiteral("sequenceEmpty"));
        empty->setProperty("role", "hint");
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(120);
        column->addWidget(empty, 1);
        m_list = nullptr;
    } else {
        m_list = new CustomizationSequenceList(controller, isMobile, this);
        // Three entries ask for 3 * 64 + 4 = 196 pixels; from six entries on it stays at 388 and
        // the rest scrolls. On mobile the list just takes the height the screen leaves.
        if (!isMobile) {
            // Sized to its rows up to the dialog's limit.
            m_list->setMinimumHeight(std::min<int>(int(controller.entries().size()), 6) * (kRowHeight + kRowGap) + 4);
        }
        column->addWidget(m_list, 1);
    }

    managemenu::ManageMenuButton::Look outlined;
    outlined.outlined = true;
    outlined.textColor = Qt::black;
    outlined.borderColor = theme::color(theme::kGrey300);
    m_cancel = new managemenu::ManageMenuButton(l10n::tr("managemenu_cancel"), {}, outlined, this);
    m_cancel->setObjectName(QStringLiteral("sequenceCancel"));
    m_save = new managemenu::ManageMenuButton(l10n::tr("managemenu_save"), {}, {}, this);
    m_save->setObjectName(QStringLiteral("sequenceSave"));
    m_cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Stacked on mobile with Save on top, side by side with Cancel on the left otherwise.
    if (isMobile) {
        column->addWidget(m_save);
        column->addWidget(m_cancel);
    } else {
        auto *pair = new QHBoxLayout;
        pair->setSpacing(12);
        pair->addWidget(m_cancel, 1);
        pair->addWidget(m_save, 1);
        column->addLayout(pair);
    }
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_close)
            m_close(std::nullopt);
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The click handler cannot await. A QCoro task starts at once and runs on to its end when
        // the returned object is dropped.
        auto saving = save();
        Q_UNUSED(saving);
    });
    connect(&controller, &CustomizationSequenceController::changed, this, &CustomizationSequenceBody::refresh);
    // No changed signal has been emitted for this body yet, so the buttons get their first state
    // here.
    refresh();
}

void CustomizationSequenceBody::refresh()
{
    m_save->setEnabled(!m_controller.isEmpty());
    m_save->setBusy(m_controller.isSaving());
}

// Runs the controller's save and closes the editor only when an order was stored. After a failure
// the editor stays open with its entries, so the user can try again.
QCoro::Task<> CustomizationSequenceBody::save()
{
    if (m_controller.isSaving())
        co_return;
    // The container can be closed during the request and take the body with it; then there is
    // nobody left to report to.
    QPointer<CustomizationSequenceBody> self(this);
    auto saving = m_controller.save();
    std::optional<QList<CustomizationSequenceModel>> stored = co_await std::move(saving);
    if (!self || !stored)
        co_return;
    if (m_close)
        m_close(std::move(stored));
}

CustomizationSequenceScreen::CustomizationSequenceScreen(
    std::unique_ptr<CustomizationSequenceController> controller, QString itemName,
    std::function<void(std::optional<QList<CustomizationSequenceModel>>)> closed, QWidget *parent)
    : ItemFormScreen(
        l10n::tr("managemenu_manage_sequence"),
        [this](bool) {
            // The flag passed in is not needed, since m_result already tells whether something was
            // stored. The callback is taken out of m_report before it is called, so that the
            // destructor does not report a second time.
            if (const auto report = std::move(m_report))
                report(m_result);
        },
        parent),
      m_controller(std::move(controller)), m_itemName(std::move(itemName)), m_report(std::move(closed))
{
    setObjectName(QStringLiteral("customizationSequenceScreen"));
}

CustomizationSequenceScreen::~CustomizationSequenceScreen()
{
    // Covers a screen that is destroyed without finishing. The opener waits for this report and
    // would otherwise stay suspended.
    if (const auto report = std::move(m_report))
        report(m_result);
}

QWidget *CustomizationSequenceScreen::buildSections(bool)
{
    auto *sections = new QWidget;
    auto *column = new QVBoxLayout(sections);
    column->setSpacing(8);
    auto *name = new ElidedLabel(m_itemName, sections);
    name->setProperty("role", "sectionHeading");
    column->addWidget(name);
    m_body = new CustomizationSequenceBody(
        *m_controller, true,
        [this](std::optional<QList<CustomizationSequenceModel>> result) {
            // The result must be in place before finish, because the report passes m_result on.
            m_result = std::move(result);
            finish(bool(m_result));
        },
        sections);
    column->addWidget(m_body, 1);
    return sections;
}

QWidget *CustomizationSequenceScreen::buildActions(bool)
{
    // The body carries its own actions, under the list.
    auto *none = new QWidget;
    none->setFixedHeight(0);
    return none;
}

CustomizationSequenceDialog::CustomizationSequenceDialog(std::unique_ptr<CustomizationSequenceController> controller,
                                                         const QString &itemName, QWidget *parent)
    : QDialog(parent), m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("customizationSequenceDialog"));
    setModal(true);
    setMaximumWidth(560);
    // Limits the height to 80 percent of the available screen, for example 800 of 1000 pixels.
    // Without a parent the primary screen counts, and with no screen at all there is no limit.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        setMaximumHeight(int(screen->availableGeometry().height() * 0.8));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    dialogparts::addTitleRow(this, column, l10n::tr("managemenu_manage_sequence") + QStringLiteral(" - ") + itemName);
    column->addWidget(dialogparts::divider(this));
    m_body = new CustomizationSequenceBody(
        *m_controller, false,
        [this](std::optional<QList<CustomizationSequenceModel>> result) {
            // Stored before the dialog closes, since the opener reads it from the closed dialog.
            m_result = std::move(result);
            if (m_result)
                accept();
            else
                reject();
        },
        this);
    column->addWidget(m_body, 1);
    // Comes last because the size hint is only meaningful once the title, body and buttons are in
    // the layout.
    resize(560, sizeHint().height());
}

// Defined where the controller's type is complete, which unique_ptr needs to delete it.
CustomizationSequenceDialog::~CustomizationSequenceDialog() = default;

// Both objects are held by QPointer because either may be destroyed while the editor is open. A
// null parent leads to the dialog, which then has no parent; null options end the call at once.
QCoro::Task<> openCustomizationSequence(QPointer<QWidget> parent, QPointer<ItemOptionsController> options,
                                        qint64 itemId, QString itemName)
{
    if (!options)
        co_return;
    di::ServiceRegistry &services = getIt();
    auto controller = std::make_unique<CustomizationSequenceController>(itemId, customizationSequence(*options),
                                                                        services.get<ManageItemRepository>(),
                                                                        services.get<menusync::MenuSyncProvider>());
    std::optional<QList<CustomizationSequenceModel>> stored;
    if (parent && Responsive::isMobile(parent)) {
        struct Waiting {
            asyncutil::CompletionToken done;
            std::optional<QList<CustomizationSequenceModel>> result;
        };
        // Shared between this coroutine and the screen's callback, so it lives as long as either
        // of them needs it.
        auto waiting = std::make_shared<Waiting>();
        auto *screen = new CustomizationSequenceScreen(
            std::move(controller), itemName, [waiting](std::optional<QList<CustomizationSequenceModel>> result) {
                // The result is written before the token completes, since completing is what lets
                // the waiting coroutine read it.
                waiting->result = std::move(result);
                waiting->done.complete();
            });
        navigatorKey().push(screen);
        const asyncutil::CompletionToken done = waiting->done;
        co_await done;
        stored = waiting->result;
    } else {
        auto *dialog = new CustomizationSequenceDialog(std::move(controller), itemName, parent);
        // Takes the stored order from the dialog rather than its accept code, so a rejected dialog
        // gives none.
        auto asking = askDialog(dialog, [](const CustomizationSequenceDialog &closed) { return closed.result(); });
        stored = co_await std::move(asking);
    }
    // The options are checked again because they may have gone during the wait. The order is then
    // already stored through the controller and only the local update is skipped.
    if (options && stored)
        applySequence(*options, *stored);
}

// Creates the button that opens the order editor for one item: smaller and without an icon on
// mobile. The item id and name are fixed when it is created, while the entries are read from the
// options at each click.
QWidget *newManageSequenceButton(ItemOptionsController &options, qint64 itemId, QString itemName, bool isMobile,
                                 QWidget *parent)
{
    managemenu::ManageMenuButton::Look look;
    look.outlined = true;
    if (isMobile) {
        look.height = 36;
        look.fontSize = 13;
    }
    // A little larger with its icon on wide windows.
    if (!isMobile) {
        look.height = 42;
        look.fontSize = 14;
    }
    auto *button = new managemenu::ManageMenuButton(l10n::tr("managemenu_manage_sequence"),
                                                    isMobile ? QIcon() : managemenu::swapVerticalIcon(), look, parent);
    button->setObjectName(QStringLiteral("manageSequenceButton"));
    // The button may outlive the options; a click then reaches openCustomizationSequence with a
    // null pointer and opens nothing.
    QPointer<ItemOptionsController> held(&options);
    QObject::connect(button, &QPushButton::clicked, button, [button, held, itemId, itemName] {
        // The window is looked up at the click, so it is the one the button is in by then.
        auto opening = openCustomizationSequence(QPointer<QWidget>(button->window()), held, itemId, itemName);
        Q_UNUSED(opening);
    });
    return button;
}

}   // namespace manageitem
