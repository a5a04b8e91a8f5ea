/*
 * Shows the credit customers as a painted table or, on narrow widths, as painted cards, under a
 * row of totals and a toolbar. Data flows one way: a search or filter goes to the provider, its
 * changed signal runs refresh, and refresh fills the totals and the model that CustomerDelegate
 * paints from. The view and edit buttons are painted, not widgets, so controlsOf supplies their
 * rectangles for painting and for hit testing alike. m_narrow is the shared layout switch:
 * relayout sets it on resize, and the delegate, the header and the row lookups follow it.
 */
#include "admin_module/credit_module/area/credit_customer_screen.h"

#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/payment/credit_row_delegate.h"
#include "admin_module/credit_module/payment/credit_row_painting.h"
#include "admin_module/credit_module/payment/receive_payment_screen.h"
#include "core/network/connectivity_provider.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/controls/custom_search_field.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace credit {

namespace {

// Width shares of the seven columns, used by both the caption header and the list so that captions
// stay over their cells. The first column has 2 of 8 parts, a quarter.
constexpr int kColumnParts[] = {2, 1, 1, 1, 1, 1, 1};
constexpr int kRowHeight = 60;
constexpr int kCardHeight = 196;
constexpr int kCardPadding = CreditRowDelegate::kCardPadding;
// The filter buttons are created in this order and showFilter looks them up by int(filter), so an
// entry's position here must equal its enum value.
constexpr FilterEnum kFilters[] = {FilterEnum::all, FilterEnum::owing, FilterEnum::cleared};
// Positions in the list that controlsIn returns; the constructor's press handler tells the two
// buttons apart by them.
enum Control { ViewControl = 0, EditControl = 1 };

QString nameOf(const CreditCustomer &customer)
{
    const QString name = customer.fullName();
    return name.isEmpty() ? l10n::tr("credit_customer_guest") : name;
}

// A missing number becomes a dash after the country code, so "+1" without a number reads "+1 -".
QString phoneOf(const CreditCustomer &customer)
{
    return customer.countryCode + QLatin1Char(' ')
           + (customer.phoneNumber.isEmpty() ? QStringLiteral("-") : customer.phoneNumber);
}

struct Controls {
    QRect view;
    QRect edit;
};

// The one source of the button rectangles. Painting, controlsIn, viewRect and editRect all go
// through it, so a change here moves the picture and the clickable area together.
Controls controlsOf(const QRect &cell, bool narrow)
{
    Controls controls;
    if (narrow) {
        const QRect card = paintedrows::cardRect(cell).adjusted(kCardPadding, 0, -kCardPadding, -kCardPadding);
        // The two buttons share the card's padded width with a 10 pixel gap. For x from 0 to 339,
        // half is (340 - 10) / 2 = 165: view covers 0 to 164 and edit starts at 339 + 1 - 165 =
        // 175.
        const int half = (card.width() - 10) / 2;
        // QRect::bottom() is the last row inside the rectangle, so starting 39 above it makes a 40
        // pixel button end exactly on the padded edge.
        controls.view = QRect(card.left(), card.bottom() - 39, half, 40);
        controls.edit = QRect(card.right() + 1 - half, card.bottom() - 39, half, 40);
    } else {
        const int size = 34;
        // The view button gives way first when the column shrinks. A cell 120 wide leaves 120 - 34
        // - 24 = 62 for it; from 98 downwards it stays at 40, and from 128 upwards at 70.
        const int viewWidth = std::max(40, std::min(70, cell.width() - size - 24));
        // Centres both buttons and their 8 pixel gap as one group. With a view width of 62 the
        // group is 62 + 8 + 34 = 104 wide, so it starts 52 left of the centre.
        const int left = cell.center().x() - (viewWidth + 8 + size) / 2;
        controls.view = QRect(left, cell.center().y() - size / 2, viewWidth, size);
        // right() is the last pixel inside the view button, so adding 9 leaves a gap of 8.
        controls.edit = QRect(controls.view.right() + 9, controls.view.top(), size, size);
    }
    return controls;
}

void paintEditButton(QPainter *painter, const QRect &rect, bool withLabel)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme::color(theme::kBrandTeal));
    painter->drawRoundedRect(QRectF(rect), 8, 8);
    // Rendered at the device's pixel ratio so that the pencil stays sharp on high-density screens.
    const QPixmap pencil = svgPixmap(QStringLiteral("assets/table/images/edit.svg"), QSize(16, 16), QColor(Qt::white),
                                     painter->device()->devicePixelRatioF());
    if (withLabel) {
        const QString label = l10n::tr("edit");
        QFont font = painter->font();
        font.setPixelSize(13);
        font.setWeight(QFont::DemiBold);
        // The 22 is the 16 pixel pencil plus a 6 pixel gap. The font measured here must match the
        // size 13 bold text painted below, or the group sits off centre. A label 28 wide gives 50,
        // so the pencil starts 25 left of the centre and the text 3 left of it.
        const int width = 22 + QFontMetrics(font).horizontalAdvance(label);
        const int left = rect.center().x() - width / 2;
        painter->drawPixmap(QPoint(left, rect.center().y() - 8), pencil);
        // Both paths restore the painter exactly once; here it happens before the text, so the
        // label is not drawn with this button's brush and pen settings.
        painter->restore();
        rows::paintText(painter, QRect(left + 22, rect.top(), width, rect.height()), label, Qt::white, 13, true);
        return;
    }
    // The centre of an even-sized rectangle rounds down, hence 7 and not 8. In a 34 pixel button
    // the centre is at 16, so the pencil covers 9 to 24 with 9 pixels free on either side.
    painter->drawPixmap(rect.center() - QPoint(7, 7), pencil);
    painter->restore();
}

}   // namespace

