/*
 * Shows the provider's filtered staff in a table whose cells, manage buttons included, are painted
 * by a delegate and are not widgets. The provider's changed signal leads to refresh, which hands
 * the records to the model and picks the page to show. A mouse release on a painted button goes
 * from the delegate to the callback given by the table, which checks the row and passes the user
 * to m_manage. Painting, hit testing and manageRect all take the button's place from buttonRect,
 * so what is drawn and what can be pressed stay the same.
 */
#include "settings/user_permission/view/staff_permission_table.h"

#include "localization/app_localizations.h"
#include "settings/user_permission/permission_types.h"
#include "settings/user_permission/user_permission_staff_provider.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace settings {

namespace {

using StaffModel = RecordTableModel<PermissionStaffUser>;

// These numbers also index kColumnParts, the captions and the model's column list, so all of them
// must keep this order.
enum Column { UserColumn = 0, RoleColumn = 1, PermissionColumn = 2 };
constexpr int kColumnParts[] = {4, 2, 3};
// The sum of kColumnParts (4 + 2 + 3); resizeColumns divides by it, so the two change together.
constexpr int kPartsInAll = 9;
constexpr int kButtonHeight = 32;

int rowHeight(bool narrow)
{
    return narrow ? 48 : 52;
}

int rowPadding(bool narrow)
{
    return narrow ? 12 : 20;
}

// Empty when the user type maps to no role, which leaves the role cell blank.
QString roleLabel(const PermissionStaffUser &user)
{
    const std::optional<StaffPermissionRole> role = StaffPermissionRole::fromUserType(user.userType);
    return role ? role->label() : QString();
}

// The full name under the user name, when it tells something more.
QString secondLine(const PermissionStaffUser &user)
{
    const QString name = UserPermissionStaffProvider::fullName(user);
    // Case is ignored, so a user "anna" whose full name is "Anna" gets one line, while "Anna
    // Example" would appear as a second.
    return name.compare(user.userName, Qt::CaseInsensitive) == 0 ? QString() : name;
}

QString manageText(bool narrow)
{
    return l10n::tr(narrow ? "managemenu_manage" : "setting_manage_permission");
}

// Sets the button against the right padding of its cell, centred in height and as wide as its text
// plus 28. In a wide table, a cell with its right edge at 799 and a text of 100 gives a width of
// 128 from 652 to 779; the + 1 is there because QRect counts its right edge as inside.
QRect buttonRect(const QRect &cell, bool narrow, const QFont &font)
{
    const int width = QFontMetrics(font).horizontalAdvance(manageText(narrow)) + 28;
    const int right = cell.right() - rowPadding(narrow);
    // In a tight column the button shrinks to the cell less its padding, and to zero at the least,
    // so it can't reach into the role column.
    const int clipped = std::min(width, std::max(0, cell.width() - rowPadding(narrow)));
    return QRect(right - clipped + 1, cell.center().y() - kButtonHeight / 2, clipped, kButtonHeight);
}

// Holds the table by reference and asks it for the width class at each paint and release, so a
// call to setNarrow needs no word to the delegate.
class StaffRowDelegate : public QStyledItemDelegate {
public:
    StaffRowDelegate(const StaffPermissionTable &table, std::function<void(int)> pressed, QObject *parent)
        : QStyledItemDelegate(parent), m_table(table), m_pressed(std::move(pressed))
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds only while the view is set directly on a StaffModel; a proxy model
        // between them would make it invalid.
        const auto *model = static_cast<const StaffModel *>(index.model());
        const PermissionStaffUser &user = model->record(index.row());
        const bool narrow = m_table.isNarrow();
        const int padding = rowPadding(narrow);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QFont font = option.font;
        painter->setFont(font);
        // User names start at the row padding, the other texts 8 pixels in, which is also the
        // indent of their captions.
        const QRect text = option.rect.adjusted(index.column() == UserColumn ? padding : 8, 0, -8, 0);
        painter->setPen(theme::color(theme::kTextPrimary));
        switch (index.column()) {
        case UserColumn: {
            const QString below = secondLine(user);
            const QFontMetrics metrics(font);
            // With nothing to add below, the user name is centred in the whole row.
            if (below.isEmpty()) {
                painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                                  metrics.elidedText(user.userName, Qt::ElideRight, text.width()));
                break;
            }
            QRect top = text;
            // The two lines meet around the middle of the row: in a row covering 0 to 51 the
            // middle is 25, so the user name sits on the bottom of 0 to 25 and the full name
            // starts at 27.
            top.setBottom(text.center().y());
            painter->drawText(top, Qt::AlignLeft | Qt::AlignBottom,
                              metrics.elidedText(user.userName, Qt::ElideRight, text.width()));
            QFont small = font;
            small.setPointSizeF(font.pointSizeF() * 0.85);
            painter->setFont(small);
            painter->setPen(theme::color(theme::kGrey500));
            QRect bottom = text;
            bottom.setTop(text.center().y() + 2);
            painter->drawText(bottom, Qt::AlignLeft | Qt::AlignTop,
                              QFontMetrics(small).elidedText(below, Qt::ElideRight, text.width()));
            break;
        }
        case RoleColumn:
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, roleLabel(user));
            break;
        case PermissionColumn: {
            const QRect button = buttonRect(option.rect, narrow, font);
            // A user without an id gets a grey button, in step with the press callback, which
            // ignores such users.
            const bool enabled = user.id.has_value();
            const QColor tint = enabled ? theme::color(theme::kBrandTeal) : theme::color(theme::kGrey300);
            QPainterPath outline;
            // With antialiasing, a pen 1 pixel wide is sharp only when its path runs through pixel
            // centres, hence the half pixel inset.
            outline.addRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter->setPen(QPen(tint, 1));
            painter->setBrush(Qt::white);
            painter->drawPath(outline);
            painter->setPen(enabled ? tint : theme::color(theme::kGrey500));
            painter->drawText(button, Qt::AlignCenter, manageText(narrow));
            break;
        }
        default:
            break;
        }
        // The view's grid is off, so each cell draws its own piece of the line under the row.
        painter->setPen(theme::color(theme::kGrey300));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

    // Acts on the release of the left button inside the painted button. A release elsewhere in the
    // permission column is reported as not handled, and all other events go to the base class.
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() != QEvent::MouseButtonRelease || index.column() != PermissionColumn)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton
            || !buttonRect(option.rect, m_table.isNarrow(), option.font).contains(mouse->position().toPoint()))
            return false;
        m_pressed(index.row());
        return true;
    }

