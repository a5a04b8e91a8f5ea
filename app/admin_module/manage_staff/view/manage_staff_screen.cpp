/*
 * Shows the staff accounts as a list whose rows are painted, not built from widgets. The
 * provider's changed signal leads to refresh, which copies its accounts into the model and picks
 * the page to show; a delegate then paints each record. Painting, press handling and
 * viewRect/editRect take their button rectangles from controlsOf, so they agree on where a button
 * is. A press comes back as a row and a control number and opens the details or the form, and for
 * the form the provider's mode is set first. The first show starts the downloads, and m_narrow
 * switches between cards and columns.
 */
#include "admin_module/manage_staff/view/manage_staff_screen.h"

#include "admin_module/manage_staff/manage_staff_provider.h"
#include "admin_module/manage_staff/view/add_new_staff_dialog.h"
#include "admin_module/manage_staff/view/staff_rules.h"
#include "admin_module/manage_staff/view/view_staff_dialog.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/app_registry.h"
#include "shared/responsive.h"
#include "shared/table/list_screen.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace managestaff {

namespace {

using StaffModel = RecordTableModel<StaffUserModel>;

// kColumnParts, the captions and the model's column list follow this order, so a new or moved
// column has to change in all of them.
enum Column { NameColumn = 0, IdColumn = 1, RoleColumn = 2, ActionColumn = 3 };
// The values are positions in the list controlsIn returns, view first. The press handler compares
// against ViewControl.
enum Control { ViewControl = 0, EditControl = 1 };

// One share per Column value, given to both the captions and the list so that the header and the
// cells divide the width alike.
constexpr int kColumnParts[] = {2, 1, 2, 2};

constexpr int kViewWidth = 72;
constexpr int kButtonHeight = 32;
constexpr int kPencilSize = 28;
constexpr int kControlGap = 12;
constexpr int kWideRowHeight = 56;
constexpr int kCardHeight = 96;
constexpr int kCardPadding = 14;

// Joins without trimming, so an empty last name leaves a trailing space.
QString fullNameOf(const StaffUserModel &account)
{
    return account.firstName + QLatin1Char(' ') + account.lastName;
}

// An account that has no id yet reads "0", which is why this text alone can't serve as a row's
// key.
QString idOf(const StaffUserModel &account)
{
    return QString::number(account.id.value_or(0));
}

// Both stay null rectangles in a wide cell outside the action column; a null QRect contains no
// point, so nothing can be pressed there.
struct Controls {
    QRect view;
    QRect pencil;
};

// Wide: both buttons side by side at the start of the action column; narrow:
// both at the end of the card, on its middle line.
Controls controlsOf(const QRect &cell, int column, bool narrow)
{
    Controls controls;
    QRect area;
    if (narrow) {
        const QRect card = paintedrows::cardRect(cell);
        area = card.adjusted(kCardPadding, 0, -kCardPadding, 0);
        const int middle = card.center().y();
        // Worked out from the right edge inwards; QRect::right() is the last pixel inside, hence
        // the + 1. For a card from x = 0 that is 300 wide, area.right() is 285, the pencil starts
        // at 258 and the view button at 258 - 12 - 72 = 174.
        controls.pencil = QRect(area.right() + 1 - kPencilSize, middle - kPencilSize / 2, kPencilSize, kPencilSize);
        controls.view = QRect(controls.pencil.left() - kControlGap - kViewWidth, middle - kButtonHeight / 2, kViewWidth,
                              kButtonHeight);
    } else if (column == ActionColumn) {
        // The same 16 pixel inset as the text in paint, so the buttons start as far into their
        // cell as the other columns' text does.
        area = cell.adjusted(16, 0, -16, 0);
        controls.view = QRect(area.left(), cell.center().y() - kButtonHeight / 2, kViewWidth, kButtonHeight);
        controls.pencil =
            paintedrows::centredIn(QRect(controls.view.right() + kControlGap, cell.top(), kPencilSize, cell.height()),
                                   kPencilSize, kPencilSize);
    }
    return controls;
}

// Paints a whole row's content from its record and reports where its buttons are. It asks the
// screen for the layout on every call, so a switch between wide and narrow needs no new delegate.
class StaffDelegate : public paintedrows::PaintedDelegate {
public:
    StaffDelegate(const ManageStaffScreen &screen, Pressed pressed, QObject *parent)
        : PaintedDelegate(std::move(pressed), parent), m_screen(screen)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds only while the view shows the StaffModel directly; with a proxy model in
        // between, index.model() would be another type.
        const auto *model = static_cast<const StaffModel *>(index.model());
        const StaffUserModel &account = model->record(index.row());
        const bool disabled = account.status == 0;
        // Alpha 26 of 255 is about a tenth black, so a disabled row is a tint over what lies
        // beneath and not a solid grey.
        const QColor background = disabled ? QColor(0, 0, 0, 26) : QColor(Qt::white);
        painter->save();
        painter->setFont(option.font);
        const QFontMetrics metrics(option.font);
        if (m_screen.isNarrow()) {
            const QRect card = paintedrows::cardRect(option.rect);
            paintedrows::paintCard(painter, card);
            // The tint goes on after the card because it is translucent, and follows a rounded
            // path so that it doesn't spill over the corners.
            if (disabled) {
                QPainterPath rounded;
                rounded.addRoundedRect(QRectF(card), theme::kCornerRadius, theme::kCornerRadius);
                painter->fillPath(rounded, background);
            }
            const Controls controls = controlsOf(option.rect, NameColumn, true);
            const int left = card.left() + kCardPadding;
            // Text ends one gap before the view button, so a long name is elided there and doesn't
            // run under it.
            const int width = controls.view.left() - kControlGap - left;
            // Six pixels stay free above and about six below. A card 84 high gives lines of (84 -
            // 12) / 3 = 24, starting 6, 30 and 54 below its top.
            const int line = (card.height() - 12) / 3;
            const QString lines[] = {fullNameOf(account), QStringLiteral("Id: ") + idOf(account),
                                     rules::listRoleName(account)};
            for (int i = 0; i < 3; ++i) {
                painter->setPen(theme::color(i == 0 ? theme::kTextPrimary : theme::kGrey500));
                painter->drawText(QRect(left, card.top() + 6 + i * line, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                                  metrics.elidedText(lines[i], Qt::ElideRight, width));
            }
            paintControls(painter, controls);
        } else {
            painter->fillRect(option.rect, background);
            painter->setPen(theme::color(theme::kTextPrimary));
            const QRect text = option.rect.adjusted(16, 0, -16, 0);
            QString shown;
            switch (index.column()) {
            case NameColumn:
                shown = fullNameOf(account);
                break;
            case IdColumn:
                shown = idOf(account);
                break;
            case RoleColumn:
                shown = rules::listRoleName(account);
                break;
            // Leaves the text empty, so the drawing step after the switch is skipped for this
            // column.
            case ActionColumn:
                paintControls(painter, controlsOf(option.rect, ActionColumn, false));
                break;
            default:
                break;
            }
            if (!shown.isEmpty())
                painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                                  metrics.elidedText(shown, Qt::ElideRight, text.width()));
            painter->setPen(theme::color(theme::kGrey300));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        painter->restore();
    }

protected:
    // Must use the same cell, column and layout as paint, or presses would land beside the drawn
    // buttons. The order of the result gives each button its Control number.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        const Controls controls = controlsOf(cell, index.column(), m_screen.isNarrow());
        return {controls.view, controls.pencil};
    }

private:
    // Saves and restores the painter itself, so antialiasing and the teal pen don't carry over
    // into the separator line drawn afterwards in a wide row.
    static void paintControls(QPainter *painter, const Controls &controls)
    {
        const QColor teal = theme::color(theme::kBrandTeal);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(teal, 1));
        painter->setBrush(Qt::NoBrush);
        // A one pixel pen is centred on its path; moving the path in by half a pixel keeps the
        // outline on whole pixels and inside the rectangle.
        painter->drawRoundedRect(QRectF(controls.view).adjusted(0.5, 0.5, -0.5, -0.5), theme::kCornerRadius,
                                 theme::kCornerRadius);
        painter->drawText(controls.view, Qt::AlignCenter, l10n::tr("manage_staff_view"));
        paintedrows::paintPencil(painter, controls.pencil);
        painter->restore();
    }

    const ManageStaffScreen &m_screen;
};

}   // namespace