class CreditCustomerTableModel : public RecordTableModel<CreditCustomer> {
public:
    explicit CreditCustomerTableModel(QObject *parent) : RecordTableModel<CreditCustomer>(columns(), &keyOf, parent) {}

private:
    // The customer's id identifies a row, so two customers with the same name still have different
    // keys.
    static QString keyOf(const CreditCustomer &customer) { return QString::number(customer.tablorixCustomerId); }

    static QList<Column> columns()
    {
        QList<Column> out;
        for (int index = 0; index < 7; ++index) {
            Column column;
            // All seven columns give the name as their text, because CustomerDelegate reads the
            // figures from the record itself and not from the column.
            column.text = &nameOf;
            out.append(column);
        }
        return out;
    }
};

namespace {

class CustomerDelegate : public CreditRowDelegate {
public:
    // The screen is held by reference and asked for its layout at each call, so switching between
    // table and cards needs no new delegate. The reference must stay valid for as long as the
    // delegate is used.
    CustomerDelegate(const CreditCustomerScreen &screen, Pressed pressed, QObject *parent)
        : CreditRowDelegate([&screen] { return screen.isMobileLayout(); }, 6, std::move(pressed), parent)
    {
    }

protected:
    void paintCard(QPainter *painter, const QRect &cell, const QRect &inner, const QModelIndex &index) const override
    {
        const CreditCustomer &customer = customerAt(index);
        const QColor black = theme::color(theme::kTextPrimary);
        const QColor grey = theme::color(theme::kGrey500);
        const int badge = 90;
        // The text leaves room for the badge and a gap of 8. With an inner width of 300 the name
        // gets 202 pixels, 0 to 201, and the badge starts at 210.
        rows::paintText(painter, QRect(inner.left(), inner.top(), inner.width() - badge - 8, 20), nameOf(customer),
                        black, 15, true);
        rows::paintText(painter, QRect(inner.left(), inner.top() + 22, inner.width() - badge - 8, 18),
                        customer.customerType + QStringLiteral(" • ") + phoneOf(customer), grey, 12, false);
        rows::paintStatusBadge(painter, QRect(inner.right() + 1 - badge, inner.top(), badge, 40), customer.status,
                               customer.isActive(), Qt::AlignRight);
        painter->setPen(theme::color(theme::kGrey300));
        painter->drawLine(inner.left(), inner.top() + 50, inner.right(), inner.top() + 50);
        const QString labels[] = {l10n::tr("credit_customer_credit_limit_header"),
                                  l10n::tr("credit_customer_credit_used_header"),
                                  l10n::tr("credit_customer_available")};
        const double values[] = {customer.creditLimit, customer.creditUsed, customer.availableCredit};
        // Integer division may leave one or two pixels unused at the right: a width of 302 gives
        // three figures of 100.
        const int third = inner.width() / 3;
        for (int i = 0; i < 3; ++i) {
            // The 44 pixel figure splits into 22 for the label and 22 for the amount. It spans 58
            // to 102, which keeps 8 pixels to the lines at 50 and 110.
            const QRect figure(inner.left() + i * third, inner.top() + 58, third, 44);
            rows::paintText(painter, figure.adjusted(4, 0, -4, -22), labels[i], grey, 11, false, Qt::AlignCenter);
            rows::paintText(painter, figure.adjusted(4, 22, -4, 0), CurrencyFormatter::toCurrency(values[i]), black, 13,
                            true, Qt::AlignCenter);
            // Dividers stand on the left edge of the second and third figures, so three figures
            // get two.
            if (i > 0) {
                painter->setPen(theme::color(theme::kGrey300));
                painter->drawLine(figure.left(), figure.top() + 8, figure.left(), figure.bottom() - 8);
            }
        }
        painter->setPen(theme::color(theme::kGrey300));
        painter->drawLine(inner.left(), inner.top() + 110, inner.right(), inner.top() + 110);
        // Takes the whole cell, not inner: controlsOf works out the card and its padding itself,
        // and inner would be inset twice.
        const Controls controls = controlsOf(cell, true);
        rows::paintButton(painter, controls.view, l10n::tr("credit_customer_view"), false);
        paintEditButton(painter, controls.edit, true);
    }

