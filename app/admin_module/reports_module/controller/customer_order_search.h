#pragma once

#include "admin_module/reports_module/controller/paged_report.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace reports {

// The customer order search of the filter's period, with the refunds of its
// online payments (each allowed once by an administrator password check)
// and the payment-status sync.
class CustomerOrderSearch : public ReportHolder {
    Q_OBJECT

public:
    CustomerOrderSearch(ReportFilter &filter, ReportRepository &repository, QObject *parent = nullptr);

    const ReportState<CustomerOrderModel> &state() const { return m_state; }
    const QString &query() const { return m_query; }
    bool isSyncing() const { return m_isSyncing; }
    bool isRefunding() const { return m_isRefunding; }
    const std::optional<QString> &refundingOrderId() const { return m_refundingOrderId; }
    bool isCheckingPassword() const { return m_isCheckingPassword; }
    bool showPassword() const { return m_showPassword; }

    void setQuery(const QString &text);
    // With a query, searches it from page 1; else the held text and page.
    QCoro::Task<> fetch(std::optional<QString> query = std::nullopt);
    void setPage(int page);
    void reset();
    void togglePasswordVisibility();
    // Checks the administrator password for refunding `orderId`; when the
    // server accepts it, that order may be refunded once.
    QCoro::Task<bool> verifyAdminRefundPassword(QString password, QString orderId);
    // Refused, without a request, unless the password was checked for this
    // order since its last refund attempt.
    QCoro::Task<> refundRazorpayOrder(QString orderId);
    void localRefundUpdate(const QString &orderId);
    // The orders whose status the sync changed; none on failure.
    QCoro::Task<QList<Json>> syncPaymentStatus();

    // The export's whole period: the unpaged query, or every search page.
    ExportSource<CustomerOrderModel> exportSource() const;

private:
    ReportFilter &m_filter;
    ReportRepository &m_repository;
    ReportState<CustomerOrderModel> m_state;
    RequestSequence m_requests;
    QString m_query;
    bool m_isSyncing = false;
    RequestSequence m_syncRequests;
    bool m_isRefunding = false;
    RequestSequence m_refundRequests;
    std::optional<QString> m_refundingOrderId;
    // The order that a password check allowed to be refunded, once.
    std::optional<QString> m_refundGrant;
    bool m_isCheckingPassword = false;
    RequestSequence m_passwordRequests;
    bool m_showPassword = false;
};

}   // namespace reports
