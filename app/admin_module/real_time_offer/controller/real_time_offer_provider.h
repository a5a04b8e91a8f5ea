#pragma once

#include "admin_module/real_time_offer/model/real_time_offer_model.h"
#include "admin_module/real_time_offer/utils/real_time_offer_date_service.h"
#include "core/operation/request_sequence.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

struct Operation;

namespace realtimeoffer {

class RealTimeOfferRepository;

// What one send to the selected customers came to.
struct SendReport {
    int sent = 0;
    QStringList notSent;   // "name: reason", in list order
};

// The one state holder of the offers: the launch form, the offer lists and
// dashboard figures, the bookings of a chosen day, one offer's report and the
// customers with their selection. Every server operation runs through the
// repository; failures become toasts and leave the data they would have
// replaced as it was. Lives for the whole process.
class RealTimeOfferProvider : public QObject {
    Q_OBJECT

public:
    static inline const QString kTakeAway = QStringLiteral("Take Away");
    static inline const QString kDineIn = QStringLiteral("Dine In");

    explicit RealTimeOfferProvider(RealTimeOfferRepository &repository, QObject *parent = nullptr);

    // ---- the launch form ----
    const std::optional<QDate> &startDate() const { return m_startDate; }
    const std::optional<QDate> &endDate() const { return m_endDate; }
    const std::optional<TimeOfDay> &startTime() const { return m_startTime; }
    const std::optional<TimeOfDay> &endTime() const { return m_endTime; }
    const QStringList &activeDays() const { return m_activeDays; }
    const std::optional<qint64> &discountPercentage() const { return m_discountPercentage; }
    const QString &offerCount() const { return m_offerCount; }
    const QStringList &selectedOrderTypes() const { return m_selectedOrderTypes; }
    const QString &termsAndConditions() const { return m_termsAndConditions; }
    const std::optional<RealTimeOfferModel> &editingOffer() const { return m_editingOffer; }
    bool isSaving() const { return m_isSaving; }

    void setDiscountPercentage(qint64 percentage);
    void setOfferCount(const QString &text);
    void appendOfferCountDigit(const QString &digit);
    void removeOfferCountDigit();
    void toggleDay(const QString &name);
    bool isDayActive(const QString &name) const { return m_activeDays.contains(name); }
    void setStartDate(const std::optional<QDate> &date);
    void setEndDate(const std::optional<QDate> &date);
    void setStartTime(const std::optional<TimeOfDay> &time);
    void setEndTime(const std::optional<TimeOfDay> &time);
    void toggleOrderType(const QString &type);
    bool isOrderTypeSelected(const QString &type) const { return m_selectedOrderTypes.contains(type); }
    void setTermsAndConditions(const QString &text);
    void resetForm();
    void loadOfferForEdit(const RealTimeOfferModel &offer);
    // The offer the form describes, in the API forms.
    RealTimeOfferModel buildOfferFromForm() const;

    // `imagePath`: the banner as the form holds it (a picked local file, or
    // the web address of the shop's last banner). True when the server took it.
    QCoro::Task<bool> saveOffer(QString imagePath);
    // Sends a banner only when the user picked a new one (a local file).
    QCoro::Task<bool> updateOffer(QString imagePath);
    QCoro::Task<QString> uploadImage(QString imagePath);
    QCoro::Task<> fetchOfferImage();
    // "" without a banner, else its address on the public web endpoint.
    QString offerImageNetworkUrl() const;

    // ---- offers and figures ----
    bool isLoading() const { return m_isLoading; }
    const QList<RealTimeOfferModel> &allOffers() const { return m_allOffers; }
    const QList<RealTimeOfferModel> &activeOffers() const { return m_activeOffers; }
    const QList<RealTimeOfferModel> &inactiveOffers() const { return m_inactiveOffers; }
    const std::optional<HappyHourDashboardModel> &dashboard() const { return m_dashboard; }
    const std::optional<QString> &lastOfferImage() const { return m_lastOfferImage; }
    QCoro::Task<> fetchInitialData();
    QCoro::Task<> changeStatus(qint64 id, int status);

