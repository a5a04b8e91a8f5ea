/*
 * Lists a partner's restaurants as painted cards and keeps one stacked area, showing spinner,
 * message or list, in step with the provider. Search text, Return and retry go to the provider;
 * its changed signal comes back to refresh(), which fills the model and picks the page. The
 * delegate paints a card from the model's columns and turns a release on the painted button into
 * loginClicked, which leads to enter(). The model must exist before buildListView(), and the
 * widgets before the first refresh(). Loading begins with the first show, not in the constructor.
 */
#include "authentication/view/partner/partner_restaurant_list_screen.h"

#include "authentication/data/partner_restaurant_repository.h"
#include "authentication/provider/login_provider.h"
#include "authentication/provider/partner_auth_provider.h"
#include "authentication/provider/partner_restaurant_provider.h"
#include "authentication/view/dashboard/dashboard_screen.h"
#include "authentication/view/login_view_support.h"
#include "authentication/view/shared/auth_split_layout.h"
#include "authentication/view/shared/login_widgets.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/controls/custom_search_field.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The values are positions in the list cardColumns() returns, so both must keep the same order;
// paint() reads the model by these numbers.
enum CardColumn { NameColumn, AddressColumn, MenuColumn };

// The three texts of a card; the administrator password is in no column.
QList<RecordColumn<PartnerRestaurant>> cardColumns()
{
    RecordColumn<PartnerRestaurant> name{QStringLiteral("restaurant_list"),
                                         [](const PartnerRestaurant &r) { return r.name; }};
    RecordColumn<PartnerRestaurant> address{QString(), [](const PartnerRestaurant &r) { return r.address; }};
    RecordColumn<PartnerRestaurant> menu{QString(), [](const PartnerRestaurant &r) {
                                             return l10n::tr(r.isMenuUploaded ? "menu_uploaded" : "menu_not_uploaded");
                                         }};
    // Carries the state's colour next to its text, so paint() asks the same cell for both; an
    // invalid QVariant for the other roles means nothing special is set.
    menu.roleData = [](const PartnerRestaurant &r, int role) -> QVariant {
        if (role == Qt::ForegroundRole)
            return theme::color(r.isMenuUploaded ? theme::kSuccessGreen : theme::kFailureRed);
        return {};
    };
    return {name, address, menu};
}

// The metrics must come from the font the painter draws with, or the text is cut at the wrong
// place. Text that fits comes back whole.
QString elided(const QFontMetrics &metrics, const QString &text, int width)
{
    return metrics.elidedText(text, Qt::ElideRight, width);
}

}   // namespace

// ---- card ----

QRect PartnerRestaurantCardDelegate::loginButtonRect(const QRect &card)
{
    const QSize button(96, 38);
    // QRect::right() is left + width - 1, hence the + 1. A card at 0,0 of 400 x 92 has right() 399
    // and a centre y of 45, so the button starts at 288,27 and leaves 16 pixels to its right and
    // 27 above and below.
    return QRect(card.right() - 16 - button.width() + 1, card.center().y() - button.height() / 2 + 1, button.width(),
                 button.height());
}

QSize PartnerRestaurantCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The same height for every row, which setUniformItemSizes() in buildListView() relies on.
    return QSize(option.rect.width(), kCardHeight);
}

void PartnerRestaurantCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    const QAbstractItemModel *model = index.model();
    // The view hands over an index of one column only; the other texts of the card are fetched
    // from the same row through the model.
    const auto text = [&](int column, int role = Qt::DisplayRole) {
        return model->index(index.row(), column).data(role);
    };
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards puts the 1 pixel border on pixel centres, which keeps it sharp under
    // antialiasing and inside the item's rectangle.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(theme::color(theme::kGrey300), 1));
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(card, theme::kDialogRadius, theme::kDialogRadius);

    const QRect button = loginButtonRect(option.rect);
    const int left = option.rect.left() + 16;
    // Text ends 16 pixels before the button: on a 400 wide card the button starts at 288, so the
    // width is 288 - 16 - 16 = 256.
    const int width = button.left() - 16 - left;
    const int top = option.rect.top() + 14;

    QFont nameFont = option.font;
    nameFont.setPixelSize(16);
    nameFont.setBold(true);
    painter->setFont(nameFont);
    painter->setPen(theme::color(theme::kTextPrimary));
    painter->drawText(QRect(left, top, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
                      elided(QFontMetrics(nameFont), text(NameColumn).toString(), width));
    QFont small = option.font;
    small.setPixelSize(13);
    painter->setFont(small);
    painter->setPen(theme::color(theme::kGrey500));
    painter->drawText(QRect(left, top + 24, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
                      elided(QFontMetrics(small), text(AddressColumn).toString(), width));
    painter->setPen(text(MenuColumn, Qt::ForegroundRole).value<QColor>());
    painter->drawText(QRect(left, top + 44, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
                      elided(QFontMetrics(small), text(MenuColumn).toString(), width));

    // The button is only painted, not a widget; editorEvent() tests clicks against the same
    // rectangle, so both must go on using loginButtonRect().
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme::color(theme::kBrandTeal));
    painter->drawRoundedRect(button, theme::kCornerRadius, theme::kCornerRadius);
    QFont buttonFont = option.font;
    buttonFont.setPixelSize(15);
    buttonFont.setBold(true);
    painter->setFont(buttonFont);
    painter->setPen(Qt::white);
    painter->drawText(button, Qt::AlignCenter, l10n::tr("login"));
    // The painter is used for the other items too, so pen, brush, fonts and render hint must be
    // put back.
    painter->restore();
}

// The view passes its mouse events here. Only a left release inside the painted button is taken
// and reported with its row; everything else goes on to the base class.
bool PartnerRestaurantCardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                                const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && loginButtonRect(option.rect).contains(mouse->position().toPoint())) {
            emit loginClicked(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- screen ----

PartnerRestaurantListScreen::PartnerRestaurantListScreen(QWidget *parent, PartnerRestaurantRepository *repository,
                                                         IntervalTimerFactory timers)
    : ResponsiveScreen(parent)
{
    setObjectName(QStringLiteral("partnerRestaurantListScreen"));
    m_provider = new PartnerRestaurantProvider(repository ? *repository : getIt().get<PartnerRestaurantRepository>(),
                                               std::move(timers), this);
    // Created before buildListView(), which hands it to the list view. Its records stay empty
    // until refresh() sets them.
    m_model = new RecordTableModel<PartnerRestaurant>(
        cardColumns(), [](const PartnerRestaurant &r) { return QString::number(r.shopId); }, this);

    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_panel = AuthSplitLayout::makeBrandPanel(this);
    // With the list's 4 below, the stretch shares the width 5 to 4: 1440 pixels give 800 and 640.
    // When applyLayout() hides the panel, the list gets the full width.
    row->addWidget(m_panel, 5);
    m_listView = buildListView();
    row->addWidget(m_listView, 4);

    connect(m_provider, &PartnerRestaurantProvider::changed, this, &PartnerRestaurantListScreen::refresh);
    // Nothing has been signalled yet, so the first page is chosen by hand from the provider's
    // present state.
    refresh();
}

PartnerRestaurantListScreen::~PartnerRestaurantListScreen()
{
    // Runs while the child widgets are still alive, since the base class destructors delete them
    // only after this body.
    m_provider->dispose();
}

QWidget *PartnerRestaurantListScreen::buildListView()
{
    auto *view = new QWidget(this);
    view->setObjectName(QStringLiteral("partnerRestaurantListView"));
    auto *column = new QVBoxLayout(view);
    column->setSpacing(14);
    m_logo = new QLabel(view);
    m_logo->setAlignment(Qt::AlignCenter);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);

    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("restaurant_list"), view);
    title->setObjectName(QStringLiteral("listTitle"));
    AppTextStyles::semiBold(22).applyTo(title);
    title->setMinimumWidth(0);
    // Ignored lets the title shrink below the width of its text, so a long translation cannot
    // force the view wider than a phone or push the logout button out.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    m_logout = new QPushButton(l10n::tr("logout"), view);
    m_logout->setObjectName(QStringLiteral("partnerLogoutButton"));
    m_logout->setAutoDefault(false);
    m_logout->setCursor(Qt::PointingHandCursor);
    m_logout->setFixedHeight(38);
    m_logout->setProperty("variant", "outlinedDanger");
    // The returned task is dropped on purpose of the slot's void result; a QCoro task starts at
    // once and runs on without its handle. The same holds for enter() below.
    connect(m_logout, &QPushButton::clicked, this, [this] { logout(); });
    header->addWidget(m_logout);
    column->addLayout(header);

    auto *search = new CustomSearchField(
        l10n::tr("search_by_name"), [this](const QString &text) { m_provider->onSearchChanged(text); }, view);
    search->setObjectName(QStringLiteral("partnerSearchField"));
    search->setClearButtonEnabled(true);
    connect(search, &QLineEdit::returnPressed, this, [this, search] { m_provider->submitSearch(search->text()); });
    m_search = search;
    column->addWidget(m_search);

    // Three pages share this place; refresh() alone decides which one is current.
    m_results = new QStackedWidget(view);
    m_spinnerPage = new QWidget(m_results);
    auto *spinnerRow = new QVBoxLayout(m_spinnerPage);
    spinnerRow->addWidget(new ProgressSpinner(36, theme::color(theme::kBrandTeal), m_spinnerPage), 0, Qt::AlignCenter);
    m_results->addWidget(m_spinnerPage);

    m_messagePage = new QWidget(m_results);
    auto *messageColumn = new QVBoxLayout(m_messagePage);
    messageColumn->addStretch(1);
    m_message =
        loginview::styledLabel(QString(), AppTextStyles::body(15, theme::color(theme::kGrey500)), m_messagePage);
    m_message->setObjectName(QStringLiteral("listMessage"));
    messageColumn->addWidget(m_message);
    m_retry = new QPushButton(l10n::tr("questions_retry"), m_messagePage);
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setProperty("variant", "outlined");
    m_retry->setAutoDefault(false);
    m_retry->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(m_retry, &QPushButton::clicked, this, [this] { m_provider->retry(); });
    messageColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    messageColumn->addStretch(1);
    m_results->addWidget(m_messagePage);

    m_list = new QListView(m_results);
    m_list->setObjectName(QStringLiteral("restaurantCards"));
    m_list->setModel(m_model);
    m_list->setModelColumn(NameColumn);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSpacing(6);
    // Lets the view measure one item for all rows; valid only while sizeHint() gives each row the
    // same height.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // Scrolling per item would jump by a whole 92 pixel card.
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    auto *cards = new PartnerRestaurantCardDelegate(m_list);
    m_list->setItemDelegate(cards);
    connect(cards, &PartnerRestaurantCardDelegate::loginClicked, this, [this](int row) { enter(row); });
    m_results->addWidget(m_list);
    column->addWidget(m_results, 1);
    return view;
}

