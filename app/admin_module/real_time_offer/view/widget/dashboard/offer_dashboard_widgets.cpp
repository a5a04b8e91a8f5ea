/*
 * Sorts the offers into the status tabs and draws the dashboard: the header with its buttons and
 * figures, the offer cards, the empty pages and the report views. The provider holds the data; its
 * changed signal makes the header and the status filter read it again. The filter picks a list for
 * the chosen tab, then rebuilds its content as cards, a table or narrow report cards. The widgets
 * made for one offer keep a copy of it and are replaced rather than updated, and user actions go
 * back through the provider or open another screen.
 */
#include "admin_module/real_time_offer/view/widget/dashboard/offer_dashboard_widgets.h"

#include "admin_module/real_time_offer/config/real_time_offer_strings.h"
#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"
#include "admin_module/real_time_offer/utils/real_time_offer_controls.h"
#include "admin_module/real_time_offer/utils/real_time_offer_date_service.h"
#include "admin_module/real_time_offer/view/screen/offer_screen_frame.h"
#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"
#include "core/utils/currency_formatter.h"
#include "localization/app_localizations.h"
#include "shared/controls/toggle_switch.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/toast/custom_toast.h"
#include "shared/controls/line_breaks.h"

#include <QCoro/QCoroTask>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace realtimeoffer {

using S = RealTimeOfferStrings;

namespace offerlists {

// Keeps the given order. An offer of the active list that does not run today is left out here and
// turns up in inactive() instead.
QList<RealTimeOfferModel> activeToday(const QList<RealTimeOfferModel> &active)
{
    QList<RealTimeOfferModel> out;
    for (const RealTimeOfferModel &offer : active)
        if (dates::isOfferActiveToday(offer))
            out.append(offer);
    return out;
}

// Puts the offers of the active list that do not run today before the stored inactive ones. It
// uses the same date check as activeToday(), so the two tabs split the active list between them:
// with active [A, B], where only A runs today, and inactive [C], the tabs show [A] and [B, C].
QList<RealTimeOfferModel> inactive(const QList<RealTimeOfferModel> &inactiveOffers,
                                   const QList<RealTimeOfferModel> &active)
{
    QList<RealTimeOfferModel> out;
    for (const RealTimeOfferModel &offer : active)
        if (!dates::isOfferActiveToday(offer))
            out.append(offer);
    out.append(inactiveOffers);
    return out;
}

// Works on copies that carry today's answer from the date check, so the provider's own list keeps
// its order and its values.
QList<RealTimeOfferModel> all(const QList<RealTimeOfferModel> &offers)
{
    QList<RealTimeOfferModel> out;
    for (const RealTimeOfferModel &offer : offers)
        out.append(offer.copyWith(std::nullopt, dates::isOfferActiveToday(offer)));
    // The sort must be stable to keep the given order inside the running and the other offers:
    // with B and D running, [A, B, C, D] becomes [B, D, A, C].
    std::stable_sort(out.begin(), out.end(), [](const RealTimeOfferModel &a, const RealTimeOfferModel &b) {
        return a.isRunning && !b.isRunning;
    });
    return out;
}

// The limits themselves belong to the smaller count: 1350 gives 3 columns and 1351 gives 4, 600
// gives 1 and 601 gives 2. The result is at least 1, which refresh() relies on when it divides by
// it.
int columnsFor(int width)
{
    if (width > 1350)
        return 4;
    if (width > 900)
        return 3;
    if (width > 600)
        return 2;
    return 1;
}

}   // namespace offerlists