ManageStaffScreen::~ManageStaffScreen() = default;

// Builds both app bars and a single list; relayout decides which bar shows and how the rows look.
ManageStaffScreen::ManageStaffScreen(ManageStaffProvider &provider, QWidget *parent)
    : QWidget(parent), m_provider(provider)
{
    QVBoxLayout *column = paintedrows::whiteScreenColumn(this, QStringLiteral("ManageStaffScreen"));

    const QString title = l10n::tr("manage_staff");
    // Stays at its defaults when no chrome context has been registered, so the screen can also be
    // built without one.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    column->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = title;
    phone.showHelpVideo = true;
    m_mobileBar = new CustomMobileAppBar(phone, nav::registry().get<nav::Id::VideoHelp>(), this);
    column->addWidget(m_mobileBar);

    QVBoxLayout *content = paintedrows::contentColumn();
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    m_add = paintedrows::topRowButton(QStringLiteral("manageStaffAdd"),
                                      QStringLiteral("assets/manage_staff/person_add.svg"), QStringLiteral("primary"),
                                      QColor(Qt::white), this);
    m_add->setText(l10n::tr("manage_staff_add_staff"));
    // The mode is set before the form is presented, because the form takes adding or editing from
    // the provider.
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_provider.setIsUpdateStaff(false);
        AddNewStaffDialog::present(m_provider, this);
    });
    top->addWidget(m_add);
    content->addLayout(top);
    content->addSpacing(12);

    QList<paintedrows::Caption> captions;
    const char *keys[] = {"manage_staff_staff_name", "manage_staff_id", "manage_staff_role_name", "action"};
    for (int index = 0; index < 4; ++index)
        captions.append({l10n::tr(keys[index]), kColumnParts[index]});
    m_header = paintedrows::captionBand(captions, this);
    m_header->setObjectName(QStringLiteral("manageStaffHeader"));
    content->addWidget(m_header);

    // The action column has no text of its own, as the delegate paints its buttons. The last
    // function gives each record its key.
    m_model = new StaffModel(
        {
            {QStringLiteral("manage_staff_staff_name"), &fullNameOf},
            {QStringLiteral("manage_staff_id"), &idOf},
            {QStringLiteral("manage_staff_role_name"), &rules::listRoleName},
            {QStringLiteral("action"), [](const StaffUserModel &) { return QString(); }},
        },
        // The user name tells accounts apart: accounts not yet on the server
        // all read id 0.
        [](const StaffUserModel &account) { return idOf(account) + QLatin1Char('/') + account.userName; }, this);
    m_empty = new QLabel(l10n::tr("manage_staff_no_staff_members_found"), this);
    m_empty->setObjectName(QStringLiteral("manageStaffEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    AppTextStyles::body(16, theme::color(theme::kGrey500)).applyTo(m_empty);
    m_view = paintedrows::listView(
        m_model, kColumnParts, [this] { return m_narrow; }, this);
    m_view->setObjectName(QStringLiteral("manageStaffList"));
    // The callback treats every control other than ViewControl as edit, so a third button would
    // need its own branch here.
    m_view->setItemDelegate(new StaffDelegate(
        *this,
        [this](int row, int control) {
            if (control == ViewControl)
                view(row);
            else
                edit(row);
        },
        m_view));
    m_body = paintedrows::listPages(m_view, m_empty, this);
    content->addLayout(m_body, 1);
    column->addLayout(content, 1);

    // The signal covers later changes only; the direct refresh shows what the provider already
    // holds. relayout comes last because it touches the bars, the header and the view, which must
    // all exist by then.
    connect(&m_provider, &ManageStaffProvider::changed, this, &ManageStaffScreen::refresh);
    refresh();
    relayout();
}

bool ManageStaffScreen::isLoaderShown() const
{
    return paintedrows::isLoaderShown(m_body);
}

void ManageStaffScreen::refresh()
{
    // Rows are replaced as a whole from the provider's list, so a row number kept from before may
    // mean another account afterwards.
    m_model->replaceRecords(m_provider.staffList());
    paintedrows::showListPage(m_body, m_provider.isLoading(), m_provider.staffList().isEmpty());
    // A disabled account's grey is in no column's text, so the visible rows are repainted
    // explicitly.
    m_view->viewport()->update();
}

void ManageStaffScreen::view(int row)
{
    if (row >= 0 && row < m_model->rowCount())
        ViewStaffDialog::present(m_model->record(row), this);
}

// Hands the record to the provider before the form opens, since the form reads the account from
// there. A row outside the list leaves the provider's mode untouched.
void ManageStaffScreen::edit(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_provider.setIsUpdateStaff(true, m_model->record(row));
    AddNewStaffDialog::present(m_provider, this);
}

QRect ManageStaffScreen::viewRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    // In the narrow layout the whole card is painted in the name column's cell, so the buttons are
    // looked up there.
    const int column = m_narrow ? NameColumn : ActionColumn;
    return controlsOf(paintedrows::cellRect(m_view, row, column), column, m_narrow).view;
}