private:
    const StaffPermissionTable &m_table;
    std::function<void(int)> m_pressed;
};

}   // namespace

StaffPermissionTable::StaffPermissionTable(UserPermissionStaffProvider &staff,
                                           std::function<void(const PermissionStaffUser &)> manage, QWidget *parent)
    : QWidget(parent), m_staff(staff), m_manage(std::move(manage))
{
    setObjectName(QStringLiteral("staffPermissionTable"));
    m_pages = new QStackedLayout(this);
    // Pages are added in the order of the Page enum, loader, list, then no staff, because refresh
    // and page() use its values as layout indexes.
    m_pages->addWidget(commonLoader(this));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("staffPermissionPanel"));
    panel->setProperty("role", QStringLiteral("permissionPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    column->addWidget(buildHeader(panel));
    m_loadingBar = new QProgressBar(panel);
    m_loadingBar->setObjectName(QStringLiteral("staffLoadingBar"));
    // An empty range turns the bar into a busy indicator without a percentage.
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setFixedHeight(3);
    column->addWidget(m_loadingBar);
    column->addWidget(dialogparts::divider(panel));

    m_model = new StaffModel(
        {
            {QStringLiteral("setting_user_name"), [](const PermissionStaffUser &user) { return user.userName; }},
            {QStringLiteral("setting_role_name"), [](const PermissionStaffUser &user) { return roleLabel(user); }},
            {QStringLiteral("setting_permission"), [](const PermissionStaffUser &) { return QString(); }},
        },
        [](const PermissionStaffUser &user) {
            // The key that identifies a record: a user with id 7 gets "7", one without an id gets
            // "new:" and the user name, so the missing ids don't all share one key.
            return user.id ? QString::number(*user.id) : QStringLiteral("new:") + user.userName;
        },
        this);
    m_view = new QTableView(panel);
    m_view->setObjectName(QStringLiteral("staffPermissionList"));
    m_view->setModel(m_model);
    paintedrows::setUpView(m_view);
    m_view->setShowGrid(false);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setItemDelegate(new StaffRowDelegate(
        *this,
        [this](int row) {
            // The row is checked against the model as it is now, and nothing happens for a user
            // without an id or when no callback was given.
            if (row >= 0 && row < m_model->rowCount() && m_model->record(row).id && m_manage)
                m_manage(m_model->record(row));
        },
        m_view));
    // The columns depend on the viewport's width, which can change without the table's own, for
    // instance when a scroll bar appears; so its resize events are watched.
    m_view->viewport()->installEventFilter(this);
    // Made without a parent, since it becomes part of the panel's layout through addLayout below.
    // Index 0 is the list and index 1 the message, as refresh and showsNoMatch expect.
    m_listOrNoMatch = new QStackedLayout;
    m_listOrNoMatch->addWidget(m_view);
    m_listOrNoMatch->addWidget(emptyState(l10n::tr("setting_no_matching_users_found"), nullptr, panel));
    column->addLayout(m_listOrNoMatch, 1);
    m_pages->addWidget(panel);

    m_pages->addWidget(emptyState(l10n::tr("manage_staff_no_staff_members_found"), &m_retry, this));
    // Nothing is done when the fetch ends, as the table follows the provider through its changed
    // signal. Passing this ties the continuation to the table's lifetime.
    connect(m_retry, &QPushButton::clicked, this, [this] { QCoro::connect(m_staff.fetchStaff(), this, [] {}); });

    connect(&m_staff, &UserPermissionStaffProvider::changed, this, &StaffPermissionTable::refresh);
    // Must follow the building of the header and the view: it fills in the captions, which
    // buildHeader leaves blank, and sets the row height.
    setNarrow(false);
    // Takes over what the provider holds already, since a change signalled before the connection
    // would not be seen.
    refresh();
}

StaffPermissionTable::~StaffPermissionTable() = default;

QWidget *StaffPermissionTable::buildHeader(QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("staffPermissionHeader"));
    auto *row = new QHBoxLayout(header);
    row->setSpacing(0);
    for (int column = 0; column < 3; ++column) {
        auto *caption = new QLabel(header);
        caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The permission caption is right-aligned because the buttons stand at the right end of
        // their cells.
        caption->setAlignment((column == PermissionColumn ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        if (column != UserColumn)
            caption->setIndent(8);
        AppTextStyles::semiBold(14).applyTo(caption);
        row->addWidget(caption, kColumnParts[column]);
        m_captions.append(caption);
    }
    return header;
}

// Centres a message between two stretches. When retry is not null, a button is added and its
// pointer written there; the caller connects it.
QWidget *StaffPermissionTable::emptyState(const QString &message, QPushButton **retry, QWidget *parent)
{
    auto *state = new QWidget(parent);
    auto *column = new QVBoxLayout(state);
    column->addStretch(1);
    auto *text = new QLabel(message, state);
    text->setObjectName(QStringLiteral("emptyStateMessage"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    AppTextStyles::body(15, theme::color(theme::kGrey500)).applyTo(text);
    column->addWidget(text);
    if (retry) {
        *retry = new QPushButton(l10n::tr("setting_retry"), state);
        (*retry)->setObjectName(QStringLiteral("retryButton"));
        (*retry)->setProperty("variant", QStringLiteral("primary"));
        (*retry)->setMinimumHeight(40);
        column->addWidget(*retry, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    return state;
}

// With managed staff the list stays up even during a load, and only the thin bar shows the
// activity. Without any, the loader page shows during a load and the no-staff page otherwise.
void StaffPermissionTable::refresh()
{
    const bool managed = m_staff.hasManagedStaff();
    const bool loading = m_staff.isLoading();
    m_model->replaceRecords(m_staff.filteredStaff());
    if (managed)
        m_pages->setCurrentIndex(ListPage);
    else
        m_pages->setCurrentIndex(loading ? LoaderPage : NoStaffPage);
    m_loadingBar->setVisible(managed && loading);
    // Set whichever page is up, so an empty list selects the message behind the other pages as
    // well; showsNoMatch therefore checks the page too.
    m_listOrNoMatch->setCurrentIndex(m_staff.filteredStaff().isEmpty() ? 1 : 0);
    m_view->viewport()->update();
}

StaffPermissionTable::Page StaffPermissionTable::page() const
{
    return Page(m_pages->currentIndex());
}

bool StaffPermissionTable::showsNoMatch() const
{
    return page() == ListPage && m_listOrNoMatch->currentIndex() == 1;
}

bool StaffPermissionTable::isLoadingBarShown() const
{
    // isHidden tells whether the bar itself was hidden, so the answer holds even while the table
    // or its page is not on screen.
    return !m_loadingBar->isHidden();
}

int StaffPermissionTable::rowCount() const
{
    return m_model->rowCount();
}

const PermissionStaffUser &StaffPermissionTable::user(int row) const
{
    return m_model->record(row);
}

// An empty rectangle for a row out of range; a row scrolled out of view can give a place outside
// the viewport.
QRect StaffPermissionTable::manageRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return buttonRect(m_view->visualRect(m_model->index(row, PermissionColumn)), m_narrow, m_view->font());
}

void StaffPermissionTable::setNarrow(bool narrow)
{
    m_narrow = narrow;
    // The first set of captions is for the wide table, the second, shorter one for the narrow.
    const char *keys[2][3] = {{"setting_user_name", "setting_role_name", "setting_permission"},
                              {"setting_user", "setting_role", "setting_permission"}};
    for (int column = 0; column < 3; ++column)
        m_captions.at(column)->setText(l10n::tr(keys[narrow ? 1 : 0][column]));
    const int padding = rowPadding(narrow);
    // All captions share the header as parent, so the first one is enough to reach its layout and
    // height.
    m_captions.first()->parentWidget()->layout()->setContentsMargins(padding, 0, padding, 0);
    m_captions.first()->parentWidget()->setFixedHeight(rowHeight(narrow) - 4);
    m_view->verticalHeader()->setDefaultSectionSize(rowHeight(narrow));
    resizeColumns();
    m_view->viewport()->update();
}

// Only looks on: the event always goes on to the base class, so the viewport still handles its own
// resize.
bool StaffPermissionTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        resizeColumns();
    return QWidget::eventFilter(watched, event);
}

void StaffPermissionTable::resizeColumns()
{
    // The header's proportions; the last column takes what rounding leaves.
    const int width = m_view->viewport()->width();
    // Multiplying before dividing keeps the integer division exact to a pixel: a width of 1000
    // gives 444 and 222, and the last column gets the remaining 334, so the three always fill the
    // viewport.
    const int user = width * kColumnParts[UserColumn] / kPartsInAll;
    const int role = width * kColumnParts[RoleColumn] / kPartsInAll;
    m_view->setColumnWidth(UserColumn, user);
    m_view->setColumnWidth(RoleColumn, role);
    m_view->setColumnWidth(PermissionColumn, width - user - role);
}

}   // namespace settings