    void paintCell(QPainter *painter, const QRect &cell, const QRect &text, const QModelIndex &index) const override
    {
        const CreditCustomer &customer = customerAt(index);
        const QColor black = theme::color(theme::kTextPrimary);
        const QColor grey = theme::color(theme::kGrey500);
        const int half = cell.height() / 2;
        switch (index.column()) {
        case 0:
            // Name and customer type meet at the middle of the cell: the name is aligned to the
            // bottom of the upper half, the type to the top of the lower half. In a 60 pixel row
            // half is 30, and the type begins 2 pixels below it.
            rows::paintText(painter, text.adjusted(0, 6, 0, -half), nameOf(customer), black, 14, true,
                            Qt::AlignLeft | Qt::AlignBottom);
            rows::paintText(painter, text.adjusted(0, half + 2, 0, -6), customer.customerType, grey, 12, false,
                            Qt::AlignLeft | Qt::AlignTop);
            break;
        case 1:
            rows::paintText(painter, text, phoneOf(customer), black, 13, false, Qt::AlignCenter);
            break;
        case 2:
        case 3:
        case 4: {
            // The three money columns differ only in the figure they read, so they share one
            // painting call.
            const double value = index.column() == 2   ? customer.creditLimit
                                 : index.column() == 3 ? customer.creditUsed
                                                       : customer.availableCredit;
            rows::paintText(painter, text, CurrencyFormatter::toCurrency(value), black, 13, false, Qt::AlignCenter);
            break;
        }
        case 5:
            rows::paintStatusBadge(painter, text, customer.status, customer.isActive());
            break;
        // Columns 0 to 5 are handled above, which leaves the action column.
        default: {
            const Controls controls = controlsOf(cell, false);
            rows::paintButton(painter, controls.view, l10n::tr("credit_customer_view"), false);
            paintEditButton(painter, controls.edit, false);
            break;
        }
        }
    }

    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        // In the table only the action column has buttons. The other cells still return two
        // entries, so the positions keep their meaning, and a null rectangle contains no point. A
        // card has its buttons whatever the column.
        if (!isNarrow() && index.column() != 6)
            return {QRect(), QRect()};
        const Controls controls = controlsOf(cell, isNarrow());
        return {controls.view, controls.edit};
    }

private:
    static const CreditCustomer &customerAt(const QModelIndex &index)
    {
        // The unchecked cast needs an index that comes straight from CreditCustomerTableModel. A
        // proxy model between the view and the model would make it undefined behaviour.
        return static_cast<const CreditCustomerTableModel *>(index.model())->record(index.row());
    }
};

