#pragma once

#include "authentication/data/partner_restaurant.h"
#include "core/utils/interval_timer.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class PartnerRestaurantRepository;

// The restaurant list of one visit to the partner's list screen: the search
// with its pause, the newest request's rows, and the loading, error and
// empty states. Each screen owns its own; once disposed, late replies and
// timers change nothing. Emits changed() on every change of state.
class PartnerRestaurantProvider : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kSearchPause{400};

    explicit PartnerRestaurantProvider(PartnerRestaurantRepository &repository,
                                       IntervalTimerFactory timers = makeIntervalTimer, QObject *parent = nullptr);
    ~PartnerRestaurantProvider() override;

    const QList<PartnerRestaurant> &restaurants() const { return m_rows; }
    bool isLoading() const { return m_isLoading; }
    // The translated failure of the newest request.
    const std::optional<QString> &error() const { return m_error; }
    bool isEmpty() const { return !m_isLoading && !m_error && m_rows.isEmpty(); }
    // The trimmed search text of the newest request.
    const QString &query() const { return m_query; }

    // The first load: only while nothing is listed or loading.
    QCoro::Task<> loadInitial();
    // Every edit of the search field: searches once the text has stood
    // still for kSearchPause, unless it is back to the current query.
    void onSearchChanged(const QString &text);
    // The keyboard's search key: at once, when the text is new or nothing is listed.
    QCoro::Task<> submitSearch(QString text);
    QCoro::Task<> retry();
    void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    void changed();

private:
    QCoro::Task<> fetch();
    void notify();

    PartnerRestaurantRepository &m_repository;
    std::unique_ptr<IntervalTimer> m_debounce;
    QList<PartnerRestaurant> m_rows;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    QString m_query;
    QString m_pendingQuery;
    RequestSequence m_requests;   // only the latest search fills the rows
    bool m_disposed = false;
};
