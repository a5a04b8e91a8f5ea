#pragma once

#include <QWidget>

#include <optional>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QVBoxLayout;

namespace realtimeoffer {

class RealTimeOfferProvider;
struct RealTimeOfferModel;

// The registry's offer state holder.
RealTimeOfferProvider &offerProvider();

// What the offer screens open: each pushes a new page on the navigator.
enum class LaunchStep { Discount, Banner, Availability, Count, Settings, Result };
void openLaunch(LaunchStep step, int backMode);
void openBookings();
void openReport();
void openReportDetails(const RealTimeOfferModel &offer);
QWidget *makeOfferHome();
// The dialogs; without an offer they work from the launch form.
void openShareDialog(QWidget *parent, const std::optional<RealTimeOfferModel> &offer);
void openShareCustomers(QWidget *parent, const std::optional<RealTimeOfferModel> &offer, bool asPage);

// A page of the offer screens: the back-office bar on wide windows, the
// phone bar below 600 pixels, then the page's body. relayout() runs when the
// window crosses that width.
class OfferScreenFrame : public QWidget {
public:
    OfferScreenFrame(const QString &title, int backMode, bool helpVideo, QWidget *parent = nullptr);

    bool isNarrow() const { return m_narrow; }
    QVBoxLayout *body() const { return m_body; }

protected:
    virtual void relayout() {}
    void fit();

private:
    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QVBoxLayout *m_body = nullptr;
    std::optional<bool> m_shownNarrow;
    bool m_narrow = false;
};

}   // namespace realtimeoffer