// A dashboard card with its decoration kept in the bottom-right corner.
class DashboardCard : public QFrame {
public:
    explicit DashboardCard(QWidget *parent) : QFrame(parent)
    {
        setProperty("role", "panel");
        m_decoration = new QLabel(this);
        m_decoration->setPixmap(svgPixmap(QStringLiteral("assets/credit_module/stack_circle.svg"), QSize(44, 44),
                                          std::nullopt, devicePixelRatioF()));
        // Clicks on the picture go to the card beneath it.
        m_decoration->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_decoration->setFixedSize(44, 44);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QFrame::resizeEvent(event);
        // The decoration is in no layout, so it has to be placed again at each resize: in a card
        // 200 by 100 it goes to 156, 56.
        m_decoration->move(width() - m_decoration->width(), height() - m_decoration->height());
        // Put behind its siblings, so the title and amount are drawn over it where they overlap.
        m_decoration->lower();
    }

private:
    QLabel *m_decoration;
};

// The compact form is a 44 pixel square with the icon alone; the full form adds the caption and
// may grow with it.
QPushButton *addButtonOf(bool compact, QWidget *parent)
{
    auto *button = new QPushButton(compact ? QString() : l10n::tr("credit_customer_add_customer_company"), parent);
    button->setProperty("variant", "primary");
    // Keeps Enter from pressing the button when the screen sits inside a dialog.
    button->setAutoDefault(false);
    button->setIcon(QIcon(svgPixmap(QStringLiteral("assets/tax/add.svg"), QSize(20, 20), QColor(Qt::white),
                                    parent->devicePixelRatioF())));
    button->setIconSize(QSize(20, 20));
    if (compact) {
        button->setFixedSize(44, 44);
    } else {
        button->setMinimumHeight(45);
        QFont font = button->font();
        font.setPixelSize(16);
        font.setWeight(QFont::DemiBold);
        button->setFont(font);
    }
    return button;
}

}   // namespace