QRect ManageStaffScreen::editRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const int column = m_narrow ? NameColumn : ActionColumn;
    return controlsOf(paintedrows::cellRect(m_view, row, column), column, m_narrow).pencil;
}

void ManageStaffScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Lays out on every show but starts the downloads on the first only. m_opened is set before the
// timer fires, so a quick hide and show can't queue them twice.
void ManageStaffScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_opened)
        return;
    m_opened = true;
    // After the first frame: the accounts, then the roles the form offers.
    QTimer::singleShot(0, this, [this] {
        // The provider is a parameter and not a capture: a coroutine copies its parameters into
        // its frame, while captures stay in the lambda object, which is gone once the timer
        // callback returns and the downloads still run.
        auto loading = [](ManageStaffProvider *provider) -> QCoro::Task<> {
            co_await provider->getAllPOSUser();
            co_await provider->getUserType();
        };
        // Nothing is left to do at the end, because the screen picks up new lists through the
        // changed signal.
        QCoro::connect(loading(&m_provider), this, [] {});
    });
}

void ManageStaffScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    paintedrows::fitCaptionBand(m_header, narrow);
    // Set before showNarrow, since the delegate and the list's callback read m_narrow when the
    // rows are measured or painted again.
    m_narrow = narrow;
    paintedrows::showNarrow(m_view, kColumnParts, narrow, kCardHeight, kWideRowHeight);
}

}   // namespace managestaff