namespace {

QString count(qint64 value)
{
    return QString::number(value);
}

// Starts a new offer at the first step. The form lives in the shared provider, which startEdit()
// fills as well, so it is reset before the wizard opens.
void startLaunch()
{
    RealTimeOfferProvider &offers = offerProvider();
    offers.resetForm();
    if (getIt().isRegistered<AppImageProvider>()) {
        const QString url = offers.offerImageNetworkUrl();
        // With no stored banner the image provider is given nullopt rather than being left alone,
        // so a picture chosen earlier is not carried into the new offer. The explicit optional
        // gives both branches one type.
        getIt().get<AppImageProvider>().setSelectedImage(url.isEmpty() ? std::nullopt : std::optional<QString>(url));
    }
    openLaunch(LaunchStep::Discount, 1);
}

// Loads the offer into the shared provider before the wizard opens, because the step pages work on
// the provider and are not handed the offer. Editing enters at the availability step, past the
// discount and banner steps that a new launch goes through.
void startEdit(const RealTimeOfferModel &offer)
{
    RealTimeOfferProvider &offers = offerProvider();
    offers.loadOfferForEdit(offer);
    const QString url = offers.offerImageNetworkUrl();
    if (!url.isEmpty() && getIt().isRegistered<AppImageProvider>())
        getIt().get<AppImageProvider>().setSelectedImage(url);
    openLaunch(LaunchStep::Availability, 1);
}

// The banner box: the shop's banner through the image cache, else the placeholder.
QLabel *bannerBox(const QString &url, int height, QWidget *parent)
{
    auto *box = new QLabel(parent);
    box->setFixedHeight(height);
    box->setAlignment(Qt::AlignCenter);
    box->setStyleSheet(QStringLiteral("background:rgba(10,168,158,0.1);border-top-left-radius:12px;"
                                      "border-top-right-radius:12px;"));
    // The placeholder goes in first and simply stays when there is no url, no image cache is
    // registered or the load brings a null image.
    box->setPixmap(svgPixmap(QStringLiteral("assets/picture.svg"), QSize(48, 48), QColor(10, 168, 158, 128)));
    if (!url.isEmpty() && getIt().isRegistered<NetworkImageCache>()) {
        // The image can arrive after a refresh has replaced the card, so the callback holds a
        // guarded pointer and gives up when the label is gone.
        QPointer<QLabel> guard(box);
        getIt().get<NetworkImageCache>().load(QUrl(url), box, [guard, height](const QImage &image) {
            if (!guard || image.isNull())
                return;
            // A label that has not been laid out yet may report a small width, so at least 300
            // pixels are filled.
            const int width = std::max(guard->width(), 300);
            // Expanding makes the picture cover the whole box, and the copy cuts off what sticks
            // out on the right or at the bottom. An 800 x 400 picture for a 300 x 200 box is
            // scaled to 400 x 200 and loses its right 100 pixels.
            guard->setPixmap(
                QPixmap::fromImage(image.scaled(width, height, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                       .copy(0, 0, width, height)));
        });
    }
    return box;
}

}   // namespace

// The narrow or wide form is fixed for the life of the header; the home screen makes a new one
// when its layout changes. Only the figures are updated in place, by refresh().
DashboardHeaderSection::DashboardHeaderSection(RealTimeOfferProvider &offers, bool narrow, QWidget *parent)
    : QWidget(parent), m_offers(offers)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 8);
    column->setSpacing(14);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    const QColor red = QColor::fromRgba(kOfferRed);
    // In the narrow form the three buttons share the row equally, and the dashboard button is left
    // out.
    if (narrow) {
        buttons->addWidget(new RealTimeOfferOutlinedButton(
                               QString(), S::allBooking(), [] { openBookings(); }, Qt::white, Qt::black,
                               QColor(10, 168, 158, 153), this),
                           1);
        buttons->addWidget(
            new RealTimeOfferOutlinedButton(
                QString(), S::report(), [] { openReport(); }, Qt::white, Qt::black, QColor(10, 168, 158, 153), this),
            1);
        QColor wash = red;
        wash.setAlphaF(0.08);
        QColor edge = red;
        edge.setAlphaF(0.5);
        auto *launch = new RealTimeOfferOutlinedButton(
            QString(), S::launchOffer(), [] { startLaunch(); }, wash, red, edge, this);
        launch->setObjectName(QStringLiteral("launchOffer"));
        buttons->addWidget(launch, 1);
    } else {
        auto *group = new QWidget(this);
        group->setFixedWidth(450);
        auto *groupRow = new QHBoxLayout(group);
        groupRow->setContentsMargins(0, 0, 0, 0);
        groupRow->setSpacing(8);
        // The handler is empty because this button stands for the page already shown; its selected
        // look marks that.
        groupRow->addWidget(new RealTimeOfferFilledButton(
                                S::dashboard(), [] {}, true, QString(), group),
                            1);
        auto *bookings = new RealTimeOfferFilledButton(
            S::allBooking(), [] { openBookings(); }, false, QString(), group);
        bookings->setObjectName(QStringLiteral("allBookings"));
        groupRow->addWidget(bookings, 1);
        auto *report = new RealTimeOfferFilledButton(
            S::report(), [] { openReport(); }, false, QString(), group);
        report->setObjectName(QStringLiteral("offerReport"));
        groupRow->addWidget(report, 1);
        // The group keeps its fixed width at the left, and the stretch after it pushes the launch
        // button to the right edge.
        buttons->addWidget(group);
        buttons->addStretch(1);
        QColor wash = red;
        wash.setAlphaF(0.1);
        auto *launch = new RealTimeOfferOutlinedButton(
            QStringLiteral("assets/real_time_offer/launch_offer.svg"), S::launchOffer(), [] { startLaunch(); }, wash,
            red, red, this);
        launch->setObjectName(QStringLiteral("launchOffer"));
        buttons->addWidget(launch);
    }
    column->addLayout(buttons);

    // The order is shared with refresh(), which fills the cards by index, and with the narrow grid
    // below. A new figure needs its title and its value at the same place, and a cell in both
    // grids.
    const QStringList titles = {S::activeOffers(), S::totalCustomers(), S::offersRedeemed(), S::discountGiven(),
                                S::salesGenerated()};
    for (const QString &title : titles)
        m_cards.push_back(new RealTimeOfferStatCard(title, QString(), this));
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    if (narrow) {
        grid->addWidget(m_cards[0], 0, 0);
        grid->addWidget(m_cards[1], 0, 1);
        grid->addWidget(m_cards[2], 1, 0);
        grid->addWidget(m_cards[3], 1, 1);
        // The fifth card has no partner in the two-column grid, so it spans both columns of the
        // third row.
        grid->addWidget(m_cards[4], 2, 0, 1, 2);
    } else {
        for (int i = 0; i < 5; ++i)
            grid->addWidget(m_cards[std::size_t(i)], 0, i);
    }
    column->addLayout(grid);
    // The signal covers later changes; the direct call after it fills the cards with what the
    // provider holds already, since they were made with empty text.
    connect(&m_offers, &RealTimeOfferProvider::changed, this, &DashboardHeaderSection::refresh);
    refresh();
}

