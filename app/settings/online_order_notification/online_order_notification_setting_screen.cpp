/*
 * Shows the devices that the source holds and turns taps on a row into requests to it. `relayout`
 * decides between narrow cards and wide columns, then `refresh` copies the source's list into the
 * table model and picks the page to show; the source's `changed` signal runs `refresh` again.
 * `DeviceDelegate` paints the rows and reports a tap as row and control number, which the
 * constructor's callback passes to `tapOnline`, `tapOffline` or `tapDelete`. Those check the tap
 * and start a coroutine. `m_switching` blocks further switches from the tap until `send` ends or
 * the question is declined.
 */
#include "settings/online_order_notification/online_order_notification_setting_screen.h"

#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "settings/online_order_notification/delete_device_confirmation_dialog.h"
#include "settings/view/settings_app_bars.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>

namespace settings {

namespace {

using DeviceModel = RecordTableModel<NotificationDevice>;

// The order is shared by `kParts`, the captions and the model's column list in the constructor; a
// new column has to go into the same place in them.
enum Column { DeviceColumn = 0, NameColumn = 1, StatusColumn = 2, ActionColumn = 3 };
// Given to the caption band as well as to the list, so that captions and cells work from the same
// numbers.
constexpr int kParts[] = {3, 3, 3, 1};
constexpr int kRowHeight = 56;
constexpr int kCardHeight = 84;
constexpr QRgb kOnlineGreen = 0xFF1B5E20;
constexpr QRgb kOfflineRed = 0xFFB71C1C;
constexpr QRgb kDotGreen = 0xFF2E7D32;

// The values are positions in the list that `controlsIn` returns, and come back as the `control`
// number of a tap.
enum Control { OnlineHalf = 0, OfflineHalf = 1, DeleteControl = 2 };

// Painting, hit testing and the public rect getters take the pill's place from here, so a tap
// meets what is drawn. Narrow, it sits 12 from the right edge: in a cell from 0 to 399, left is
// 399 - 12 - 132 = 255. Wide, it starts 16 from the cell's left edge.
QRect pillIn(const QRect &cell, bool narrow)
{
    const QSize size = narrow ? QSize(132, 30) : QSize(160, 32);
    const int left = narrow ? cell.right() - 12 - size.width() : cell.left() + 16;
    return QRect(left, cell.center().y() - size.height() / 2, size.width(), size.height());
}

QRect deleteIn(const QRect &cell)
{
    return paintedrows::centredIn(cell, 24, 24);
}

QString currentMark()
{
    return QStringLiteral("(") + l10n::tr("setting_current_device") + QStringLiteral(")");
}

// Leaves the painter without a pen, so a caller has to set one again before it draws text.
void paintDot(QPainter *painter, const QPoint &centre, bool signedIn)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme::color(signedIn ? kDotGreen : theme::kFailureRed));
    painter->drawEllipse(centre, 5, 5);
}

