#include "ordering_module/checkout/controller/customer_offer_provider.h"

#include "core/utils/failure_text.h"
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
    const int generation = m_searches.start();
    m_state = CustomerOfferSearchState::loading;
    m_error.reset();
    emit changed();
    QPointer<CustomerOfferProvider> self(this);
    std::optional<QList<CustomerOfferModel>> offers;
    std::optional<QString> failure;
    try {
        offers = co_await m_repository->searchCustomerOffers(m_keyword, m_orderMethodId);
    } catch (const CustomerOfferSearchError &error) {
        if (!error.connection)
            qDebug().noquote() << "searchCustomerOffers error: " << error.what();
        failure = error.connection ? l10n::tr("please_check_your_internet_connection")
                                   : l10n::tr("something_went_wrong_please_try_again");
    } catch (...) {
        qDebug().noquote() << "searchCustomerOffers error: " + failureText(std::current_exception());
        failure = l10n::tr("something_went_wrong_please_try_again");
    }
    if (!self)
        co_return;
    if (!m_searches.isCurrent(generation)) {
        emit searchFinished(generation, false);
        co_return;
    }
    if (offers) {
        m_offers = *offers;
        m_state = CustomerOfferSearchState::success;
    } else {
        m_offers.clear();
        m_error = failure;
        m_state = CustomerOfferSearchState::error;
    }
    emit changed();
    emit searchFinished(generation, true);
}