CreditCustomerScreen::CreditCustomerScreen(CreditCustomerListProvider &provider,
                                           const ConnectivityProvider *connectivity, OpenForm openForm, QWidget *parent)
    : QWidget(parent), m_provider(provider), m_connectivity(connectivity), m_openForm(std::move(openForm))
{
    setObjectName(QStringLiteral("CreditCustomerScreen"));
    // Set before anything is built, because the gaps between the sections below are chosen from
    // it.
    m_narrow = Responsive::isMobile(this);
    // The load's callback is empty because the screen redraws from the provider's changed signal,
    // connected below. Passing this as context ties the callback to the screen's lifetime.
    m_load = loadPages(this, QStringLiteral("creditCustomerError"),
                       [this] { QCoro::connect(m_provider.getCreditCustomers(), this, [] {}); });

    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_dashboard = buildDashboard(content);
    column->addWidget(m_dashboard);
    column->addSpacing(m_narrow ? 12 : 16);
    m_toolbar = buildToolbar(content);
    column->addWidget(m_toolbar);
    column->addSpacing(m_narrow ? 12 : 16);

    // These keys must stay in the order of the columns in paintCell, since nothing else links a
    // caption to its figure.
    static constexpr const char *kCaptions[] = {"credit_customer_customer",
                                                "credit_customer_phone_no",
                                                "credit_customer_credit_limit_header",
                                                "credit_customer_credit_used_header",
                                                "credit_customer_available_credit",
                                                "status",
                                                "action"};
    m_header = captionHeader(kCaptions, kColumnParts, content);
    column->addWidget(m_header);

    m_model = new CreditCustomerTableModel(this);
    m_view = paintedrows::listView(
        m_model, kColumnParts, [this] { return m_narrow; }, content);
    m_view->setObjectName(QStringLiteral("creditCustomerList"));
    m_view->setItemDelegate(new CustomerDelegate(
        *this,
        [this](int row, int control) {
            // Any control other than the view button is treated as edit, so a third control would
            // need its own branch here.
            if (control == ViewControl)
                viewCustomer(row);
            else
                editCustomer(row);
        },
        m_view));
    m_noMatch = noRowsLabel(l10n::tr("credit_customer_no_customers_found"), content);
    m_noMatch->setObjectName(QStringLiteral("creditCustomerNoMatch"));

    m_emptyState = new QWidget(content);
    m_emptyState->setObjectName(QStringLiteral("creditCustomerEmptyState"));
    auto *empty = new QVBoxLayout(m_emptyState);
    empty->setSpacing(12);
    // The stretches of 1 above and 2 below put the block in the upper part of the page: of 300
    // spare pixels, 100 go above it and 200 below.
    empty->addStretch(1);
    auto *picture = new QLabel(m_emptyState);
    picture->setPixmap(svgPixmap(QStringLiteral("assets/admin_dashboard/credit_management.svg"), QSize(60, 60),
                                 std::nullopt, devicePixelRatioF()));
    empty->addWidget(picture, 0, Qt::AlignHCenter);
    auto *emptyTitle = new QLabel(l10n::tr("credit_customer_no_credit_accounts_yet"), m_emptyState);
    AppTextStyles::semiBold(18).applyTo(emptyTitle);
    emptyTitle->setAlignment(Qt::AlignCenter);
    empty->addWidget(emptyTitle);
    auto *emptySubtitle = new QLabel(l10n::tr("credit_customer_empty_state_subtitle"), m_emptyState);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(emptySubtitle);
    emptySubtitle->setAlignment(Qt::AlignCenter);
    emptySubtitle->setWordWrap(true);
    empty->addWidget(emptySubtitle);
    QPushButton *emptyAdd = addButtonOf(false, m_emptyState);
    emptyAdd->setObjectName(QStringLiteral("creditCustomerEmptyAdd"));
    connect(emptyAdd, &QPushButton::clicked, this, &CreditCustomerScreen::addCustomer);
    empty->addWidget(emptyAdd, 0, Qt::AlignHCenter);
    empty->addStretch(2);

    // refresh selects these pages by index: 0 for the rows, 1 for no match, 2 for no customers at
    // all. Reordering them means changing it too.
    m_listPages = new QStackedLayout;
    m_listPages->addWidget(m_view);
    m_listPages->addWidget(m_noMatch);
    m_listPages->addWidget(m_emptyState);
    column->addLayout(m_listPages, 1);
    column->addSpacing(24);
    m_load.pages->addWidget(content);

    // Connected and first run only now, because refresh and relayout use nearly all the widgets
    // built above without null checks.
    connect(&m_provider, &CreditCustomerListProvider::changed, this, &CreditCustomerScreen::refresh);
    refresh();
    relayout();
    // Runs from the event loop, after the constructor has returned, and is dropped if the screen
    // is destroyed first. The search is cleared because the provider may still hold the text of an
    // earlier screen, while the new field is empty.
    QTimer::singleShot(0, this, [this] {
        m_provider.search(QString());
        QCoro::connect(m_provider.getCreditCustomers(), this, [] {});
    });
}