// Before a dashboard has been loaded a default model stands in, so the cards still get text.
// Values are compared as the formatted strings the cards show, and a card is touched only when its
// text differs, because the provider's signal also comes for changes that have nothing to do with
// the figures.
void DashboardHeaderSection::refresh()
{
    const HappyHourDashboardModel figures = m_offers.dashboard().value_or(HappyHourDashboardModel{});
    const QStringList values = {count(figures.activeOffers), count(figures.totalCustomers),
                                count(figures.offersRedeemed), CurrencyFormatter::toCurrency(figures.discountGiven),
                                CurrencyFormatter::toCurrency(figures.salesGenerated)};
    for (std::size_t i = 0; i < m_cards.size(); ++i)
        if (m_cards[i]->value() != values[qsizetype(i)])
            m_cards[i]->setValue(values[qsizetype(i)]);
}

// Reads the texts back from the cards, in card order, so the last two entries are formatted
// amounts and not plain numbers.
QStringList DashboardHeaderSection::figures() const
{
    QStringList out;
    for (const RealTimeOfferStatCard *card : m_cards)
        out.append(card->value());
    return out;
}

// A snapshot of one offer: whether it has ended is decided once, here, and a later change shows
// when the status filter builds new cards. The handlers copy the offer, because the reference
// points into a list that is local to refresh() and gone by the time of a click. The provider is
// held by reference and has to outlive the card.
RealTimeOfferCard::RealTimeOfferCard(RealTimeOfferProvider &offers, const RealTimeOfferModel &offer, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("offerCard"));
    setMaximumWidth(350);
    setStyleSheet(QStringLiteral("#offerCard{background:white;border:1px solid rgba(199,199,200,0.4);"
                                 "border-radius:12px;}"));
    const bool ended = dates::isOfferEnded(offer);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *banner = new QWidget(this);
    banner->setFixedHeight(200);
    auto *bannerStack = new QGridLayout(banner);
    bannerStack->setContentsMargins(0, 0, 0, 0);
    // The picture and the badge share one grid cell. The badge is made later, so it lies on top,
    // and its bottom alignment keeps it at its own height instead of covering the picture.
    bannerStack->addWidget(bannerBox(offers.offerImageNetworkUrl(), 200, banner), 0, 0);
    auto *badge = new QFrame(banner);
    badge->setObjectName(QStringLiteral("offerBadge"));
    badge->setStyleSheet(QStringLiteral("#offerBadge{background:#F44336;border:1px solid white;border-radius:8px;}"
                                        "QLabel{color:white;}"));
    auto *badgeColumn = new QVBoxLayout(badge);
    badgeColumn->setContentsMargins(10, 6, 10, 6);
    badgeColumn->setSpacing(2);
    auto *firstLine = new QHBoxLayout;
    firstLine->addWidget(offerLabel(QString::number(offer.discount.value_or(0)) + QStringLiteral("% ")
                                        + l10n::tr("real_time_offer_off") + QStringLiteral("   "),
                                    QStringLiteral("font-weight:bold;"), badge));
    auto *countdown = new RealTimeOfferCountdownText(offer, badge);
    countdown->setObjectName(QStringLiteral("offerCountdown"));
    countdown->setStyleSheet(QStringLiteral("font-weight:500;font-size:15px;"));
    firstLine->addWidget(countdown);
    firstLine->addStretch(1);
    badgeColumn->addLayout(firstLine);
    // The total stands in only when the available count is missing: no count and a total of 50
    // shows 50, while a stored 0 shows 0.
    const qint64 left = offer.available.value_or(offer.total.value_or(0));
    badgeColumn->addWidget(offerLabel(QString::number(left) + u' ' + S::available(), QString(), badge));
    bannerStack->addWidget(badge, 0, 0, Qt::AlignBottom);
    bannerStack->setContentsMargins(0, 0, 0, 0);
    badge->setContentsMargins(0, 0, 0, 0);
    column->addWidget(banner);

    auto *titleRow = new QHBoxLayout;
    // An ended offer has no switch in this row, so more padding makes up for the lost height.
    titleRow->setContentsMargins(12, ended ? 8 : 2, 12, ended ? 8 : 2);
    auto *title = offerLabel(QString::number(offer.discount.value_or(0)) + QStringLiteral("% ") + S::offOnTotalBill(),
                             QStringLiteral("font-weight:600;"), this);
    titleRow->addWidget(title, 1);
    // An ended offer gets no switch, so its status cannot be changed from the card; the edit
    // button stays.
    if (!ended) {
        auto *toggle = new ToggleSwitch(this);
        toggle->setObjectName(QStringLiteral("offerStatusSwitch"));
        toggle->setCheckable(true);
        toggle->setChecked(offer.status == 1);
        // The click has already moved the switch, and the argument holds what the user asked for.
        // That value is still the one sent after the switch is put back: with stored status 1, a
        // click to off passes false, the switch shows on again and changeStatus() gets 0.
        connect(toggle, &ToggleSwitch::clicked, this, [toggle, offer, &offers](bool on) {
            // The switch shows the stored status; a reload moves it.
            toggle->setChecked(offer.status == 1);
            // Comes after the switch is put back, so a refused click leaves the card as it was and
            // no request is sent.
            if (!dates::isOfferActiveToday(offer)) {
                CustomToast::showFailedCustomToast(S::offerIsNotActiveToday());
                return;
            }
            // The request is addressed by id, so an offer without one sends nothing. The provider
            // is the context rather than the card, because a refresh may replace the card while
            // the request is still running.
            if (offer.id)
                QCoro::connect(offers.changeStatus(*offer.id, on ? 1 : 0), &offers, [] {});
        });
        titleRow->addWidget(toggle);
    }
    auto *edit = new QPushButton(this);
    edit->setObjectName(QStringLiteral("editOffer"));
    edit->setFixedSize(30, 30);
    edit->setText(QStringLiteral("\u270E"));
    edit->setStyleSheet(QStringLiteral("QPushButton{background:#0AA89E;color:white;border-radius:6px;padding:0;"
                                       "font-size:16px;}"));
    connect(edit, &QPushButton::clicked, this, [offer] { startEdit(offer); });
    titleRow->addWidget(edit);
    column->addLayout(titleRow);

    auto *validity = new QFrame(this);
    validity->setObjectName(QStringLiteral("validityStrip"));
    validity->setStyleSheet(QStringLiteral("#validityStrip{background:rgba(10,168,158,0.1);}"));
    auto *validityRow = new QHBoxLayout(validity);
    const QString joiner = QStringLiteral(" ") + S::to() + QStringLiteral(" ");
    auto *dateBlock = new QVBoxLayout;
    dateBlock->addWidget(offerLabel(S::validDate(), QStringLiteral("color:#555A64;font-size:11px;"), validity));
    auto *dateText = offerLabel(dates::formatDateRange(offer.startDateValue(), offer.endDateValue(), joiner),
                                QStringLiteral("font-weight:500;font-size:12px;"), validity);
    dateText->setWordWrap(true);
    dateBlock->addWidget(dateText);
    validityRow->addLayout(dateBlock, 1);
    auto *rule = new QFrame(validity);
    rule->setFixedSize(1, 40);
    rule->setStyleSheet(QStringLiteral("background:#0AA89E;"));
    validityRow->addWidget(rule);
    auto *timeBlock = new QVBoxLayout;
    timeBlock->addWidget(offerLabel(S::offerTime(), QStringLiteral("color:#555A64;font-size:11px;"), validity));
    auto *timeText = offerLabel(dates::formatTimeRange(offer.startTime, offer.endTime, joiner),
                                QStringLiteral("font-weight:500;font-size:12px;"), validity);
    timeText->setWordWrap(true);
    timeBlock->addWidget(timeText);
    validityRow->addLayout(timeBlock, 1);
    column->addWidget(validity);

    // Missing counts read as 0, so an offer with 7 claims and no total shows 7 / 0.
    auto *claims = offerLabel(count(offer.claimed.value_or(0)) + QStringLiteral(" / ") + count(offer.total.value_or(0))
                                  + u' ' + S::claimed(),
                              QStringLiteral("padding:8px 12px;"), this);
    column->addWidget(claims);

    auto *actions = new QFrame(this);
    actions->setObjectName(QStringLiteral("offerActions"));
    actions->setStyleSheet(QStringLiteral("#offerActions{background:rgba(10,168,158,0.1);"
                                          "border-bottom-left-radius:12px;border-bottom-right-radius:12px;}"));
    auto *actionColumn = new QVBoxLayout(actions);
    actionColumn->setContentsMargins(10, 10, 10, 10);
    // An ended offer hands its buttons empty functions. Naming std::function in one branch also
    // gives the conditional a common type, which a bare lambda lacks. window() is asked at the
    // click, when the card sits in its final window.
    auto share = ended ? std::function<void()>() : [this, offer] { openShareDialog(window(), offer); };
    // Opens the page address held by the provider, which does not depend on the offer of this
    // card.
    auto view = ended ? std::function<void()>() : [] { openOfferLink(QUrl(offerProvider().offersPageUrl())); };
    auto toCustomers = ended ? std::function<void()>() : [this, offer] { openShareCustomers(window(), offer, false); };
    auto *shareButton =
        new RealTimeOfferOutlinedButton(QStringLiteral("assets/real_time_offer/share.svg"), S::shareOffer(), share,
                                        Qt::white, Qt::black, QColor(158, 158, 158, 102), actions);
    shareButton->setObjectName(QStringLiteral("shareOffer"));
    auto *viewButton =
        new RealTimeOfferOutlinedButton(QStringLiteral("assets/real_time_offer/view.svg"), S::viewOffer(), view,
                                        Qt::white, Qt::black, QColor(158, 158, 158, 102), actions);
    // Side by side while both labels fit their half of the card; a longer
    // language's labels get a row each.
    const QMargins margins = actionColumn->contentsMargins();
    // The card has no real width while it is being built, so its maximum is used. With margins of
    // 10 and a spacing of 6 each button may take (350 - 20 - 6) / 2 = 162 pixels.
    const int half = (maximumWidth() - margins.left() - margins.right() - actionColumn->spacing()) / 2;
    const bool sideBySide = shareButton->sizeHint().width() <= half && viewButton->sizeHint().width() <= half;
    QBoxLayout *pair = sideBySide ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
    pair->addWidget(shareButton, 1);
    pair->addWidget(viewButton, 1);
    actionColumn->addLayout(pair);
    // The selected look is tied to the offer still being open, so the button of an ended offer is
    // drawn plain.
    auto *customersButton =
        new RealTimeOfferFilledButton(S::shareOfferToYourCustomer(), toCustomers, !ended, QString(), actions);
    customersButton->setObjectName(QStringLiteral("shareToCustomers"));
    // A label longer than the card is wide takes a second line.
    customersButton->ensurePolished();
    // The text is measured with the button's font, which is final only once the style has been
    // applied, hence the polishing before this point. The label may be 350 - 20 - 34 = 296 pixels
    // wide.
    constexpr int kLabelPadding = 2 * 16 + 2;
    customersButton->setText(brokenIntoLines(S::shareOfferToYourCustomer(), customersButton->font(),
                                             maximumWidth() - margins.left() - margins.right() - kLabelPadding));
    actionColumn->addWidget(customersButton);
    column->addWidget(actions);
}

