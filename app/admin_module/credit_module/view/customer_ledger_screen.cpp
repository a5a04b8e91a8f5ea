/*
 * Builds the ledger page once in the constructor, then shows, hides or rebuilds its parts from the
 * state of the ledger provider. The provider's changed signal and a switch between the mobile and
 * wide layouts both end in refresh(), which picks the visible part and lets showLedger() bring the
 * card, figures and statement up to date. Loading runs in coroutines: start(), pickCustomer() and
 * retry() ask the provider for a ledger and leave the widgets alone, so the result reaches the
 * page through the provider's state. The provider and the customer list are held by reference and
 * must outlive the screen.
 */
#include "admin_module/credit_module/view/customer_ledger_screen.h"

#include "admin_module/credit_module/controller/credit_customer_list_state.h"
#include "admin_module/credit_module/controller/customer_ledger_state.h"
#include "admin_module/credit_module/view/customer_ledger_parts.h"
#include "admin_module/credit_module/view/ledger_statement_table.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace credit {

namespace {

// A network mark struck through, for the error panel.
QPixmap offlinePicture()
{
    QPixmap pixmap(QSize(48, 48));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::color(theme::kGrey500), 3, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Three arcs around one centre at (24, 30). Qt counts angles in sixteenths of a degree, so
    // each starts at 45 degrees and spans 90, which leaves the quarter that opens upwards.
    for (int r : {8, 15, 22})
        painter.drawArc(QRect(24 - r, 30 - r, 2 * r, 2 * r), 45 * 16, 90 * 16);
    painter.drawPoint(24, 32);
    painter.drawLine(8, 8, 40, 40);
    return pixmap;
}

QLabel *centredHint(const QString &text, QWidget *parent)
{
    auto *hint = new QLabel(text, parent);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setContentsMargins(0, 48, 0, 48);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(hint);
    return hint;
}

}   // namespace

CreditCustomerLedgerScreen::CreditCustomerLedgerScreen(CreditLedgerProvider &ledger,
                                                       CreditCustomerListProvider &customers,
                                                       std::optional<int> customerId, QWidget *parent)
    : QWidget(parent), m_ledger(ledger), m_customers(customers), m_customerId(customerId)
{
    setObjectName(QStringLiteral("CreditCustomerLedgerScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(scroll);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("ledgerBody"));
    scroll->setWidget(body);
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 24);

    // The selector takes a plain callback, so the coroutine is started here and tied to this
    // screen through QCoro::connect; its empty continuation means nothing waits for the result.
    m_selector = new LedgerCustomerSelector(
        [this] {
            auto picking = pickCustomer();
            QCoro::connect(std::move(picking), this, [] {});
        },
        body);
    m_column->addWidget(m_selector);

    m_loader = commonLoader(body);
    m_loader->setContentsMargins(0, 48, 0, 48);
    m_loader->setMinimumHeight(196);
    m_column->addWidget(m_loader);

    m_errorPanel = new QWidget(body);
    m_errorPanel->setObjectName(QStringLiteral("ledgerErrorPanel"));
    auto *errorColumn = new QVBoxLayout(m_errorPanel);
    errorColumn->setContentsMargins(0, 48, 0, 48);
    errorColumn->setSpacing(10);
    auto *icon = new QLabel(m_errorPanel);
    icon->setPixmap(offlinePicture());
    icon->setAlignment(Qt::AlignCenter);
    errorColumn->addWidget(icon);
    m_errorText = new QLabel(m_errorPanel);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(m_errorText);
    errorColumn->addWidget(m_errorText);
    auto *retry = new QPushButton(QStringLiteral("⟳  ") + l10n::tr("retry"), m_errorPanel);
    retry->setObjectName(QStringLiteral("ledgerRetry"));
    retry->setFlat(true);
    retry->setCursor(Qt::PointingHandCursor);
    AppTextStyles::semiBold(14, theme::color(theme::kBrandTeal)).applyTo(retry);
    connect(retry, &QPushButton::clicked, this, &CreditCustomerLedgerScreen::retry);
    errorColumn->addWidget(retry, 0, Qt::AlignHCenter);
    m_column->addWidget(m_errorPanel);

    m_content = new QWidget(body);
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    // The hint takes index 0 of the content column and is hidden rather than deleted, which is why
    // showLedger() can insert the card at 1 and the figures at 2.
    m_hint = centredHint(l10n::tr("credit_customer_select_customer_to_view_ledger"), m_content);
    m_contentColumn->addWidget(m_hint);
    m_column->addWidget(m_content);
    // Takes up the spare height, so that short content stays at the top of the scroll area.
    m_column->addStretch(1);

    // Set before the first refresh(), which reads it for the spacing and the selector. That
    // refresh() in turn needs every widget created above, and it is called by hand because the
    // signal reports later changes alone.
    m_narrow = Responsive::isMobile(this);
    connect(&m_ledger, &CreditLedgerProvider::changed, this, &CreditCustomerLedgerScreen::refresh);
    Responsive::followWindow(this, [this] { follow(); });
    refresh();
    // The list first, whatever its outcome, then the ledger to show.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, after the constructor has returned. With this screen as the
        // timer's context, the call is dropped if the screen is destroyed first.
        auto starting = start();
        QCoro::connect(std::move(starting), this, [] {});
    });
}