// Fills only the half that applies, green on the left or red on the right, and writes that half's
// caption in white. The other half keeps the background and dark text.
void paintPill(QPainter *painter, const QRect &pill, bool online, bool dimmed)
{
    QPainterPath outline;
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it is drawn sharp and
    // stays inside the pill.
    outline.addRoundedRect(QRectF(pill).adjusted(0.5, 0.5, -0.5, -0.5), pill.height() / 2.0, pill.height() / 2.0);
    painter->save();
    // The clip gives the square half its rounded outer corners. The restore below lifts it again,
    // as it would otherwise cut off part of the outline's stroke.
    painter->setClipPath(outline);
    const QRect left(pill.left(), pill.top(), pill.width() / 2, pill.height());
    // Takes what the left half leaves over, so an odd width loses no pixel: 133 would split into
    // 66 and 67.
    const QRect right(left.right() + 1, pill.top(), pill.width() - left.width(), pill.height());
    painter->fillRect(online ? left : right, theme::color(online ? kOnlineGreen : kOfflineRed));
    painter->restore();
    painter->setPen(QPen(theme::color(theme::kGrey500), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(outline);
    QFont font = AppTextStyles::semiBold(12).font;
    painter->setFont(font);
    painter->setPen(online ? QColor(Qt::white) : theme::color(theme::kTextPrimary));
    painter->drawText(left, Qt::AlignCenter, l10n::tr("setting_online"));
    painter->setPen(online ? theme::color(theme::kTextPrimary) : QColor(Qt::white));
    painter->drawText(right, Qt::AlignCenter, l10n::tr("setting_offline"));
    // A half-transparent white veil over the finished pill shows that a switch is under way.
    if (dimmed)
        painter->fillRect(pill, QColor(255, 255, 255, 140));
}

// Draws a device as one card or as separate cells and tells where its tappable parts lie. Both
// flags are held by reference, so a change in the screen shows at the next repaint without a call
// here. They must therefore be bound to variables that live as long as the delegate paints, not to
// temporaries.
class DeviceDelegate : public paintedrows::PaintedDelegate {
public:
    DeviceDelegate(const bool &narrow, const bool &busy, Pressed pressed, QObject *parent)
        : PaintedDelegate(std::move(pressed), parent), m_narrow(narrow), m_busy(busy)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast is right only while the view sits directly on a `DeviceModel`; with a proxy
        // model in between it would read the wrong object.
        const auto *model = static_cast<const DeviceModel *>(index.model());
        const NotificationDevice &device = model->record(index.row());
        const bool current = OnlineOrderNotificationSettingScreen::isCurrentDevice(device);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect cell = option.rect;
        const QFont body = AppTextStyles::body(14).font;
        const QFontMetrics metrics(body);
        painter->setFont(body);
        painter->setPen(theme::color(theme::kTextPrimary));
        // The card puts name, mark, model and pill into a single cell, without asking for the
        // column. It has no delete control.
        if (m_narrow) {
            const QRect pill = pillIn(cell, true);
            const int textLeft = cell.left() + 12;
            const int width = pill.left() - 12 - textLeft;
            const int line = metrics.lineSpacing();
            int top = cell.top() + (cell.height() - line * (current ? 3 : 2)) / 2;
            // The 16 pixels kept free hold the dot: its centre is 10 after the name and its radius
            // 5, so a long name cannot push it into the pill.
            const QString name = metrics.elidedText(device.name, Qt::ElideRight, width - 16);
            painter->drawText(QRect(textLeft, top, width, line), Qt::AlignLeft | Qt::AlignVCenter, name);
            paintDot(painter, QPoint(textLeft + metrics.horizontalAdvance(name) + 10, top + line / 2), device.signedIn);
            painter->setPen(theme::color(theme::kTextPrimary));
            top += line;
            if (current) {
                painter->drawText(QRect(textLeft, top, width, line), Qt::AlignLeft | Qt::AlignVCenter, currentMark());
                top += line;
            }
            const QFont small = AppTextStyles::body(12).font;
            painter->setFont(small);
            painter->setPen(theme::color(theme::kGrey500));
            painter->drawText(QRect(textLeft, top, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(small).elidedText(device.model, Qt::ElideRight, width));
            paintPill(painter, pill, device.isOnline(), m_busy);
        } else {
            const QRect text = cell.adjusted(16, 0, -8, 0);
            switch (index.column()) {
            case DeviceColumn: {
                // Limited to half the cell, so that the dot and this terminal's mark still find
                // room after a long model name.
                const QString model = metrics.elidedText(device.model, Qt::ElideRight, text.width() / 2);
                painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, model);
                const int dotX = text.left() + metrics.horizontalAdvance(model) + 10;
                paintDot(painter, QPoint(dotX, text.center().y()), device.signedIn);
                if (current) {
                    // `paintDot` has taken the pen away; without this line the mark would not be
                    // visible.
                    painter->setPen(theme::color(theme::kTextPrimary));
                    const QRect mark(dotX + 10, text.top(), text.right() - dotX - 10, text.height());
                    painter->drawText(mark, Qt::AlignLeft | Qt::AlignVCenter,
                                      metrics.elidedText(currentMark(), Qt::ElideRight, mark.width()));
                }
                break;
            }
            case NameColumn:
                painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                                  metrics.elidedText(device.name, Qt::ElideRight, text.width()));
                break;
            case StatusColumn:
                paintPill(painter, pillIn(cell, false), device.isOnline(), m_busy);
                break;
            case ActionColumn:
                // This terminal's own row gets no icon; `controlsIn` and `tapDelete` leave it out
                // by the same test.
                if (!current)
                    painter->drawPixmap(deleteIn(cell), svgPixmap(QStringLiteral("assets/tax/delete.svg"),
                                                                  QSize(24, 24), theme::color(theme::kFailureRed),
                                                                  painter->device()->devicePixelRatioF()));
                break;
            default:
                break;
            }
        }
        // The line separates rows, so the last one has none. It is drawn cell by cell across the
        // cell's full width.
        if (index.row() + 1 < model->rowCount()) {
            painter->setPen(theme::color(theme::kGrey300));
            painter->drawLine(cell.bottomLeft(), cell.bottomRight());
        }
        painter->restore();
    }

protected:
    // Gives the tappable areas in the order of `Control`. The halves are cut as in `paintPill`;
    // keep the two in step, or taps land on the wrong half.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        const auto *model = static_cast<const DeviceModel *>(index.model());
        if ((m_narrow && index.column() == DeviceColumn) || (!m_narrow && index.column() == StatusColumn)) {
            const QRect pill = pillIn(cell, m_narrow);
            const QRect left(pill.left(), pill.top(), pill.width() / 2, pill.height());
            return {left, QRect(left.right() + 1, pill.top(), pill.width() - left.width(), pill.height())};
        }
        // Two empty rects hold the places of the Online and Offline halves, so that the delete
        // area gets index 2, which is `DeleteControl`.
        if (!m_narrow && index.column() == ActionColumn
            && !OnlineOrderNotificationSettingScreen::isCurrentDevice(model->record(index.row())))
            return {QRect(), QRect(), deleteIn(cell)};
        return {};
    }

