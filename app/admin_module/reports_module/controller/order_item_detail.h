#pragma once

#include "admin_module/reports_module/controller/report_holder.h"
#include "admin_module/reports_module/repository/report_repository.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QHash>

namespace reports {

// The items of one order, as a report's row shows them: each order keeps its
// own spinner; the items are those of the latest request.
class OrderItemDetail : public ReportHolder {
    Q_OBJECT

public:
    explicit OrderItemDetail(ReportRepository &repository, QObject *parent = nullptr);

    QCoro::Task<> fetch(QString orderId);
    bool isLoading(const QString &orderId) const;
    // The item entries of the order loaded last.
    const QList<Json> &items() const { return m_items; }

private:
    ReportRepository &m_repository;
    QHash<QString, int> m_loads;   // order id -> requests under way
    RequestSequence m_requests;
    QList<Json> m_items;
};

}   // namespace reports