CreditCustomerScreen::~CreditCustomerScreen() = default;

QWidget *CreditCustomerScreen::buildDashboard(QWidget *parent)
{
    auto *board = new QWidget(parent);
    board->setObjectName(QStringLiteral("creditDashboard"));
    auto *grid = new QGridLayout(board);
    grid->setContentsMargins(0, 0, 0, 0);
    // The order matters: refresh fills the values by position, 0 to 3, so a title moved here must
    // be moved there as well.
    const char *titles[] = {"credit_customer_total_given_credit", "credit_customer_total_pending",
                            "credit_customer_overdue_amount", "credit_customer_total_customers"};
    for (const char *key : titles) {
        auto *card = new DashboardCard(board);
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->setContentsMargins(14, 10, 14, 10);
        cardColumn->setSpacing(4);
        auto *titleLabel = new QLabel(l10n::tr(key), card);
        titleLabel->setWordWrap(true);
        // Caps the wrapped title at about two lines of the label's current font: a line spacing of
        // 16 gives 2 * 16 + 2 = 34.
        titleLabel->setMaximumHeight(titleLabel->fontMetrics().lineSpacing() * 2 + 2);
        AppTextStyles::body(13, theme::color(0xFF616161)).applyTo(titleLabel);
        cardColumn->addWidget(titleLabel);
        auto *value = new QLabel(card);
        AppTextStyles::semiBold(20).applyTo(value);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        // Long amounts are cut rather than holding the window wide.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cardColumn->addWidget(value);
        cardColumn->addStretch(1);
        // The cards are not put in the grid here; relayout does that, since their cells depend on
        // the width.
        m_dashboardCards.append(card);
        m_dashboardValues.append(value);
    }
    return board;
}

// Creates the controls of both layouts once, and relayout shows one set: the filter row and full
// add button when wide, the menu and compact add button when narrow. Only the search field is in
// both.
QWidget *CreditCustomerScreen::buildToolbar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("creditCustomerToolbar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The debounce timer comes back through the last argument, and setSearchDelay later changes
    // its interval.
    m_search = debouncedSearch(
        this, bar, [this](const QString &text) { m_provider.search(text); }, &m_searchDebounce);
    m_search->setObjectName(QStringLiteral("creditCustomerSearch"));
    m_search->setMinimumWidth(80);
    row->addWidget(m_search, 1);

    m_filterRow = new QWidget(bar);
    auto *filters = new QHBoxLayout(m_filterRow);
    filters->setContentsMargins(0, 0, 0, 0);
    filters->setSpacing(6);
    // Appending in the order of kFilters is what makes the lookup by int(filter) in showFilter and
    // filterButton work.
    for (const FilterEnum filter : kFilters) {
        auto *button = new QPushButton(title(filter), m_filterRow);
        button->setObjectName(QStringLiteral("creditCustomerFilter%1").arg(int(filter)));
        button->setProperty("variant", "methodChip");
        button->setMinimumHeight(45);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, filter] { m_provider.setFilter(filter); });
        filters->addWidget(button);
        m_filterButtons.append(button);
    }
    row->addWidget(m_filterRow);

    m_compactAdd = addButtonOf(true, bar);
    m_compactAdd->setObjectName(QStringLiteral("creditCustomerCompactAdd"));
    connect(m_compactAdd, &QPushButton::clicked, this, &CreditCustomerScreen::addCustomer);
    row->addWidget(m_compactAdd);

    m_filterMenu = new QToolButton(bar);
    m_filterMenu->setObjectName(QStringLiteral("creditCustomerFilterMenu"));
    m_filterMenu->setFixedSize(44, 44);
    m_filterMenu->setProperty("variant", "symbol");
    connect(m_filterMenu, &QToolButton::clicked, this, [this] {
        // Built anew at each click, so the check mark shows the filter in force at that moment.
        // The menu lives on the stack, which works because exec returns only once it has closed.
        QMenu menu(this);
        for (const FilterEnum filter : kFilters) {
            QAction *action = menu.addAction(title(filter));
            action->setCheckable(true);
            action->setChecked(filter == m_provider.filter());
            connect(action, &QAction::triggered, this, [this, filter] { m_provider.setFilter(filter); });
        }
        // Opens with its corner at the bottom left of the button; exec expects global coordinates.
        menu.exec(m_filterMenu->mapToGlobal(QPoint(0, m_filterMenu->height())));
    });
    row->addWidget(m_filterMenu);

    m_add = addButtonOf(false, bar);
    m_add->setObjectName(QStringLiteral("creditCustomerAdd"));
    connect(m_add, &QPushButton::clicked, this, &CreditCustomerScreen::addCustomer);
    row->addWidget(m_add);
    return bar;
}

