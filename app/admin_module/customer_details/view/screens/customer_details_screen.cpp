/*
 * Shows the provider's customers in one table view that is painted either as table rows or as
 * cards. The provider's changed signal leads to refresh(), which turns its list into numbered
 * ShownCustomer records for the table model; CustomerRowDelegate then paints them. relayout()
 * picks the layout from the window's width and keeps it in m_narrow, which the delegate, the view
 * and the add button read when they need it. The first show starts the load from the local store,
 * so the list can be empty until the provider answers.
 */
#include "admin_module/customer_details/view/screens/customer_details_screen.h"

#include "admin_module/customer_details/controller/customer_details_provider.h"
#include "admin_module/customer_details/helper/customer_texts.h"
#include "admin_module/customer_details/view/widgets/customer_details_dialog.h"
#include "admin_module/customer_details/view/widgets/customer_search_field.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace customerdetails {

// A customer in the list, under its place in the store (the key).
struct ShownCustomer {
    // The index in the provider's shown list, counted from its start and not from the top row. Its
    // text is the record's key in the model.
    int place = 0;
    CustomerModel customer;
    friend bool operator==(const ShownCustomer &, const ShownCustomer &) = default;
};

namespace {

using CustomerTableModel = RecordTableModel<ShownCustomer>;

enum Column { NameColumn, EmailColumn, PhoneColumn, AddressColumn };
// The address is twice as wide as each of the others.
constexpr std::array<int, 4> kParts = {1, 1, 1, 2};
// The insets of 4 above and below leave 48 pixels for a cell's text.
constexpr int kRowHeight = 56;
// Has to hold the four lines of a card, which share the card's height evenly.
constexpr int kCardHeight = 150;

// Needed although the model has the same default: that one covers a missing key, while a name sent
// or typed as empty text arrives here empty.
QString shownName(const CustomerModel &c)
{
    return c.name.isEmpty() ? QStringLiteral("Guest") : c.name;
}

QString shownEmail(const CustomerModel &c)
{
    return c.emailId.isEmpty() ? QStringLiteral("-") : c.emailId;
}

class CustomerRowDelegate : public paintedrows::PaintedDelegate {
public:
    // Takes the flag by reference, so a change of layout reaches the next paint without a new
    // delegate. The flag's owner has to outlive the painting. The empty callback goes with
    // controlsIn(), as a row has nothing to press.
    CustomerRowDelegate(const bool &narrow, QObject *parent)
        : PaintedDelegate([](int, int) {}, parent), m_narrow(narrow)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds while the view is set directly on a CustomerTableModel. With a proxy
        // model in between, index.model() would be the proxy and the cast would be wrong.
        const auto *model = static_cast<const CustomerTableModel *>(index.model());
        const CustomerModel &c = model->record(index.row()).customer;
        painter->save();
        const QFont font = AppTextStyles::body(m_narrow ? 14 : 15).font;
        painter->setFont(font);
        painter->setPen(theme::color(theme::kTextPrimary));
        const QFontMetrics metrics(font);
        // A card draws the whole customer from the record and ignores the index's column; a table
        // cell draws just its column's text.
        if (m_narrow) {
            const QRect card = paintedrows::cardRect(option.rect);
            paintedrows::paintCard(painter, card);
            // Icons are rendered at the ratio of the device painted on, so they stay sharp on a
            // scaled screen.
            const qreal ratio = painter->device()->devicePixelRatioF();
            const std::array<std::pair<const char *, QString>, 4> lines = {{
                {"assets/credit_module/person.svg", shownName(c)},
                {"assets/credit_module/email.svg", shownEmail(c)},
                {"assets/credit_module/phone.svg", cardPhoneNumber(c.countryCode, c.phoneNumber)},
                {"assets/credit_module/address.svg", shownAddress(c.address)},
            }};
            // The 16 are the margins of 8 above and below. A card 140 high gives (140 - 16) / 4 =
            // 31 pixels a line, and the lines start at 8, 39, 70 and 101.
            const int lineHeight = (card.height() - 16) / int(lines.size());
            for (int i = 0; i < int(lines.size()); ++i) {
                const QRect line(card.left() + 12, card.top() + 8 + i * lineHeight, card.width() - 24, lineHeight);
                const QRect icon(line.left(), line.center().y() - 9, 18, 18);
                painter->drawPixmap(icon, svgPixmap(QString::fromLatin1(lines.at(i).first), icon.size(),
                                                    theme::color(theme::kBrandTeal), ratio));
                // 26 is the icon's 18 and a gap of 8.
                const QRect text = line.adjusted(26, 0, 0, 0);
                // The name alone is semi-bold. The plain font is set again at the second line and
                // stays for the remaining two.
                if (i == 0)
                    painter->setFont(AppTextStyles::semiBold(15).font);
                else if (i == 1)
                    painter->setFont(font);
                // Measured with the painter's current font, since the name's differs from the one
                // behind metrics. A text too long for the card ends in an ellipsis.
                painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                                  painter->fontMetrics().elidedText(lines.at(i).second, Qt::ElideRight, text.width()));
            }
        } else {
            // A cell 220 wide leaves 200 for text. With an average character of 8 pixels, the text
            // is cut at 2 * 200 - 2 * 8 = 384 pixels; the two characters held back give some slack
            // for a first line that wraps early.
            const QRect text = option.rect.adjusted(12, 4, -8, -4);
            // At most two lines, the second cut with an ellipsis.
            const QString cut = metrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                   text.width() * 2 - metrics.averageCharWidth() * 2);
            painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, cut);
            // Each cell draws its own piece of the rule under the row, and the pieces join across
            // the columns.
            painter->setPen(theme::color(theme::kGrey300));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        painter->restore();
    }

