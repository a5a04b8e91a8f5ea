#pragma once

#include "ordering_module/checkout/models/customer_offer_model.h"

#include <QWidget>

#include <functional>

class CustomerOfferProvider;
class QLabel;
class QLineEdit;
class QTableWidget;
class QVBoxLayout;

// The customer-offer search of the discount screen: the field, and the
// hint, progress, error or offers of the last search.
class RealTimeOfferSection : public QWidget {
    Q_OBJECT

public:
    using ApplyAction = std::function<void(const CustomerOfferModel &)>;

    static constexpr int kRowHeight = 64;
    static constexpr int kMaxShownRows = 5;

    RealTimeOfferSection(CustomerOfferProvider &offers, bool isMobile, ApplyAction apply, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QTableWidget *table() const { return m_table; }

    // "claimed" and the others in their colours; the unknown status as sent.
    static QString statusLabel(const CustomerOfferModel &offer);
    static QColor statusColour(CustomerOfferStatus status);

private:
    void refresh();

    CustomerOfferProvider &m_offers;
    bool m_isMobile;
    ApplyAction m_apply;
    QLineEdit *m_search = nullptr;
    QLabel *m_message = nullptr;
    QTableWidget *m_table = nullptr;
};