// Phones drop the brand panel and use narrower side margins and a smaller logo. The pixmap is
// rendered again for the new size and the current pixel ratio, and the label is fixed to the same
// size.
void PartnerRestaurantListScreen::applyLayout(bool phone)
{
    m_panel->setVisible(!phone);
    const int side = phone ? 16 : 32;
    m_listView->layout()->setContentsMargins(side, 16, side, 16);
    const int logo = phone ? 40 : 50;
    m_logo->setPixmap(
        svgPixmap(QStringLiteral("assets/pos_logo.svg"), QSize(logo, logo), std::nullopt, devicePixelRatioF()));
    m_logo->setFixedSize(logo, logo);
}

void PartnerRestaurantListScreen::showEvent(QShowEvent *event)
{
    ResponsiveScreen::showEvent(event);
    // A show event comes again whenever the screen reappears; the flag keeps the initial load to
    // the first one.
    if (m_started)
        return;
    m_started = true;
    QPointer<PartnerRestaurantListScreen> self(this);
    // A zero timer runs the load after this show event has been handled, and only if the screen
    // still exists and is visible then.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible())
            self->m_provider->loadInitial();
    });
}

// Maps the provider's state to one page. Loading wins over error, and error over an empty result;
// the cards appear only when none of the three applies.
void PartnerRestaurantListScreen::refresh()
{
    const PartnerRestaurantProvider &state = *m_provider;
    if (state.isLoading()) {
        m_results->setCurrentWidget(m_spinnerPage);
        // The model is left alone here, so its previous records stay in place behind the spinner.
        return;
    }
    if (state.error() || state.isEmpty()) {
        m_message->setText(state.error() ? *state.error() : l10n::tr("no_restaurants_found"));
        // Retry is offered for an error only; an empty result shows its text without the button.
        m_retry->setVisible(state.error().has_value());
        m_model->setRecords({});
        m_results->setCurrentWidget(m_messagePage);
        return;
    }
    m_model->setRecords(state.restaurants());
    m_results->setCurrentWidget(m_list);
}

// The dashboard replaces the screens only after the provider's logout has finished. No member of
// this screen is used after the await.
QCoro::Task<> PartnerRestaurantListScreen::logout()
{
    auto leaving = getIt().get<PartnerAuthProvider>().logout();
    co_await std::move(leaving);
    navigatorKey().pushAndRemoveAll(new DashboardScreen);
}

QCoro::Task<> PartnerRestaurantListScreen::enter(int row)
{
    // The row comes from a signal or an outside caller; with 3 records only 0 to 2 pass, and
    // anything else ends without a login.
    if (row < 0 || row >= m_model->rowCount())
        co_return;
    // The password is read from the full record, as no card column holds it.
    const PartnerRestaurant &restaurant = m_model->record(row);
    auto entering =
        loginview::loginProvider().partnerRestaurantAutoLogin(restaurant.shopId, restaurant.adminPassword, this);
    co_await std::move(entering);
}