CreditCustomerLedgerScreen::~CreditCustomerLedgerScreen()
{
    // The child widgets still stand while this body runs, so a changed signal sent by the reset
    // would still find them.
    m_ledger.reset();
}

QCoro::Task<> CreditCustomerLedgerScreen::start()
{
    // The screen can be destroyed while the list loads. The QPointer turns null then, and it is
    // checked before any member is touched again.
    const QPointer<CreditCustomerLedgerScreen> self(this);
    auto reloading = m_customers.getCreditCustomers();
    co_await std::move(reloading);
    if (!self)
        co_return;
    std::optional<int> id = m_customerId;
    const QList<CreditCustomer> &listed = m_customers.customerModel().customers;
    // A customer given to the constructor wins. Otherwise the first listed one is taken, unless
    // the provider already holds a customer; in that case the id stays empty and the method ends
    // without replacing that choice.
    if (!id && !listed.isEmpty() && !m_ledger.customerId())
        id = listed.first().tablorixCustomerId;
    if (!id)
        co_return;
    auto loading = m_ledger.getCustomerLedger(*id);
    co_await std::move(loading);
}

QCoro::Task<> CreditCustomerLedgerScreen::pickCustomer()
{
    const QPointer<CreditCustomerLedgerScreen> self(this);
    auto picking = LedgerCustomerPicker::show(this, m_customers.customerModel().customers);
    const std::optional<CreditCustomer> chosen = co_await std::move(picking);
    // Ends here when the screen went away while the picker was open, or when the picker was closed
    // without a choice; the ledger shown then stays as it is.
    if (!self || !chosen)
        co_return;
    auto loading = m_ledger.getCustomerLedger(chosen->tablorixCustomerId);
    co_await std::move(loading);
}

void CreditCustomerLedgerScreen::retry()
{
    // Without a customer in the provider there is nothing to repeat, and the press does nothing.
    if (const std::optional<int> id = m_ledger.customerId()) {
        auto loading = m_ledger.getCustomerLedger(*id);
        QCoro::connect(std::move(loading), this, [] {});
    }
}

void CreditCustomerLedgerScreen::follow()
{
    const bool narrow = Responsive::isMobile(this);
    // Most resizes stay on the same side of the mobile limit; they stop here, so that the card and
    // figures are not rebuilt.
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    refresh();
}

void CreditCustomerLedgerScreen::refresh()
{
    const LoadState state = m_ledger.state();
    const std::optional<CustomerLedgerModel> &loaded = m_ledger.loadedLedger();
    m_column->setSpacing(0);
    m_column->setContentsMargins(0, 0, 0, 24);
    m_selector->display(m_narrow, loaded.has_value(), loaded ? loaded->customerName : QString());
    m_loader->setVisible(state == LoadState::loading);
    m_errorPanel->setVisible(state == LoadState::error);
    m_errorText->setText(m_ledger.errorMessage().value_or(l10n::tr("credit_customer_failed_to_load_ledger")));
    // The loader, the error panel and the content each answer to different states, so they do not
    // overlap. While loading or after an error the content is hidden, yet showLedger() still runs
    // below and clears or updates it.
    m_content->setVisible(state == LoadState::idle || state == LoadState::success);
    // The gap under the selector.
    m_column->setSpacing(m_narrow ? 12 : 16);
    showLedger();
}

void CreditCustomerLedgerScreen::showLedger()
{
    const std::optional<CustomerLedgerModel> &loaded = m_ledger.loadedLedger();
    m_hint->setVisible(!loaded);
    if (!loaded) {
        // Deleting a widget also takes it out of its layout. The pointers are cleared because the
        // accessors hand them out and later calls test or delete them; m_shownLedger is cleared so
        // that loading the same ledger again rebuilds the card.
        delete m_card;
        delete m_stats;
        delete m_statement;
        m_card = nullptr;
        m_stats = nullptr;
        m_statement = nullptr;
        m_shownLedger.reset();
        return;
    }
    const int gap = m_narrow ? 12 : 16;
    m_contentColumn->setSpacing(gap);
    // A changed signal that leaves both the ledger and the layout as they were skips this block,
    // and just the statement below gets its entries again.
    if (m_shownLedger != loaded || m_shownNarrow != m_narrow) {
        delete m_card;
        delete m_stats;
        m_card = new LedgerCustomerCard(m_narrow, m_ledger.customerId(), *loaded, m_content);
        m_stats = new LedgerCreditStatsRow(m_narrow, loaded->creditLimit, loaded->creditUsed, loaded->availableCredit,
                                           loaded->paymentTerms, m_content);
        m_contentColumn->insertWidget(1, m_card);
        m_contentColumn->insertWidget(2, m_stats);
        m_shownLedger = loaded;
        m_shownNarrow = m_narrow;
    }
    // Unlike the card, the statement is kept from one ledger to the next. It is appended, so it
    // stays below the card and figures, which are inserted by index.
    if (!m_statement) {
        m_statement = new LedgerStatementTable(m_ledger, m_narrow, m_content);
        m_contentColumn->addWidget(m_statement);
    }
    m_statement->setNarrow(m_narrow);
    m_statement->setEntries(m_ledger.visibleEntries());
}

}   // namespace credit
