#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The web store's banners after sign-up: whether the site made for the
// restaurant is live, a way to it and on with the setup, and on wider
// windows a test order as a customer would place it.
class OnboardingPromoBanners : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> openWebsite;
        // Left out while the questionnaire is not offered.
        std::function<void()> startTakingOrders;
        std::function<void()> placeTestOrder;
    };
    // `storefrontDomain` follows the sub-domain in the site line.
    OnboardingPromoBanners(Actions actions, const QString &storefrontDomain, bool narrow, QWidget *parent = nullptr);

    QString captionText() const;
    QString siteText() const;
    QPushButton *visitButton() const { return m_visit; }
    QPushButton *startButton() const { return m_start; }
    // nullptr on a narrow window.
    QPushButton *testOrderButton() const { return m_testOrder; }

private:
    QLabel *m_caption = nullptr;
    QLabel *m_site = nullptr;
    QPushButton *m_visit = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_testOrder = nullptr;
};

// "https://" + sub-domain + "." + domain; an empty sub-domain gives the
// placeholder "yourrestaurant".
QUrl webStoreUrl(const QString &subDomain, const QString &storefrontDomain);