protected:
    // No area of a row reacts to a press of its own.
    QList<QRect> controlsIn(const QRect &, const QModelIndex &) const override { return {}; }

private:
    const bool &m_narrow;
};

// The name is for finding the button from outside and the variant for its look: "primary" gets a
// white icon, any other variant a teal one.
QPushButton *controlButton(const QString &name, const QString &text, const char *icon, const char *variant,
                           QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setProperty("variant", variant);
    button->setMinimumHeight(44);
    // Through QByteArray the texts are compared; two plain char pointers would compare their
    // addresses.
    const bool filled = QByteArray(variant) == "primary";
    button->setIcon(svgPixmap(QString::fromLatin1(icon), QSize(18, 18),
                              filled ? QColor(Qt::white) : theme::color(theme::kBrandTeal), 2.0));
    return button;
}

}   // namespace

// Builds the widgets for both layouts once. The bars both exist from the start and the controls
// grid stays empty; the closing relayout() shows one bar and fills the grid, and refresh() fills
// the table.
CustomerDetailsScreen::CustomerDetailsScreen(CustomerDetailsProvider &customers, ImportExcelDialog::Platform platform,
                                             QWidget *parent)
    : QWidget(parent), m_customers(customers), m_platform(std::move(platform))
{
    setObjectName(QStringLiteral("CustomerDetailsScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QString title = l10n::tr("customer_management_title");
    ChromeContext chrome;
    // Without a registered context the bar gets a default one, so the screen also opens where none
    // was set up.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, this);
    column->addWidget(m_adminBar);
    MobileAppBarOptions phone;
    phone.title = title;
    m_mobileBar = new CustomMobileAppBar(phone, {}, this);
    column->addWidget(m_mobileBar);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(16, 12, 16, 12);
    content->setSpacing(12);
    m_search = new CustomerSearchField(m_customers, false, this);
    m_import = controlButton(QStringLiteral("customerImportButton"), l10n::tr("customer_management_import_excel"),
                             "assets/cfd/upload.svg", "outlined", this);
    m_add = controlButton(QStringLiteral("customerAddButton"), l10n::tr("customer_management_add"),
                          "assets/void_reason/add_reason.svg", "primary", this);
    // A new dialog for each press, which deletes itself when closed.
    connect(m_import, &QPushButton::clicked, this, [this] {
        auto *dialog = new ImportExcelDialog(m_customers, m_platform, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialogparts::presentDismissible(dialog, this);
    });
    // m_narrow is read at the press, so the form opens in the layout the screen has at that
    // moment.
    connect(m_add, &QPushButton::clicked, this, [this] { CustomerDetailsDialog::open(m_customers, m_narrow, this); });
    m_controls = new QGridLayout;
    m_controls->setHorizontalSpacing(12);
    m_controls->setVerticalSpacing(10);
    content->addLayout(m_controls);

    // The captions, kParts and the model's columns must keep one order: name, email, phone,
    // address. Moving one alone would put a caption over the wrong column.
    QList<paintedrows::Caption> captions;
    const char *keys[] = {"customer_management_name", "customer_management_email", "customer_management_phone",
                          "customer_management_address"};
    for (int i = 0; i < 4; ++i)
        captions.append({l10n::tr(keys[i]), kParts.at(i), Qt::AlignLeft});
    m_captions = paintedrows::captionBand(captions, this);
    content->addWidget(m_captions);

    // These texts are what the wide table paints and what rowText() returns. The cards take theirs
    // from the record, and write the phone number with cardPhoneNumber() instead.
    m_model = new CustomerTableModel(
        {
            {QStringLiteral("customer_management_name"), [](const ShownCustomer &s) { return shownName(s.customer); }},
            {QStringLiteral("customer_management_email"),
             [](const ShownCustomer &s) { return shownEmail(s.customer); }},
            {QStringLiteral("customer_management_phone"),
             [](const ShownCustomer &s) {
                 return formattedPhoneNumber(s.customer.countryCode, s.customer.phoneNumber);
             }},
            {QStringLiteral("customer_management_address"),
             [](const ShownCustomer &s) { return shownAddress(s.customer.address); }},
        },
        [](const ShownCustomer &s) { return QString::number(s.place); }, this);
    m_view = paintedrows::listView(
        m_model, kParts, [this] { return m_narrow; }, this);
    m_view->setObjectName(QStringLiteral("customerListView"));
    m_view->setItemDelegate(new CustomerRowDelegate(m_narrow, m_view));
    content->addWidget(m_view, 1);
    column->addLayout(content, 1);

    // Connected before the first load is started, so its result isn't missed.
    connect(&m_customers, &CustomerDetailsProvider::changed, this, &CustomerDetailsScreen::refresh);
    relayout();
    refresh();
}

CustomerDetailsScreen::~CustomerDetailsScreen() = default;

int CustomerDetailsScreen::rowCount() const
{
    return m_model->rowCount();
}

// Gives the table's wording in either layout.
QString CustomerDetailsScreen::rowText(int row, int column) const
{
    return m_model->index(row, column).data().toString();
}

// Lays out again because the window may have got its real width since the constructor ran.
void CustomerDetailsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_loaded)
        return;
    // Set before the timer fires, so hiding and showing the screen again doesn't load a second
    // time.
    m_loaded = true;
    // After the first frame; the store only, no server call.
    QTimer::singleShot(0, this, [this] { m_customers.loadCustomersFromLocal(); });
}

void CustomerDetailsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Runs on each show and resize. The bars and the caption band are set every time, the rest when
// the layout changes.
void CustomerDetailsScreen::relayout()
{
    const bool narrow = Responsive::isMobileWidth(Responsive::windowWidth(this));
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    paintedrows::fitCaptionBand(m_captions, narrow);
    // A wide first pass would look unchanged, as m_narrow starts out false. m_laidOut makes it go
    // on, or the controls would never enter the grid.
    if (narrow == m_narrow && m_laidOut)
        return;
    m_laidOut = true;
    m_narrow = narrow;
    m_search->setMobile(narrow);
    while (m_controls->count() > 0)
        m_controls->takeAt(0);
    // Stretches outlast the widgets. Going from narrow to wide, column 0 would otherwise keep its
    // share and widen the search field.
    for (int i = 0; i < 4; ++i)
        m_controls->setColumnStretch(i, 0);
    if (narrow) {
        // Narrow: the search spans the first row, with the two buttons sharing the second equally.
        m_controls->addWidget(m_search, 0, 0, 1, 2);
        m_controls->addWidget(m_import, 1, 0);
        m_controls->addWidget(m_add, 1, 1);
        m_controls->setColumnStretch(0, 1);
        m_controls->setColumnStretch(1, 1);
    } else {
        m_controls->addWidget(m_search, 0, 0);
        // Wide: column 1 holds nothing and takes the spare width, which pushes the buttons to the
        // right edge.
        m_controls->setColumnStretch(1, 1);
        m_controls->addWidget(m_import, 0, 2);
        m_controls->addWidget(m_add, 0, 3);
    }
    paintedrows::showNarrow(m_view, kParts, narrow, kCardHeight, kRowHeight);
    // The delegate reads m_narrow while painting, so the visible rows have to be painted again.
    m_view->viewport()->update();
}

void CustomerDetailsScreen::refresh()
{
    // The most recently stored customer on top.
    const QList<CustomerModel> &shown = m_customers.shownCustomers();
    QList<ShownCustomer> rows;
    rows.reserve(shown.size());
    // Three customers A, B, C become the rows C (place 2), B (1) and A (0). A fourth added at the
    // end gets place 3 and the top row, while the others keep their keys. An empty list starts at
    // -1 and gives no rows.
    for (int i = int(shown.size()) - 1; i >= 0; --i)
        rows.append(ShownCustomer{i, shown.at(i)});
    m_model->replaceRecords(rows);
    m_view->viewport()->update();
}

}   // namespace customerdetails
