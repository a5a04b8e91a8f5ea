#pragma once

#include "admin_module/real_time_offer/utils/real_time_offer_date_service.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace realtimeoffer {

class RealTimeOfferCountdownText;
class RealTimeOfferFilledButton;
class RealTimeOfferProvider;

// What a step found wrong, as the key of its toast; none when it may move on.
namespace launchrules {
// Dates, daily times and days of the availability step.
std::optional<QString> availabilityProblem(const RealTimeOfferProvider &offers);
// The daily count: digits reading as a whole number above 0.
bool acceptsCount(const QString &count);
}   // namespace launchrules

// Step 1: the 17 percentages from 10 to 90; a tap stores it and moves on.
class SelectPercentageOfferScreen : public QWidget {
public:
    explicit SelectPercentageOfferScreen(RealTimeOfferProvider &offers, QWidget *parent = nullptr);
};

// Step 2: the banner, picked from the computer or the stock search.
class RealTimeOfferBannerPicker : public QWidget {
public:
    explicit RealTimeOfferBannerPicker(QWidget *parent = nullptr);

private:
    void refresh();
    QLabel *m_preview = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_filled = nullptr;
    RealTimeOfferFilledButton *m_next = nullptr;
};

// Step 3: dates, daily times and active weekdays.
class RealTimeOfferAvailabilityScreen : public QWidget {
public:
    RealTimeOfferAvailabilityScreen(RealTimeOfferProvider &offers, bool narrow, QWidget *parent = nullptr);
    void pickDate(bool start);
    void pickTime(bool start);
    // Shows the first problem's toast; true when step 4 may open.
    bool validateDate();

private:
    void refresh();
    RealTimeOfferProvider &m_offers;
    QList<QLabel *> m_values;    // start date, end date, start time, end time
    QList<QLabel *> m_seconds;   // the weekday lines of the dates
    QList<QWidget *> m_days;
};

// Step 4: the daily count, typed or tapped on the keypad.
class OfferCountScreen : public QWidget {
public:
    explicit OfferCountScreen(RealTimeOfferProvider &offers, QWidget *parent = nullptr);

private:
    RealTimeOfferProvider &m_offers;
    QLineEdit *m_field = nullptr;
};

// Step 5: the preview, order types, terms and the launch button.
class RealTimeOfferLaunchSettingScreen : public QWidget {
public:
    explicit RealTimeOfferLaunchSettingScreen(RealTimeOfferProvider &offers, QWidget *parent = nullptr);
    void launch();

private:
    void refresh();
    RealTimeOfferProvider &m_offers;
    QLabel *m_previewFirst = nullptr;
    QLabel *m_previewSecond = nullptr;
    RealTimeOfferCountdownText *m_countdown = nullptr;
    QList<QWidget *> m_chips;
    QPlainTextEdit *m_terms = nullptr;
    RealTimeOfferFilledButton *m_launch = nullptr;
};

// The start and end date and time side by side.
class DateTimeDetails : public QWidget {
public:
    explicit DateTimeDetails(RealTimeOfferProvider &offers, QWidget *parent = nullptr);

private:
    void refresh();
    RealTimeOfferProvider &m_offers;
    QLabel *m_start = nullptr;
    QLabel *m_end = nullptr;
};

// The result page: sharing, the dashboard and the home page.
class OfferSuccessFullyLaunchScreen : public QWidget {
public:
    OfferSuccessFullyLaunchScreen(RealTimeOfferProvider &offers, bool narrow, QWidget *parent = nullptr);
};

}   // namespace realtimeoffer
