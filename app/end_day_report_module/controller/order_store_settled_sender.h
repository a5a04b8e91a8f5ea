#pragma once

#include "end_day_report_module/controller/settled_order_sender.h"

#include <functional>

namespace ordering {
class PastOrderSync;
}

namespace endday {

// The settled sales of the order store, as its uploads hold them: each
// goes up as the order store uploads it, and one the back end already holds
// counts as sent only when it is the same sale. The terminals' part comes
// from `terminalsHolding`, when given.
class OrderStoreSettledSender : public SettledOrderSender {
public:
    explicit OrderStoreSettledSender(ordering::PastOrderSync &uploads,
                                     std::function<QStringList()> terminalsHolding = {})
        : m_uploads(uploads), m_terminalsHolding(std::move(terminalsHolding))
    {
    }

    QCoro::Task<UnsentSales> sendUnsent() override;

private:
    ordering::PastOrderSync &m_uploads;
    std::function<QStringList()> m_terminalsHolding;
};

}   // namespace endday
