/*
 * Turns keyword edits into debounced offer searches and publishes each step through changed(). An
 * edit restarts the timer, its firing runs search(), and the reply is stored only while its
 * generation is still the current one in m_searches. Clearing the keyword or calling init() drops
 * the running searches, so a late reply cannot refill a list that was just emptied.
 */
#include "ordering_module/checkout/controller/customer_offer_provider.h"

#include "shared/operation/run_operation.h"
#include "localization/app_localizations.h"
#include "ordering_module/checkout/repository/customer_offer_repository.h"

#include <QDebug>
#include <QPointer>

#include <exception>

CustomerOfferProvider::CustomerOfferProvider(CustomerOfferRepository *repository, IntervalTimerFactory timers,
                                             QObject *parent)
    : QObject(parent), m_repository(repository), m_debounce(timers ? timers() : makeIntervalTimer())
{
    connect(m_debounce.get(), &IntervalTimer::fired, this, [this] { search(); });
}

CustomerOfferProvider::~CustomerOfferProvider()
{
    m_debounce->stop();
}

void CustomerOfferProvider::init(int orderMethodId)
{
    m_orderMethodId = orderMethodId;
    m_debounce->stop();
    m_searches.dropAll();
    m_keyword.clear();
    m_offers.clear();
    m_error.reset();
    m_state = CustomerOfferSearchState::idle;
    emit changed();
}

void CustomerOfferProvider::onKeywordChanged(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Edits that only touch the outer spaces leave a pending timer running and start no new
    // search.
    if (trimmed == m_keyword)
        return;
    m_keyword = trimmed;
    m_debounce->stop();
    if (!trimmed.isEmpty()) {
        m_debounce->start(kDebounce, false);
        return;
    }
    m_searches.dropAll();
    m_offers.clear();
    m_error.reset();
    m_state = CustomerOfferSearchState::idle;
    emit changed();
}

void CustomerOfferProvider::selectOffer(const CustomerOfferModel &offer)
{
    if (offer.isApplicable())
        emit changed();
}

QCoro::Task<> CustomerOfferProvider::search()
{
    // Taken before the first wait, so that this run can later tell whether another has replaced
    // it.
    const int generation = m_searches.start();
    m_state = CustomerOfferSearchState::loading;
    m_error.reset();
    emit changed();
    QPointer<CustomerOfferProvider> self(this);
    std::optional<QList<CustomerOfferModel>> offers;
    // The search tells a failure in its own place, not as a toast.
    Operation operation = loggedOperation(this, QStringLiteral("searchCustomerOffers error: "), std::nullopt);
    // `offers` stays empty unless the request completes; that, not the outcome, chooses between
    // success and error below.
    auto work = [this, &offers]() -> QCoro::Task<> {
        auto asking = m_repository->searchCustomerOffers(m_keyword, m_orderMethodId);
        offers = co_await std::move(asking);
    };
    auto running = runOperation(std::move(operation), work);
    const OperationOutcome outcome = co_await std::move(running);
    // A lost connection or a time-out is one the cashier can do something about.
    const bool cutOff = outcome == OperationOutcome::NoConnection || outcome == OperationOutcome::TimedOut;
    const QString failure =
        cutOff ? l10n::tr("please_check_your_internet_connection") : l10n::tr("something_went_wrong_please_try_again");
    // The provider may be destroyed during the wait, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    // A stale reply leaves state, error and offers to whatever replaced it.
    if (!m_searches.isCurrent(generation)) {
        emit searchFinished(generation, false);
        co_return;
    }
    if (offers) {
        m_offers = *offers;
        m_state = CustomerOfferSearchState::success;
    } else {
        // A failure also empties the earlier results, while a reply with no offers still counts as
        // success.
        m_offers.clear();
        m_error = failure;
        m_state = CustomerOfferSearchState::error;
    }
    emit changed();
    emit searchFinished(generation, true);
}
