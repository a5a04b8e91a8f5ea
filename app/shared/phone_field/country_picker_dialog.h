#pragma once

#include "shared/country/country_model.h"

#include <QDialog>

#include <functional>

class PhoneFieldProvider;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedLayout;

// The searchable list of the countries, over the provider of the control
// that opened it. A tap on a row reports the country and closes the dialog;
// closing it any other way chooses nothing.
class CountryPickerDialog : public QDialog {
    Q_OBJECT

public:
    CountryPickerDialog(PhoneFieldProvider &provider, std::function<void(const CountryModel &)> onSelect,
                        QWidget *parent = nullptr);

    QLineEdit *searchBox() const { return m_search; }
    QListWidget *list() const { return m_list; }
    // "No countries found" while the search selects nothing.
    QLabel *emptyText() const { return m_empty; }

    // What a tap on a row does.
    void selectCountry(const CountryModel &country);

private:
    void rebuild();

    PhoneFieldProvider &m_provider;
    std::function<void(const CountryModel &)> m_onSelect;
    QLineEdit *m_search;
    QListWidget *m_list;
    QLabel *m_empty;
    QStackedLayout *m_stack;
};