// Shown when the active or the full list has no offers. The narrow form stacks the features with
// the icon beside the text; the wide form sets them side by side with arrows between and the icon
// above the text.
EmptyRealTimeOffer::EmptyRealTimeOffer(bool narrow, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyRealTimeOffer"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(12);
    auto *picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(
        svgPixmap(QStringLiteral("assets/real_time_offer/offer.svg"), QSize(narrow ? 52 : 100, narrow ? 52 : 100)));
    column->addWidget(picture);
    auto *info = offerLabel(S::getFreeClaimsInfo(), QStringLiteral("font-size:14px;"), this);
    info->setAlignment(Qt::AlignCenter);
    info->setWordWrap(true);
    column->addWidget(info);
    // The loop below makes one box for each entry. The texts are fetched when the page is built
    // and not followed afterwards.
    const struct {
        const char *icon;
        QString title;
        QString subtitle;
    } features[] = {
        {"assets/real_time_offer/offer.svg", S::launchOffer(), S::launchOfferSubtitle()},
        {"assets/real_time_offer/share_offer.svg", S::shareOfferToCustomers(), S::shareOfferToCustomersSubtitle()},
        {"assets/real_time_offer/track_result.svg", S::trackResults(), S::trackResultsSubtitle()},
    };
    QBoxLayout *row = narrow ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    row->setSpacing(narrow ? 10 : 0);
    bool first = true;
    for (const auto &feature : features) {
        // Arrows go between boxes, so the first box has none before it. Three boxes of 6 parts and
        // two arrows of 1 make 20 parts, which gives a box about 30 percent of the row.
        if (!narrow && !first) {
            auto *connector = new QLabel(QStringLiteral("\u2192"), this);
            connector->setAlignment(Qt::AlignCenter);
            connector->setStyleSheet(QStringLiteral("color:#0AA89E;font-size:20px;"));
            row->addWidget(connector, 1);
        }
        first = false;
        auto *box = new QFrame(this);
        box->setObjectName(QStringLiteral("featureBox"));
        box->setStyleSheet(QStringLiteral("#featureBox{border:1px dashed #0AA89E;border-radius:8px;"
                                          "background:rgba(10,168,158,0.05);}"));
        // Runs across the direction of the outer row, so that a box is flat in a column and
        // upright in a row.
        QBoxLayout *inner = narrow ? static_cast<QBoxLayout *>(new QHBoxLayout(box)) : new QVBoxLayout(box);
        auto *icon = new QLabel(box);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(svgPixmap(QString::fromLatin1(feature.icon), QSize(38, 38), QColor::fromRgba(kBrandTeal)));
        inner->addWidget(icon);
        auto *texts = new QVBoxLayout;
        auto *title = offerLabel(feature.title, QStringLiteral("font-weight:600;font-size:15px;"), box);
        auto *subtitle = offerLabel(feature.subtitle, QStringLiteral("font-size:12px;color:#555A64;"), box);
        subtitle->setWordWrap(true);
        if (!narrow) {
            title->setAlignment(Qt::AlignCenter);
            subtitle->setAlignment(Qt::AlignCenter);
        }
        texts->addWidget(title);
        texts->addWidget(subtitle);
        inner->addLayout(texts, 1);
        row->addWidget(box, 6);
    }
    // The boxes were made as children of this widget; setLayout() moves them to the holder, which
    // can then be limited in width and centred as one block.
    auto *holder = new QWidget(this);
    holder->setLayout(row);
    if (!narrow)
        holder->setMaximumWidth(800);
    column->addWidget(holder, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

// Report mode and the narrow form are fixed for the life of the filter; the screens make a new one
// when their layout changes. The tab, the provider's data and the column count may change, and
// these lead to refresh().
OfferStatusFilter::OfferStatusFilter(RealTimeOfferProvider &offers, bool reportMode, bool narrow, QWidget *parent)
    : QWidget(parent), m_offers(offers), m_reportMode(reportMode), m_narrow(narrow)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *tabs = new QWidget;
    if (!narrow)
        tabs->setFixedWidth(350);
    auto *tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(8);
    const QStringList labels = {S::active(), S::inactive(), S::all()};
    for (int i = 0; i < 3; ++i) {
        auto *tab = new RealTimeOfferFilledButton(
            labels[i], [this, i] { selectTab(i); }, i == 0, QString(), tabs);
        tab->setObjectName(QStringLiteral("statusTab%1").arg(i));
        m_tabs.push_back(tab);
        tabRow->addWidget(tab, 1);
    }
    auto *strip = new RealTimeOfferHeaderBg(tabs, this);
    if (narrow)
        tabs->setMinimumWidth(0);
    column->addWidget(strip);

    auto *statesHolder = new QWidget(this);
    // The order in which the pages are added is what refresh() and shownState() go by: 0 loader, 1
    // list, 2 general empty page, 3 no inactive offers. A page put in between shifts the numbers
    // after it.
    m_states = new QStackedLayout(statesHolder);
    m_states->addWidget(commonLoader(statesHolder));
    m_list = new QWidget(statesHolder);
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(16, 0, 16, 16);
    m_states->addWidget(m_list);
    m_states->addWidget(new EmptyRealTimeOffer(narrow, statesHolder));
    auto *inactiveEmpty = new QWidget(statesHolder);
    auto *inactiveColumn = new QVBoxLayout(inactiveEmpty);
    inactiveColumn->addStretch(1);
    auto *picture = new QLabel(inactiveEmpty);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(svgPixmap(QStringLiteral("assets/real_time_offer/inactive_offer.svg"), QSize(92, 81)));
    inactiveColumn->addWidget(picture);
    auto *noneTitle =
        offerLabel(S::noInactiveOffers(), QStringLiteral("font-weight:600;font-size:16px;"), inactiveEmpty);
    noneTitle->setAlignment(Qt::AlignCenter);
    inactiveColumn->addWidget(noneTitle);
    auto *noneText = offerLabel(S::noInactiveOffersSubtitle(), QStringLiteral("color:#555A64;"), inactiveEmpty);
    noneText->setAlignment(Qt::AlignCenter);
    inactiveColumn->addWidget(noneText);
    inactiveColumn->addStretch(1);
    m_states->addWidget(inactiveEmpty);
    column->addWidget(statesHolder, 1);
    connect(&m_offers, &RealTimeOfferProvider::changed, this, &OfferStatusFilter::refresh);
    // The card columns follow the window's width.
    Responsive::followWindow(this, [this] {
        // A resize rebuilds the content only when it crosses a column limit: going from 1000 to
        // 1300 keeps 3 columns and does nothing, going on to 1400 gives 4 and rebuilds.
        const int columns = offerlists::columnsFor(int(Responsive::windowWidth(this)));
        if (columns != m_columns) {
            m_columns = columns;
            refresh();
        }
    });
    // The provider may have its offers already and send no further signal, so the first state is
    // set here.
    refresh();
}

// The tab is stored before the refresh because shownOffers() and the choice of the empty page both
// read it.
void OfferStatusFilter::selectTab(int tab)
{
    m_tab = tab;
    for (std::size_t i = 0; i < m_tabs.size(); ++i)
        m_tabs[i]->setSelectedLook(int(i) == tab);
    refresh();
}

// Works the list out afresh from the provider on each call, so an offer that starts or stops
// running with the day changes tabs at the next refresh. Values other than 0 and 1 give the full
// list.
QList<RealTimeOfferModel> OfferStatusFilter::shownOffers() const
{
    QList<RealTimeOfferModel> list;
    if (m_tab == 0)
        list = offerlists::activeToday(m_offers.activeOffers());
    else if (m_tab == 1)
        list = offerlists::inactive(m_offers.inactiveOffers(), m_offers.activeOffers());
    else
        list = offerlists::all(m_offers.allOffers());
    return list;
}

int OfferStatusFilter::shownState() const
{
    return m_states->currentIndex();
}

// Loading is checked first, so an empty list during a fetch shows the loader and not an empty
// page. Both early returns leave the old content in place behind the other page; the next pass
// that has offers replaces it.
void OfferStatusFilter::refresh()
{
    if (m_offers.isLoading()) {
        m_states->setCurrentIndex(0);
        return;
    }
    const QList<RealTimeOfferModel> offers = shownOffers();
    if (offers.isEmpty()) {
        // The inactive tab has its own empty page, 3; the other two tabs share the one that
        // explains how to launch an offer.
        m_states->setCurrentIndex(m_tab == 1 ? 3 : 2);
        return;
    }
    // A refresh can come from a click inside this very content, such as the status switch, so it
    // is deleted later and not at once. Removing it from the layout first keeps it from taking
    // space beside its successor.
    if (m_content) {
        m_listColumn->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = new QWidget(m_list);
    // Wide reports use a table. Its callbacks hold their own copy of the list, so a row number
    // keeps pointing at the same offer after this method returns and the provider's data moves on.
    // Copying a QList shares its data, so this costs little.
    if (m_reportMode && !m_narrow) {
        auto *layout = new QVBoxLayout(m_content);
        layout->setContentsMargins(0, 0, 0, 0);
        const auto money = [](double amount) { return CurrencyFormatter::toCurrency(amount); };
        std::vector<RealTimeOfferTableColumn> columns;
        // The cell holds two lines: the discount, then the dates as the strings stored in the
        // offer, without the formatting the cards use.
        columns.push_back({S::offer(), 3, Qt::AlignLeft | Qt::AlignVCenter, [offers](int row) {
                               const RealTimeOfferModel &offer = offers[row];
                               return QString::number(offer.discount.value_or(0)) + QStringLiteral("% ")
                                      + S::offOnTotalBill() + u'\n' + offer.startDate + u' ' + S::to() + u' '
                                      + offer.endDate;
                           }});
        // Claims against the total, so 7 claims of 50 read 7/50; missing counts read as 0.
        columns.push_back({S::claims(), 1, Qt::AlignCenter, [offers](int row) {
                               return count(offers[row].claimed.value_or(0)) + u'/'
                                      + count(offers[row].total.value_or(0));
                           }});
        columns.push_back(
            {S::redeemed(), 1, Qt::AlignCenter, [offers](int row) { return count(offers[row].redeemed.value_or(0)); }});
        columns.push_back(
            {S::discount(), 1, Qt::AlignCenter, [offers, money](int row) { return money(offers[row].totalDiscount); }});
        columns.push_back(
            {S::netSales(), 1, Qt::AlignCenter, [offers, money](int row) { return money(offers[row].netSales); }});
        RealTimeOfferTableColumn status{S::status(), 1, Qt::AlignCenter, [offers](int row) {
                                            // Live means not ended and stored status 1. This does
                                            // not ask whether the offer runs today, which is what
                                            // the tabs go by.
                                            const bool live =
                                                !dates::isOfferEnded(offers[row]) && offers[row].status == 1;
                                            return live ? S::active() : S::inactive();
                                        }};
        // Repeats the test of the text above, so the two have to be changed together or the word
        // and its colour drift apart.
        status.colour = [offers](int row) -> std::optional<QColor> {
            const bool live = !dates::isOfferEnded(offers[row]) && offers[row].status == 1;
            return QColor::fromRgba(live ? kBrandTeal : kOfferGrey);
        };
        columns.push_back(status);
        // The same word in each row, drawn white on teal to look like a button; the click opens
        // the report of the offer in that row.
        RealTimeOfferTableColumn view{S::performance(), 1, Qt::AlignCenter, [](int) { return S::view(); }};
        view.colour = [](int) -> std::optional<QColor> { return QColor(Qt::white); };
        view.fill = [](int) -> std::optional<QColor> { return QColor::fromRgba(kBrandTeal); };
        view.clicked = [offers](int row) { openReportDetails(offers[row]); };
        columns.push_back(view);
        // The columns are moved into the table and must not be read after this line.
        auto *table = new RealTimeOfferDataTable(std::move(columns), 68, m_content);
        table->setObjectName(QStringLiteral("offerReportTable"));
        table->setRows(int(offers.size()));
        table->setMinimumHeight(360);
        layout->addWidget(table);
    } else if (m_reportMode) {
        // The narrow report shows the same figures as the table, one card for each offer, since
        // seven columns do not fit.
        auto *layout = new QVBoxLayout(m_content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        for (const RealTimeOfferModel &offer : offers) {
            auto *card = new QFrame(m_content);
            card->setObjectName(QStringLiteral("offerMobileCard"));
            card->setStyleSheet(QStringLiteral("#offerMobileCard{background:rgba(10,168,158,0.1);"
                                               "border:1px solid #E0E0E0;border-radius:12px;}"));
            auto *inner = new QVBoxLayout(card);
            // The same rule as the status column of the table; it sets both the word and the style
            // of the label.
            const bool live = !dates::isOfferEnded(offer) && offer.status == 1;
            auto *top = new QHBoxLayout;
            auto *texts = new QVBoxLayout;
            auto *title =
                offerLabel(QString::number(offer.discount.value_or(0)) + QStringLiteral("% ") + S::offOnTotalBill(),
                           QStringLiteral("font-weight:600;"), card);
            title->setWordWrap(true);
            texts->addWidget(title);
            texts->addWidget(offerLabel(offer.startDate + u' ' + S::to() + u' ' + offer.endDate,
                                        QStringLiteral("color:#555A64;"), card));
            top->addLayout(texts, 1);
            top->addWidget(offerLabel(live ? S::active() : S::inactive(),
                                      live ? QStringLiteral("color:#4CAF50;border:1px solid #4CAF50;border-radius:8px;"
                                                            "padding:2px 8px;background:rgba(76,175,80,0.2);")
                                           : QStringLiteral("color:#9E9E9E;border:1px solid #9E9E9E;border-radius:8px;"
                                                            "padding:2px 8px;background:rgba(158,158,158,0.2);"),
                                      card));
            inner->addLayout(top);
            auto *cells = new QHBoxLayout;
            cells->addWidget(new RealTimeOfferReportStatCell(
                S::claims(), count(offer.claimed.value_or(0)) + u'/' + count(offer.total.value_or(0)), card));
            cells->addWidget(new RealTimeOfferReportStatCell(S::redeemed(), count(offer.redeemed.value_or(0)), card));
            cells->addWidget(new RealTimeOfferReportStatCell(S::discount(),
                                                             CurrencyFormatter::toCurrency(offer.totalDiscount), card));
            inner->addLayout(cells);
            // This box takes the bare amount, while the cells above take finished text.
            inner->addWidget(new RealTimeOfferContainer(S::salesGenerated(), offer.netSales, card));
            // Copies the offer because the loop's reference ends long before the click.
            inner->addWidget(new RealTimeOfferFilledButton(
                S::viewPerformance(), [offer] { openReportDetails(offer); }, true, QString(), card));
            layout->addWidget(card);
        }
    } else {
        auto *grid = new QGridLayout(m_content);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(16);
        // The count is taken from the window on each rebuild; m_columns just tells the window
        // callback whether a rebuild is due.
        const int columns = offerlists::columnsFor(int(Responsive::windowWidth(this)));
        std::vector<int> heights(std::size_t(columns), 0);
        std::vector<QVBoxLayout *> stacks;
        for (int c = 0; c < columns; ++c) {
            // Each column is a stack of its own, so a tall card pushes down the cards below it and
            // leaves no gap in the neighbouring columns. Equal stretch keeps a column's share of
            // the width even when it holds no card.
            auto *stack = new QVBoxLayout;
            stack->setSpacing(16);
            grid->addLayout(stack, 0, c, Qt::AlignTop);
            grid->setColumnStretch(c, 1);
            stacks.push_back(stack);
        }
        for (qsizetype i = 0; i < offers.size(); ++i) {
            auto *card = new RealTimeOfferCard(m_offers, offers[i], m_content);
            // Deals the cards out in turn, so the order reads from left to right: with 5 offers in
            // 3 columns the stacks get offers 0 and 3, 1 and 4, and 2.
            stacks[std::size_t(i % columns)]->addWidget(card);
        }
        for (QVBoxLayout *stack : stacks)
            stack->addStretch(1);
    }
    // The list page is brought forward last, once its new content is in place.
    m_listColumn->addWidget(m_content);
    m_states->setCurrentIndex(1);
}

}   // namespace realtimeoffer