void CreditCustomerScreen::setSearchDelay(int milliseconds)
{
    m_searchDebounce->setInterval(milliseconds);
}

bool CreditCustomerScreen::isLoaderShown() const
{
    // Index 0 is the loader's page; the content is added to the same stack only after loadPages
    // has set it up.
    return m_load.pages->currentIndex() == 0;
}

QStringList CreditCustomerScreen::dashboardValues() const
{
    QStringList out;
    for (const QLabel *value : m_dashboardValues)
        out << value->text();
    return out;
}

QList<CreditCustomer> CreditCustomerScreen::shownCustomers() const
{
    return m_model->records();
}

// Found in the cell that holds the buttons: column 0 when narrow, where one cell is the whole
// card, otherwise column 6. A row out of range gives a null rectangle.
QRect CreditCustomerScreen::viewRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return controlsOf(m_view->visualRect(m_model->index(row, m_narrow ? 0 : 6)), m_narrow).view;
}

QRect CreditCustomerScreen::editRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return controlsOf(m_view->visualRect(m_model->index(row, m_narrow ? 0 : 6)), m_narrow).edit;
}

// Needs no connection, because the dialog shows the record already in the model. A row out of
// range opens nothing and returns null.
QWidget *CreditCustomerScreen::viewCustomer(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    return presentViewCustomerDialog(m_model->record(row), this);
}

bool CreditCustomerScreen::checkInternet() const
{
    // Without a connectivity provider the screen counts as online. When offline this also shows
    // the message, so callers need only stop.
    if (m_connectivity && !m_connectivity->isOnline()) {
        CustomToast::showFailedCustomToast(l10n::tr("please_check_your_internet_connection"));
        return false;
    }
    return true;
}

void CreditCustomerScreen::addCustomer()
{
    // The connection is tested first, so the offline message appears even when no form callback
    // was given.
    if (checkInternet() && m_openForm)
        m_openForm(std::nullopt);
}

void CreditCustomerScreen::editCustomer(int row)
{
    // Tested before the connection, so a row that no longer exists causes no offline message.
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (checkInternet() && m_openForm)
        m_openForm(m_model->record(row));
}

