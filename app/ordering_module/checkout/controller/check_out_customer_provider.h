#pragma once

#include "local_database_source/models/shop/people_models.h"
#include "local_database_source/models/shop/reference_models.h"
#include "core/geocoding/geocoded_address.h"
#include "core/utils/interval_timer.h"
#include "ordering_module/cart/order_customer_slot.h"
#include "shared/phone_field/app_phone_number.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class CheckOutRepository;
class GeocodingService;

// One address text spread over `count` fields: cut at "," and "*", trimmed,
// the last field taking whatever does not fit. Empty for no fields or an
// empty text.
QStringList distributeAddressParts(const QString &address, int count);

// A stored customer text, trimmed; "-" (and a blank) means not set.
QString storedCustomerText(const QString &text);

// The customer side of the order being settled: the numbers, the saved
// customer chosen for it and the delivery-address fields.
class CheckOutCustomerProvider : public QObject, public OrderCustomerSlot {
    Q_OBJECT

public:
    // `timers`: the address debounce's timer source; real timers when empty.
    explicit CheckOutCustomerProvider(CheckOutRepository *repository = nullptr, GeocodingService *geocoding = nullptr,
                                      IntervalTimerFactory timers = {}, QObject *parent = nullptr);
    ~CheckOutCustomerProvider() override;

    static constexpr std::chrono::milliseconds kAddressDebounce{400};

    // Starts the customer of one order; the address fields follow at the
    // next fetchEnableFields.
    void init(std::optional<AppPhoneNumber> mobile, const QString &address, std::optional<AppPhoneNumber> whatsapp);
    // Reads the enabled fields and refills them from the initial address; a
    // failed read is logged and changes nothing.
    QCoro::Task<> fetchEnableFields();
    const QString &initialAddress() const { return m_initialAddress; }

    // Suggestions for a typed address, 400 ms after the last query of 3 or
    // more characters; a query superseded within that time gives none (no
    // value), a shorter one an empty list at once.
    QCoro::Task<std::optional<QList<GeocodedAddress>>> searchAddress(QString query);
    void selectAddressSuggestion(const GeocodedAddress &suggestion);

    const std::optional<AppPhoneNumber> &mobileNumber() const { return m_mobileNumber; }
    const std::optional<AppPhoneNumber> &whatsappNumber() const { return m_whatsappNumber; }
    const std::optional<shop::OfflineCustomerDataModel> &selectedOfflineCustomer() const
    {
        return m_selectedOfflineCustomer;
    }

    void setMobileNumber(std::optional<AppPhoneNumber> number) override;
    void setWhatsappNumber(std::optional<AppPhoneNumber> number);
    void setSelectedOfflineCustomer(std::optional<shop::OfflineCustomerDataModel> customer) override;

    // What fetchEnableFields does with the fields it read: keeps them, drops
    // the texts of fields no longer enabled and refills every field from the
    // initial address.
    void setEnabledFields(const QList<shop::OfflineAddressCustomizationModel> &fields);
    const QList<shop::OfflineAddressCustomizationModel> &enabledFields() const { return m_enabledFields; }
    // The address text of each enabled field by field id, in creation order.
    const QList<std::pair<int, QString>> &addressFields() const { return m_addressFields; }

    // The text of one address field as typed; nothing for a field not set up.
    void setAddressField(int fieldId, const QString &text);
    QString addressField(int fieldId) const;
    // The shop's stored address parts that are shown, in display order: what
    // fetchEnableFields sets up.
    static QList<shop::OfflineAddressCustomizationModel>
    visibleAddressFields(QList<shop::OfflineAddressCustomizationModel> stored);

    // Spreads one address text over the enabled fields; "-" or nothing
    // clears them. Does nothing while no fields are set up.
    void setAddressFromString(const QString &address) override;
    // The non-empty fields, trimmed, joined with ", ".
    QString getAddressString() const;
    void clearAddressFields();
    int addressClearCount() const { return m_addressClearCount; }
    // Forgets both numbers, the chosen customer, the address texts and the
    // order's initial address, so the next order starts with no address.
    void clearCustomer() override;

signals:
    void changed();
    // An address text changed (the fields' own notice, apart from changed()).
    void addressFieldsChanged();

private:
    CheckOutRepository *m_repository = nullptr;
    GeocodingService *m_geocoding = nullptr;
    std::optional<AppPhoneNumber> m_mobileNumber;
    std::optional<AppPhoneNumber> m_whatsappNumber;
    std::optional<shop::OfflineCustomerDataModel> m_selectedOfflineCustomer;
    QList<shop::OfflineAddressCustomizationModel> m_enabledFields;
    QList<std::pair<int, QString>> m_addressFields;
    QString m_initialAddress;
    int m_addressClearCount = 0;
    struct PendingAddressSearch;
    // Ends the waiting search: `go` lets it ask the geocoding service.
    void endPendingAddressSearch(bool go);

    std::unique_ptr<IntervalTimer> m_addressDebounce;
    std::shared_ptr<PendingAddressSearch> m_pendingAddressSearch;
};
