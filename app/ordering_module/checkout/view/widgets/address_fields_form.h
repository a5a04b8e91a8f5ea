#pragma once

#include "core/geocoding/geocoded_address.h"
#include "core/operation/request_sequence.h"

#include <QMap>
#include <QWidget>

class CheckOutCustomerProvider;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;

// The delivery-address box: one required field per address part that the
// shop shows, two a row on a wide window, and a button that clears them.
class AddressFieldsForm : public QWidget {
    Q_OBJECT

public:
    AddressFieldsForm(bool isMobile, CheckOutCustomerProvider &checkout, QWidget *parent = nullptr);

    QLineEdit *field(int fieldId) const { return m_fields.value(fieldId); }
    QList<QLineEdit *> fields() const { return m_fields.values(); }
    // Every empty field shows its label followed by " is required".
    bool validate();

    // The address search, none when address suggestions are off.
    QLineEdit *searchBox() const { return m_search; }
    QListWidget *suggestionList() const { return m_suggestionList; }

private:
    void rebuild();
    void refreshTexts();
    void buildSearch(QLayout *column);
    void showSuggestions(const QList<GeocodedAddress> &suggestions);

    bool m_isMobile;
    CheckOutCustomerProvider &m_checkout;
    QGridLayout *m_grid = nullptr;
    QLabel *m_none = nullptr;
    QMap<int, QLineEdit *> m_fields;
    QMap<int, QLabel *> m_errors;
    QList<int> m_shownIds;
    QLineEdit *m_search = nullptr;
    QListWidget *m_suggestionList = nullptr;
    QList<GeocodedAddress> m_suggestions;
    RequestSequence m_searches;   // only the newest search may fill the list
    int m_shownClearCount = 0;
};
