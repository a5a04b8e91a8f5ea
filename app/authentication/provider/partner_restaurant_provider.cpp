/*
 * Loads and searches a partner's restaurants. The first load, the pause after typing, the search
 * key and a retry all lead to fetch(), which sends m_query and numbers each request so that only
 * the newest reply changes the rows or the error.
 */
#include "authentication/provider/partner_restaurant_provider.h"

#include "authentication/data/partner_restaurant_repository.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"

#include <QDebug>
#include <QPointer>

#include <exception>

PartnerRestaurantProvider::PartnerRestaurantProvider(PartnerRestaurantRepository &repository,
                                                     IntervalTimerFactory timers, QObject *parent)
    : QObject(parent), m_repository(repository), m_debounce(timers())
{
    connect(m_debounce.get(), &IntervalTimer::fired, this, [this] {
        if (m_disposed)
            return;
        // The typed text becomes the query only now, so during the pause m_query still names the
        // last requested search.
        m_query = m_pendingQuery;
        auto fetching = fetch();
        Q_UNUSED(fetching);   // runs on; its reply is applied inside
    });
}

PartnerRestaurantProvider::~PartnerRestaurantProvider()
{
    dispose();
}

void PartnerRestaurantProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

QCoro::Task<> PartnerRestaurantProvider::loadInitial()
{
    if (!m_rows.isEmpty() || m_isLoading)
        co_return;
    auto fetching = fetch();
    co_await std::move(fetching);
}

void PartnerRestaurantProvider::onSearchChanged(const QString &text)
{
    // Stopping comes before the comparison. With the query "pi", typing "pizza" and going back to
    // "pi" within 400 ms drops the waiting search and starts none.
    m_debounce->stop();
    const QString trimmed = text.trimmed();
    if (m_disposed || trimmed == m_query)
        return;
    m_pendingQuery = trimmed;
    m_debounce->start(kSearchPause, false);
}

QCoro::Task<> PartnerRestaurantProvider::submitSearch(QString text)
{
    m_debounce->stop();
    const QString trimmed = text.trimmed();
    // The same text is sent again while no rows are listed, so the search key also repeats a
    // search that failed or found nothing.
    if (m_disposed || (trimmed == m_query && !m_rows.isEmpty()))
        co_return;
    m_query = trimmed;
    auto fetching = fetch();
    co_await std::move(fetching);
}

QCoro::Task<> PartnerRestaurantProvider::retry()
{
    if (m_disposed)
        co_return;
    auto fetching = fetch();
    co_await std::move(fetching);
}

void PartnerRestaurantProvider::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_debounce->stop();
}

QCoro::Task<> PartnerRestaurantProvider::fetch()
{
    QPointer<PartnerRestaurantProvider> self(this);
    const int id = m_requests.start();
    m_isLoading = true;
    m_error.reset();
    notify();

    // `self` is tested first, as the other two tests read members of an object that may be gone.
    const auto stale = [&self, id] { return !self || self->m_disposed || !self->m_requests.isCurrent(id); };
    std::optional<PartnerRestaurantPage> page;
    // The list says a failure in its own place, not as a toast.
    Operation operation =
        loggedOperation(this, QStringLiteral("PartnerRestaurantProvider fetch failed: "), std::nullopt);
    auto work = [this, &page]() -> QCoro::Task<> {
        auto asking = m_repository.fetchRestaurants(m_query);
        page = co_await std::move(asking);
    };
    auto running = runOperation(std::move(operation), work);
    co_await std::move(running);
    // A stale reply leaves m_isLoading alone. If request 2 starts while 1 is running, the reply to
    // 1 ends here and loading stays true until 2 finishes.
    if (stale())
        co_return;
    // `page` stays unset when the work fails. A reply with no restaurants still sets it, which
    // gives an empty list without an error.
    if (page) {
        m_rows = std::move(page->items);
    } else {
        m_error = l10n::tr("something_went_wrong_please_try_again");
        m_rows.clear();
    }
    m_isLoading = false;
    notify();
}