    // ---- bookings ----
    int selectedBookingFilterIndex() const { return m_selectedBookingFilterIndex; }
    const QDateTime &selectedBookingDate() const { return m_selectedBookingDate; }
    const QString &bookingSearchQuery() const { return m_bookingSearchQuery; }
    bool isBookingsLoading() const { return m_isBookingsLoading; }
    const QList<OfferBookingModel> &activeBookings() const { return m_activeBookings; }
    const QList<OfferBookingModel> &redeemedBookings() const { return m_redeemedBookings; }
    void setSelectedBookingDate(const QDateTime &date);
    QCoro::Task<> fetchOfferBookings();
    void setBookingSearchQuery(const QString &text);
    void clearBookingSearch();
    void setSelectedBookingFilterIndex(int index);
    QList<OfferBookingModel> filteredBookings() const;

    // ---- report ----
    bool isReportLoading() const { return m_isReportLoading; }
    const std::optional<HappyHourDetailsReportModel> &detailsReport() const { return m_detailsReport; }
    QCoro::Task<> fetchHappyHourDetailsReport(qint64 offerId);

    // ---- customers ----
    bool isCustomersLoading() const { return m_isCustomersLoading; }
    bool isSending() const { return m_isSending; }
    const QList<CustomerDetailsModel> &customers() const { return m_customers; }
    const QString &customerSearchQuery() const { return m_customerSearchQuery; }
    QCoro::Task<> fetchCustomers();
    QList<CustomerDetailsModel> filteredCustomers() const;
    void setCustomerSearchQuery(const QString &text);
    void clearCustomerSearch();
    void toggleCustomerSelection(const QString &key);
    bool isCustomerSelected(const QString &key) const { return m_selectedCustomers.value(key, false); }
    void selectAllCustomers(const QList<CustomerDetailsModel> &list);
    void deselectAllCustomers();
    bool isAllSelected(const QList<CustomerDetailsModel> &list) const;
    void toggleSelectAll();
    int selectedCustomerCount() const;
    // One trigger per selected customer with a phone; the toast says how
    // many went and names those that did not. The report is of the last send.
    QCoro::Task<> sendOfferToSelectedCustomers(RealTimeOfferModel offer);
    const SendReport &lastSendReport() const { return m_lastSendReport; }

    // The country code a trigger carries: the customer's digits, else the
    // shop's (its digits, or the dial code of its country); none when no
    // code is known, and the customer is then not sent to.
    static std::optional<QString> resolveCountryCode(const std::optional<QString> &customerCode);
    // The public web endpoint's page of the shop's offers.
    QString offersPageUrl() const;

signals:
    void changed();

private:
    Operation operation(const QString &name, bool *busy);

    RealTimeOfferRepository &m_repository;
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    std::optional<TimeOfDay> m_startTime;
    std::optional<TimeOfDay> m_endTime;
    QStringList m_activeDays;
    std::optional<qint64> m_discountPercentage;
    QString m_offerCount;
    QStringList m_selectedOrderTypes;
    QString m_termsAndConditions;
    bool m_isLoading = false;
    bool m_isSaving = false;
    QList<RealTimeOfferModel> m_allOffers;
    QList<RealTimeOfferModel> m_activeOffers;
    QList<RealTimeOfferModel> m_inactiveOffers;
    std::optional<HappyHourDashboardModel> m_dashboard;
    std::optional<QString> m_lastOfferImage;
    std::optional<RealTimeOfferModel> m_editingOffer;
    QList<CustomerDetailsModel> m_customers;
    bool m_isCustomersLoading = false;
    bool m_isSending = false;
    QHash<QString, bool> m_selectedCustomers;
    QString m_customerSearchQuery;
    int m_selectedBookingFilterIndex = 0;
    QDateTime m_selectedBookingDate;
    QString m_bookingSearchQuery;
    bool m_isBookingsLoading = false;
    QList<OfferBookingModel> m_activeBookings;
    QList<OfferBookingModel> m_redeemedBookings;
    RequestSequence m_bookingRequests;
    std::optional<HappyHourDetailsReportModel> m_detailsReport;
    bool m_isReportLoading = false;
    RequestSequence m_reportRequests;
    SendReport m_lastSendReport;
};

}   // namespace realtimeoffer