// Redraws the screen from the provider's present state, so it can run at any time and any number
// of times. It runs once in the constructor and then on each changed signal.
void CreditCustomerScreen::refresh()
{
    showLoadState(m_load, m_provider.state(), m_provider.errorMessage());
    const CreditCustomerModel &loaded = m_provider.customerModel();
    const bool none = m_provider.hasNoCustomersAtAll();
    m_dashboard->setVisible(!none);
    m_dashboardValues[0]->setText(CurrencyFormatter::toCurrency(loaded.totalGivenCredit));
    m_dashboardValues[1]->setText(CurrencyFormatter::toCurrency(loaded.totalPending));
    m_dashboardValues[2]->setText(CurrencyFormatter::toCurrency(loaded.overdueAmount));
    // Counts all loaded customers, so unlike the list it does not shrink with a search or filter.
    m_dashboardValues[3]->setText(QString::number(loaded.customers.size()));
    m_toolbar->setVisible(!none);
    const QList<CreditCustomer> visible = m_provider.visibleCustomers();
    // Skipped when the rows are equal, so a signal that changes only the load state or the filter
    // leaves the model untouched.
    if (visible != m_model->records())
        m_model->replaceRecords(visible);
    // Having no customers is tested first, because the visible list is empty then too. Five
    // customers and a search that matches none give page 1; no customers at all give page 2.
    m_listPages->setCurrentIndex(none ? 2 : visible.isEmpty() ? 1 : 0);
    m_header->setVisible(!none && !m_narrow);
    showFilter();
    m_view->viewport()->update();
}

// Shows the provider's filter and not the button last pressed, so a filter kept from an earlier
// opening is marked as well.
void CreditCustomerScreen::showFilter()
{
    for (const FilterEnum filter : kFilters) {
        QPushButton *button = m_filterButtons.at(int(filter));
        button->setProperty("selected", filter == m_provider.filter());
        // A style sheet does not look at a dynamic property again by itself; unpolishing and
        // polishing makes the new "selected" value visible.
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
    // On narrow widths the filter buttons are hidden, so the icon's colour is what shows that a
    // filter is active before the menu is opened.
    const bool filtered = m_provider.filter() != FilterEnum::all;
    m_filterMenu->setIcon(
        QIcon(svgPixmap(QStringLiteral("assets/credit_module/filter.svg"), QSize(20, 20),
                        theme::color(filtered ? theme::kBrandTeal : theme::kGrey500), devicePixelRatioF())));
}

void CreditCustomerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Fits the screen to its current width. It may run repeatedly, since it only moves and shows
// existing widgets and creates none.
void CreditCustomerScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    m_narrow = narrow;
    m_filterRow->setVisible(!narrow);
    m_add->setVisible(!narrow);
    m_compactAdd->setVisible(narrow);
    m_filterMenu->setVisible(narrow);
    // The unchecked cast relies on buildDashboard having given the dashboard a QGridLayout.
    auto *grid = static_cast<QGridLayout *>(m_dashboard->layout());
    grid->setSpacing(narrow ? 12 : 16);
    for (int index = 0; index < m_dashboardCards.size(); ++index) {
        QWidget *card = m_dashboardCards.at(index);
        card->setFixedHeight(narrow ? 80 : 100);
        // Moved, not added twice: a widget left in its old cell keeps the
        // wide grid's width.
        grid->removeWidget(card);
        // Two by two when narrow, one row when wide: card 3 goes to row 1, column 1 or to row 0,
        // column 3.
        grid->addWidget(card, narrow ? index / 2 : 0, narrow ? index % 2 : index);
    }
    // On narrow widths columns 2 and 3 are empty, and a stretch of 0 keeps them from taking a
    // share. A width left over from the wide layout would otherwise be split four ways.
    for (int col = 0; col < 4; ++col)
        grid->setColumnStretch(col, narrow && col > 1 ? 0 : 1);
    // The layouts around keep the old grid's size until told.
    grid->invalidate();
    m_dashboard->updateGeometry();
    m_load.pages->invalidate();
    updateGeometry();
    paintedrows::fitCaptionBand(m_header, narrow);
    // Comes after the caption band is fitted, so that a shop without customers ends with the
    // header hidden at either width.
    if (m_provider.hasNoCustomersAtAll())
        m_header->setVisible(false);
    // A card row is 196 + 10 = 206 pixels high, a table row 60.
    paintedrows::showNarrow(m_view, kColumnParts, narrow, kCardHeight + 10, kRowHeight);
}

}   // namespace credit