private:
    const bool &m_narrow;
    const bool &m_busy;
};

// Explains the dots, which stand for being signed in and not for receiving orders. They are 10
// pixels across, like those `paintDot` draws with a radius of 5.
QWidget *legend(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const auto add = [&](QRgb colour, const QString &text) {
        auto *dot = new QLabel(row);
        QPixmap pixmap(10, 10);
        // A new pixmap's content is undefined, so it has to be cleared before the dot is drawn, or
        // the corners would show leftovers.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(colour));
        painter.drawEllipse(0, 0, 10, 10);
        dot->setPixmap(pixmap);
        layout->addWidget(dot);
        auto *label = new QLabel(text, row);
        AppTextStyles::body(13).applyTo(label);
        layout->addWidget(label);
        layout->addSpacing(14);
    };
    add(kDotGreen, l10n::tr("setting_active_device"));
    add(theme::kFailureRed, l10n::tr("setting_deactive_device"));
    layout->addStretch(1);
    return row;
}

}   // namespace

// Builds the widgets from top to bottom and ends with `relayout`, which uses the bars, captions,
// list, model and pages and so has to come after them. The source is kept by reference and must
// outlive the screen, and also a switch or delete still running after the screen has closed.
OnlineOrderNotificationSettingScreen::OnlineOrderNotificationSettingScreen(NotificationDeviceSource &devices,
                                                                           QWidget *parent)
    : QWidget(parent), m_devices(devices)
{
    setObjectName(QStringLiteral("OnlineOrderNotificationSettingScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SettingsAppBars::Options bars;
    bars.helpVideo = true;
    m_bars =
        std::make_unique<SettingsAppBars>(l10n::tr("setting_online_order_notificatin_settings"), column, this, bars);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(24, 16, 24, 16);
    body->setSpacing(12);
    body->addWidget(legend(this));
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("deviceBox"));
    box->setFrameShape(QFrame::StyledPanel);
    AppStyle::setLook(box, "role", QStringLiteral("panel"));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(1, 1, 1, 1);
    boxColumn->setSpacing(0);
    m_captions = paintedrows::captionBand({{l10n::tr("setting_device"), kParts[0]},
                                           {l10n::tr("setting_device_name"), kParts[1]},
                                           {l10n::tr("setting_status"), kParts[2]},
                                           {l10n::tr("action"), kParts[3]}},
                                          box);
    boxColumn->addWidget(m_captions);
    // The columns follow the order of `Column`. `DeviceDelegate` paints from the record itself, so
    // these texts are not what the cells show.
    m_model = new DeviceModel(
        {
            {QStringLiteral("setting_device"), [](const NotificationDevice &device) { return device.model; }},
            {QStringLiteral("setting_device_name"), [](const NotificationDevice &device) { return device.name; }},
            {QStringLiteral("setting_status"),
             [](const NotificationDevice &device) {
                 return l10n::tr(device.isOnline() ? "setting_online" : "setting_offline");
             }},
            {QStringLiteral("action"), [](const NotificationDevice &) { return QString(); }},
        },
        [](const NotificationDevice &device) { return device.deviceId; }, this);
    // The lambda reads `m_narrow` at the time of the call, so it follows later changes of width.
    m_list = paintedrows::listView(
        m_model, kParts, [this] { return m_narrow; }, box);
    m_list->setObjectName(QStringLiteral("deviceList"));
    // The members themselves are passed, as the delegate keeps references to them. The view does
    // not take ownership of its delegate; having `m_list` as parent is what gets it deleted.
    m_list->setItemDelegate(new DeviceDelegate(
        m_narrow, m_switching,
        [this](int row, int control) {
            if (control == OnlineHalf)
                tapOnline(row);
            else if (control == OfflineHalf)
                tapOffline(row);
            else if (control == DeleteControl)
                tapDelete(row);
        },
        m_list));
    m_empty = new QLabel(box);
    m_empty->setObjectName(QStringLiteral("noDevices"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(200);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(m_empty);
    m_pages = paintedrows::listPages(m_list, m_empty, box);
    boxColumn->addLayout(m_pages, 1);
    body->addWidget(box, 1);
    column->addLayout(body, 1);

    // With the screen as receiver, Qt drops the connection when the screen is destroyed.
    connect(&m_devices, &NotificationDeviceSource::changed, this, &OnlineOrderNotificationSettingScreen::refresh);
    relayout();
}

// Defined here because the header only forward-declares `SettingsAppBars`, and the `unique_ptr`
// needs the complete type to delete it.
OnlineOrderNotificationSettingScreen::~OnlineOrderNotificationSettingScreen() = default;

// With the flags "1", "0", "1" no row qualifies, since two are online. With "1", "0" row 0 does
// and row 1 does not, being offline already. A row outside the list gives false.
bool OnlineOrderNotificationSettingScreen::isLastOnlineDevice(const QList<NotificationDevice> &devices, int row)
{
    if (row < 0 || row >= devices.size() || !devices.at(row).isOnline())
        return false;
    return std::count_if(devices.cbegin(), devices.cend(), [](const NotificationDevice &d) { return d.isOnline(); })
           == 1;
}

// An empty id never matches, so a record without one is not taken for this terminal even if the
// stored id is empty too.
bool OnlineOrderNotificationSettingScreen::isCurrentDevice(const NotificationDevice &device)
{
    return !device.deviceId.isEmpty() && device.deviceId.compare(AppPref::getDeviceId(), Qt::CaseInsensitive) == 0;
}

bool OnlineOrderNotificationSettingScreen::isLoaderShown() const
{
    return paintedrows::isLoaderShown(m_pages);
}

// Repeats the delegate's geometry for the cell that carries the pill at the present width. The row
// is not checked here, so pass one that exists.
QRect OnlineOrderNotificationSettingScreen::onlineRect(int row) const
{
    const QRect pill =
        pillIn(m_list->visualRect(m_model->index(row, m_narrow ? DeviceColumn : StatusColumn)), m_narrow);
    return QRect(pill.left(), pill.top(), pill.width() / 2, pill.height());
}

QRect OnlineOrderNotificationSettingScreen::offlineRect(int row) const
{
    const QRect pill =
        pillIn(m_list->visualRect(m_model->index(row, m_narrow ? DeviceColumn : StatusColumn)), m_narrow);
    return QRect(pill.left() + pill.width() / 2, pill.top(), pill.width() - pill.width() / 2, pill.height());
}

// Empty on narrow cards, which offer no delete.
QRect OnlineOrderNotificationSettingScreen::deleteRect(int row) const
{
    if (m_narrow)
        return {};
    return deleteIn(m_list->visualRect(m_model->index(row, ActionColumn)));
}

// The row is looked up in the source's current list and checked against its size, as the list may
// have changed since it was drawn. The record and `m_narrow` are passed by value: a resize during
// the question does not alter the steps that follow.
void OnlineOrderNotificationSettingScreen::tapOnline(int row)
{
    const QList<NotificationDevice> devices = m_devices.devices();
    if (m_switching || row < 0 || row >= devices.size() || devices.at(row).isOnline())
        return;
    QCoro::connect(switchOn(devices.at(row), m_narrow), this, [] {});
}

void OnlineOrderNotificationSettingScreen::tapOffline(int row)
{
    const QList<NotificationDevice> devices = m_devices.devices();
    if (m_switching || row < 0 || row >= devices.size())
        return;
    // The narrow rows leave an Offline device alone; the wide ones send
    // the flag again.
    if (m_narrow && !devices.at(row).isOnline())
        return;
    // At every width: the shop keeps at least one device that receives
    // its online orders.
    if (isLastOnlineDevice(devices, row)) {
        // The refusal returns before `m_switching` is set, so nothing has to be released when the
        // warning closes.
        auto warning = DeleteDeviceConfirmationDialog::showWarningDialog(
            this, QStringLiteral("assets/warning.svg"),
            l10n::tr("setting_you_cannot_make_this_device_offline_as_it_is_the_only_online_device"),
            l10n::tr("setting_at_least_one_device_must_remain_online"));
        QCoro::connect(std::move(warning), this, [](bool) {});
        return;
    }
    QCoro::connect(switchOff(devices.at(row), m_narrow), this, [] {});
}

// Checks again what the drawing already rules out, because the method is public and can be called
// with any row.
void OnlineOrderNotificationSettingScreen::tapDelete(int row)
{
    const QList<NotificationDevice> devices = m_devices.devices();
    if (m_narrow || row < 0 || row >= devices.size() || isCurrentDevice(devices.at(row)))
        return;
    QCoro::connect(remove(devices.at(row)), this, [] {});
}

// The flag is set before the question, so a second tap cannot open another one. Declining releases
// it here; after a yes, `send` does so.
QCoro::Task<> OnlineOrderNotificationSettingScreen::switchOn(NotificationDevice device, bool narrow)
{
    m_switching = true;
    QPointer<OnlineOrderNotificationSettingScreen> self(this);
    auto asking = DeleteDeviceConfirmationDialog::showDeviceOnlineConfirmationDialog(this);
    const bool confirmed = co_await std::move(asking);
    // The screen may have been destroyed while the question was open; its members must not be
    // touched then.
    if (!self)
        co_return;
    if (!confirmed) {
        m_switching = false;
        co_return;
    }
    auto sending = send(device, QStringLiteral("1"), narrow);
    co_await std::move(sending);
}

// Asks no question. It is a plain function that returns the task of `send`, which also clears the
// flag set here.
QCoro::Task<> OnlineOrderNotificationSettingScreen::switchOff(NotificationDevice device, bool narrow)
{
    m_switching = true;
    return send(std::move(device), QStringLiteral("0"), narrow);
}

// Sends the flag, records it in the source on success and releases the switch at the end, whether
// or not the update was taken. Device and flag are copies in the coroutine's frame, so they
// outlast a reload of the list.
QCoro::Task<> OnlineOrderNotificationSettingScreen::send(NotificationDevice device, QString flag, bool narrow)
{
    // Repaints at once, so that the pills are dimmed during the request.
    m_list->viewport()->update();
    QPointer<OnlineOrderNotificationSettingScreen> self(this);
    // A local copy of the address, since `m_devices` can no longer be read through `this` once the
    // screen is gone. The update and the message to the kitchen display go on without the screen.
    NotificationDeviceSource *devices = &m_devices;
    auto updating = devices->updatePosNotificationSetting(device.deviceId, flag);
    const bool updated = co_await std::move(updating);
    if (updated)
        devices->updateUserStatus(device.deviceId, flag);
    // The wide rows tell the kitchen display too, whatever the update said.
    if (!narrow) {
        auto telling = devices->socketAPI();
        co_await std::move(telling);
    }
    if (self) {
        self->m_switching = false;
        self->m_list->viewport()->update();
    }
}

// Uses `this` only before the wait. Afterwards it works with the local `devices` and `device`
// alone, so it needs no check that the screen still exists.
QCoro::Task<> OnlineOrderNotificationSettingScreen::remove(NotificationDevice device)
{
    NotificationDeviceSource *devices = &m_devices;
    auto asking = DeleteDeviceConfirmationDialog::showDeleteConfirmationDialog(this, device.name);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed)
        co_return;
    // The deletion request takes the user's id, so without one nothing is sent and the list stays
    // as it is.
    if (!device.userId) {
        qDebug().noquote() << QStringLiteral("ERROR ON DELETE POS NOTIFICATION SETTING ::: the device has no user id");
        co_return;
    }
    // Bound to the source, not the screen, and not awaited: this coroutine ends while the deletion
    // is still running.
    QCoro::connect(devices->deletePosNotificationSetting(*device.userId, device.deviceId), devices, [] {});
}

// Copies the source's list into the model, then picks the page from the loading state and whether
// the list is empty. The empty text is set each time because its wording depends on the width.
void OnlineOrderNotificationSettingScreen::refresh()
{
    m_model->replaceRecords(m_devices.devices());
    m_empty->setText(l10n::tr(m_narrow ? "setting_no_devices_available" : "setting_no_device_found"));
    paintedrows::showListPage(m_pages, m_devices.isLoading(), m_devices.devices().isEmpty());
    m_list->viewport()->update();
}

void OnlineOrderNotificationSettingScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// The width is that of the window, and the constructor may run before the screen has been placed
// in one, so it is read again on showing.
void OnlineOrderNotificationSettingScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

// `m_narrow` must be set first: the calls below and the delegate go by it. Rows are 84 high as
// cards and 56 as table rows.
void OnlineOrderNotificationSettingScreen::relayout()
{
    m_narrow = Responsive::isMobileWidth(Responsive::windowWidth(this));
    m_bars->showFor(m_narrow);
    paintedrows::fitCaptionBand(m_captions, m_narrow);
    paintedrows::showNarrow(m_list, kParts, m_narrow, kCardHeight, kRowHeight);
    refresh();
}

}   // namespace settings
