#pragma once

#include "core/utils/interval_timer.h"
#include "ordering_module/checkout/models/customer_offer_model.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class CustomerOfferRepository;

enum class CustomerOfferSearchState { idle, loading, success, error };

// The customer-offer search of the discount screen: searches 400 ms after
// the keyword last changed and keeps only the reply to the latest search.
class CustomerOfferProvider : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDebounce{400};

    // `timers`: the debounce's timer source; real timers when empty.
    explicit CustomerOfferProvider(CustomerOfferRepository *repository, IntervalTimerFactory timers = {},
                                   QObject *parent = nullptr);
    ~CustomerOfferProvider() override;

    void init(int orderMethodId);
    void onKeywordChanged(const QString &text);
    void selectOffer(const CustomerOfferModel &offer);

    CustomerOfferSearchState state() const { return m_state; }
    const QString &keyword() const { return m_keyword; }
    const std::optional<QString> &error() const { return m_error; }
    const QList<CustomerOfferModel> &offers() const { return m_offers; }
    int orderMethodId() const { return m_orderMethodId; }
    int searchGeneration() const { return m_searches.latest(); }

signals:
    void changed();
    // Every reply, kept or dropped as stale.
    void searchFinished(int generation, bool kept);

private:
    QCoro::Task<> search();

    CustomerOfferRepository *m_repository;
    std::unique_ptr<IntervalTimer> m_debounce;
    RequestSequence m_searches;   // a reply to an older search is dropped
    int m_orderMethodId = 0;
    CustomerOfferSearchState m_state = CustomerOfferSearchState::idle;
    QString m_keyword;
    std::optional<QString> m_error;
    QList<CustomerOfferModel> m_offers;
};
