#pragma once

#include "core/utils/interval_timer.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QWidget>

#include <memory>

class CountryPhoneField;
class QBoxLayout;
class QCompleter;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

namespace restaurantrefer {

class RestaurantReferIntroShareCard;
class RestaurantReferProvider;
class RestaurantReferTextField;

// The restaurant search field: every edit is the restaurant, and 350 ms
// after the last one the place search offers restaurants by name and
// address; only the latest text's answer is shown.
class RestaurantReferAutocomplete : public QWidget {
    Q_OBJECT

public:
    RestaurantReferAutocomplete(RestaurantReferProvider &provider, IntervalTimerFactory timers,
                                QWidget *parent = nullptr);
    ~RestaurantReferAutocomplete() override;

    QLineEdit *input() const { return m_input; }
    QCompleter *completer() const { return m_completer; }
    // The places shown for the latest text.
    const QList<nlohmann::ordered_json> &suggestions() const { return m_places; }
    // Takes the suggestion at `row`: its name becomes the restaurant.
    void choose(int row);

private:
    void textEdited(const QString &text);
    void fetch();
    void show(const QList<nlohmann::ordered_json> &places);

    RestaurantReferProvider &m_provider;
    std::unique_ptr<IntervalTimer> m_debounce;
    QString m_pending;
    int m_requests = 0;
    QLineEdit *m_input;
    QCompleter *m_completer;
    QStandardItemModel *m_model;
    QList<nlohmann::ordered_json> m_places;
};

// The refer page: who the intro goes to (restaurant, WhatsApp number,
// e-mail) and, beside it, the intro to send once the check has passed.
class ReferRestaurantScreen : public QWidget {
    Q_OBJECT

public:
    ReferRestaurantScreen(RestaurantReferProvider &provider, IntervalTimerFactory timers = makeIntervalTimer,
                          QWidget *parent = nullptr);

    // The user came to the page: the contact starts empty, sharing locked.
    void opened();
    // Validates the form and starts the check without waiting for it.
    void checkAndContinue();

    RestaurantReferAutocomplete *search() const { return m_search; }
    CountryPhoneField *phone() const { return m_phone; }
    RestaurantReferTextField *email() const { return m_email; }
    QPushButton *checkButton() const { return m_check; }
    RestaurantReferIntroShareCard *shareCard() const { return m_share; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    RestaurantReferProvider &m_provider;
    QBoxLayout *m_cards;
    RestaurantReferAutocomplete *m_search;
    CountryPhoneField *m_phone;
    RestaurantReferTextField *m_email;
    QPushButton *m_check;
    RestaurantReferIntroShareCard *m_share;
};

}   // namespace restaurantrefer
