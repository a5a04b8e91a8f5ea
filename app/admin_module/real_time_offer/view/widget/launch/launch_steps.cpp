/*
 * Builds the pages that take an offer from discount to launch: percentage, banner, availability,
 * daily count, settings and a closing page with the dates. The choices go into the shared
 * RealTimeOfferProvider, except the banner, which is read from AppImageProvider, and a page's
 * button opens the next one through openLaunch once the checks it makes have passed. Pages that
 * show provider data repaint on its changed signal and hold just a reference, so the provider must
 * outlive them. The settings page ends the path by saving or updating in a coroutine, and the
 * result opens only if that succeeds.
 */
#include "admin_module/real_time_offer/view/widget/launch/launch_steps.h"

#include "admin_module/real_time_offer/config/real_time_offer_strings.h"
#include "admin_module/real_time_offer/controller/real_time_offer_provider.h"
#include "admin_module/real_time_offer/utils/real_time_offer_controls.h"
#include "admin_module/real_time_offer/view/screen/offer_screen_frame.h"
#include "core/di/service_registry.h"
#include "core/image/app_image_config.h"
#include "core/utils/app_clock.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_pictures.h"
#include "shared/controls/wrap_layout.h"
#include "shared/image_dialogs/app_image_provider.h"
#include "shared/image_dialogs/pick_image_option_dialog.h"
#include "shared/navigation/navigator.h"
#include "shared/svg_picture.h"
#include "shared/toast/custom_toast.h"
#include "shared/controls/keypad_host.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace realtimeoffer {

using S = RealTimeOfferStrings;

namespace launchrules {

// Returns the translation key of the first problem found, or nullopt when the dates, times and
// days can be used. The caller translates the key. The order of the tests matters twice: it
// decides which message wins, and the missing-field test guards the dereferences below it.
std::optional<QString> availabilityProblem(const RealTimeOfferProvider &offers)
{
    // Must stay first, since the lines below dereference the optionals without asking again. At
    // least one active weekday is required as well.
    if (!offers.startDate() || !offers.endDate() || !offers.startTime() || !offers.endTime()
        || offers.activeDays().isEmpty())
        return QStringLiteral("real_time_offer_please_select_all_the_fields");
    // The comparison is strict, so an offer that starts and ends on the same day passes.
    if (*offers.endDate() < *offers.startDate())
        return QStringLiteral("real_time_offer_please_select_valid_end_date");
    // Both times become minutes since midnight, so 09:30 is 9 * 60 + 30 = 570 and the two can be
    // compared and subtracted as plain numbers.
    const int from = offers.startTime()->hour * 60 + offers.startTime()->minute;
    const int to = offers.endTime()->hour * 60 + offers.endTime()->minute;
    // A daily window can't run past midnight: 22:00 to 02:00 gives 1320 > 120 and is refused.
    // Equal times get past this line and fail the length test below with a difference of 0.
    if (from > to)
        return QStringLiteral("real_time_offer_please_select_valid_time");
    // Exactly one hour is enough: 10:00 to 11:00 gives 60 and passes, 10:00 to 10:59 gives 59 and
    // doesn't.
    if (to - from < 60)
        return QStringLiteral("real_time_offer_offer_duration_must_be_at_least_1_hour");
    return std::nullopt;
}

// Tells whether the typed count is a whole number above zero. The count screen calls it on Next,
// because its field also lets through text such as "0" or an empty string.
bool acceptsCount(const QString &count)
{
    // The conversion clears ok for text that isn't a number and for one too large for 64 bits, so
    // an overlong row of digits is refused instead of wrapping. "0" converts but fails value > 0,
    // while "007" counts as 7.
    bool ok = false;
    const qint64 value = count.toLongLong(&ok);
    return !count.isEmpty() && ok && value > 0;
}

}   // namespace launchrules

namespace {

// Gives the chosen banner as a local path or web address. An unregistered image provider and an
// image not yet picked both come back as an empty string, so callers have one case to test for "no
// banner".
QString currentBanner()
{
    if (!getIt().isRegistered<AppImageProvider>())
        return {};
    return getIt().get<AppImageProvider>().selectedImage().value_or(QString());
}

// Gives the steps that carry a heading the same strip, with the text style set in one place.
QWidget *header(const QString &text, QWidget *parent)
{
    auto *label = offerLabel(text, QStringLiteral("font-weight:600;font-size:17px;"), nullptr);
    return new RealTimeOfferHeaderBg(label, parent);
}

// Puts a vertical layout on the page and creates a content widget of limited width, returning the
// content's own column. The content isn't added to the page layout here: the caller does that
// itself, after adding a header if it has one, so that the header stays on top and spans the full
// width. A caller that leaves this out gets a content widget that no layout places.
QVBoxLayout *centred(QWidget *page, int maxWidth, QWidget **content)
{
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);
    *content = new QWidget(page);
    (*content)->setMaximumWidth(maxWidth);
    auto *column = new QVBoxLayout(*content);
    // The top margin is 0 because the outer spacing of 16 already separates the content from a
    // header above it.
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(15);
    return column;
}

}   // namespace

// Shows one tile per discount. A click stores the percentage and moves on at once, so this step
// has no Next button and nothing to validate.
SelectPercentageOfferScreen::SelectPercentageOfferScreen(RealTimeOfferProvider &offers, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(16);
    column->addWidget(header(S::selectDiscount(), this));
    auto *tiles = new QWidget(this);
    tiles->setMaximumWidth(1300);
    auto *wrap = new WrapLayout(15, 15, tiles);
    // Runs through 10, 15, 20 up to 90, which makes 17 tiles; 95 fails the test and is left out.
    for (int percent = 10; percent < 95; percent += 5) {
        auto *tile = new QPushButton(tiles);
        // The object name carries the number, for example "percent25", so a single tile can be
        // looked up.
        tile->setObjectName(QStringLiteral("percent%1").arg(percent));
        tile->setIcon(QIcon(svgPixmap(QStringLiteral("assets/real_time_offer/launch_offer.svg"), QSize(30, 30),
                                      QColor::fromRgba(kBrandTeal))));
        tile->setIconSize(QSize(30, 30));
        tile->setText(QString::number(percent) + QStringLiteral(" % ") + l10n::tr("real_time_offer_off"));
        tile->setFixedSize(150, 64);
        tile->setCursor(Qt::PointingHandCursor);
        tile->setStyleSheet(QStringLiteral("QPushButton{background:rgba(10,168,158,0.06);border:1px dashed #0AA89E;"
                                           "border-radius:8px;font-weight:600;font-size:15px;}"));
        // The percentage is captured by value because the loop variable changes and then ends,
        // while the provider is captured by reference and must live as long as the tiles. The
        // discount is stored before the next step opens, so that step already finds it in the
        // provider.
        connect(tile, &QPushButton::clicked, this, [&offers, percent] {
            offers.setDiscountPercentage(percent);
            openLaunch(LaunchStep::Banner, 1);
        });
        wrap->addWidget(tile);
    }
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(tiles);
    column->addLayout(row);
    column->addStretch(1);
}

// Has two looks inside one dashed frame: the upload prompt while there is no banner, and the
// preview with an edit button below once there is one. Both sets of widgets are built here, and
// refresh() only switches their visibility.
RealTimeOfferBannerPicker::RealTimeOfferBannerPicker(QWidget *parent) : QWidget(parent)
{
    QWidget *content = nullptr;
    QVBoxLayout *column = centred(this, 420, &content);
    // centred() has just installed a QVBoxLayout on this page, which is what makes the cast valid.
    // The header goes in now and the content at the end of the constructor, which fixes their
    // order from top to bottom.
    static_cast<QVBoxLayout *>(layout())->addWidget(header(S::banner(), this));
    auto *frame = new QFrame(content);
    frame->setObjectName(QStringLiteral("bannerFrame"));
    frame->setFixedHeight(300);
    frame->setStyleSheet(QStringLiteral("#bannerFrame{border:1px dashed #0AA89E;border-radius:8px;background:white;}"));
    auto *frameColumn = new QVBoxLayout(frame);
    // Shared by the upload and the edit button, so a first choice and a replacement obey the same
    // limits. The file limit is 3 * 1024 * 1024 = 3145728 bytes. The lambda handles no result: a
    // new image arrives through the changed signal connected below.
    const auto pick = [this] {
        AppImageConfig config;
        config.width = 600;
        config.height = 400;
        config.maxFileBytes = 3145728;
        // Without a registered image provider there would be nowhere to read the chosen image
        // from, so the click then does nothing.
        if (getIt().isRegistered<AppImageProvider>())
            PickImageOptionDialog::present(window(), config);
    };
    m_empty = new QWidget(frame);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    auto *uploadIcon = new QLabel(m_empty);
    uploadIcon->setAlignment(Qt::AlignCenter);
    uploadIcon->setPixmap(svgPixmap(QStringLiteral("assets/real_time_offer/upload_image.svg"), QSize(48, 48),
                                    QColor::fromRgba(kBrandTeal)));
    emptyColumn->addWidget(uploadIcon);
    auto *uploadText = offerLabel(S::uploadBannerImage(), QStringLiteral("font-weight:600;"), m_empty);
    uploadText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(uploadText);
    auto *hint = offerLabel(S::bannerFormatHint(), QStringLiteral("color:#757575;font-size:11px;"), m_empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    emptyColumn->addWidget(hint);
    auto *upload = new RealTimeOfferFilledButton(S::upload(), pick, true, QString(), m_empty);
    upload->setObjectName(QStringLiteral("uploadBanner"));
    upload->setFixedWidth(200);
    emptyColumn->addWidget(upload, 0, Qt::AlignHCenter);
    frameColumn->addWidget(m_empty);
    m_preview = new QLabel(frame);
    m_preview->setObjectName(QStringLiteral("bannerPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    frameColumn->addWidget(m_preview, 1);
    column->addWidget(frame);
    m_filled = new RealTimeOfferFilledButton(S::edit(), pick, true, QString(), content);
    m_filled->setFixedWidth(200);
    column->addWidget(m_filled, 0, Qt::AlignHCenter);
    // The button stays clickable without a banner; refresh() changes just its look. A click too
    // early is answered with a toast that says what is missing. The banner is read at the moment
    // of the click, so no stale value can decide.
    m_next = new RealTimeOfferFilledButton(
        S::next(),
        [] {
            if (currentBanner().isEmpty()) {
                CustomToast::showFailedCustomToast(S::pleaseUploadBannerImage());
                return;
            }
            openLaunch(LaunchStep::Availability, 1);
        },
        false, QString(), content);
    m_next->setObjectName(QStringLiteral("bannerNext"));
    column->addWidget(m_next);
    column->addStretch(1);
    static_cast<QVBoxLayout *>(layout())->addWidget(content, 1, Qt::AlignHCenter);
    content->setMinimumHeight(420);
    // The provider is fetched only if it is registered, the same condition currentBanner() uses.
    // Without it the page still opens and stays on the upload prompt.
    if (getIt().isRegistered<AppImageProvider>())
        connect(&getIt().get<AppImageProvider>(), &AppImageProvider::changed, this,
                &RealTimeOfferBannerPicker::refresh);
    // The signal reports later changes only, so this call sets the first state. It has to follow
    // the creation of the widgets that refresh() touches, and it lets a banner chosen earlier show
    // at once.
    refresh();
}

// Derives the whole page state from the current banner, so it can run at any time and any number
// of times.
void RealTimeOfferBannerPicker::refresh()
{
    const QString banner = currentBanner();
    const bool has = !banner.isEmpty();
    m_empty->setVisible(!has);
    m_preview->setVisible(has);
    m_filled->setVisible(has);
    m_next->setSelectedLook(has);
    // The prefix "http" also matches "https". Anything else is loaded as a local file and fitted
    // into 380 x 280 without distortion: a 600 x 400 picture becomes 380 x 253. A web address
    // can't be loaded by QPixmap, so that case shows a text in place of the picture.
    if (has && !banner.startsWith(QLatin1String("http"))) {
        m_preview->setPixmap(QPixmap(banner).scaled(380, 280, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else if (has) {
        // A web address: the shop's last banner.
        m_preview->setText(S::banner());
    }
}

// Collects the two dates, the two daily times and the active weekdays. The fields never keep a
// value of their own: a tap opens a picker, the result goes to the provider, and refresh() writes
// the labels from there. Next opens the count step only if validateDate() agrees.
RealTimeOfferAvailabilityScreen::RealTimeOfferAvailabilityScreen(RealTimeOfferProvider &offers, bool narrow,
                                                                 QWidget *parent)
    : QWidget(parent), m_offers(offers)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(14);
    column->addWidget(header(S::whenShouldThisOfferBeAvailable(), this));
    auto *content = new QWidget(this);
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(16, 0, 16, 0);
    inner->setSpacing(12);
    // Builds one tappable field and records its two labels in m_values and m_seconds. The position
    // in those lists is the order of the calls, and refresh() relies on it: 0 start date, 1 end
    // date, 2 start time, 3 end time. Moving a call below without changing refresh() would show
    // values in the wrong field.
    const auto field = [this, content](const QString &label, const QString &hint, bool date, std::function<void()> tap,
                                       const QString &name) {
        auto *holder = new QWidget(content);
        auto *holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(0, 0, 0, 0);
        holderColumn->addWidget(offerLabel(label, QStringLiteral("font-weight:500;"), holder));
        auto *box = new QPushButton(holder);
        box->setObjectName(name);
        box->setFixedHeight(52);
        box->setStyleSheet(QStringLiteral("QPushButton{background:white;border:1px solid #E0E0E0;border-radius:8px;"
                                          "text-align:left;padding:0 12px;}"));
        auto *boxRow = new QHBoxLayout(box);
        auto *texts = new QVBoxLayout;
        auto *value = offerLabel(hint, QStringLiteral("color:#9E9E9E;"), box);
        // Kept on the label so that refresh() can bring the hint back when the provider holds no
        // value, after the text has been overwritten.
        value->setProperty("hint", hint);
        texts->addWidget(value);
        // Second line for the weekday. Time fields get one too, which stays hidden, so that both
        // lists have four entries and share the same index.
        auto *second = offerLabel(QString(), QStringLiteral("color:#9E9E9E;font-size:11px;"), box);
        texts->addWidget(second);
        boxRow->addLayout(texts, 1);
        auto *icon = new QLabel(box);
        icon->setPixmap(svgPixmap(date ? QStringLiteral("assets/real_time_offer/calendar.svg")
                                       : QStringLiteral("assets/clockIcon.svg"),
                                  QSize(20, 20), QColor::fromRgba(kBrandTeal)));
        boxRow->addWidget(icon);
        connect(box, &QPushButton::clicked, this, std::move(tap));
        holderColumn->addWidget(box);
        m_values.append(value);
        m_seconds.append(second);
        return holder;
    };
    QWidget *startDate = field(
        S::startDateWithAsterisk(), S::selectStartingDate(), true, [this] { pickDate(true); },
        QStringLiteral("startDateField"));
    QWidget *endDate = field(
        S::endDateWithAsterisk(), S::selectEndingDate(), true, [this] { pickDate(false); },
        QStringLiteral("endDateField"));
    QWidget *startTime = field(
        S::dailyStartTimeWithAsterisk(), S::selectStartingTime(), false, [this] { pickTime(true); },
        QStringLiteral("startTimeField"));
    QWidget *endTime = field(
        S::dailyEndTimeWithAsterisk(), S::selectEndingTime(), false, [this] { pickTime(false); },
        QStringLiteral("endTimeField"));
    // The fields already exist at this point, so the two arrangements differ only in placement and
    // leave the index order alone. A narrow page stacks them under two subheadings; a wide one
    // puts start and end side by side with an arrow between them.
    if (narrow) {
        inner->addWidget(offerLabel(S::selectDate(), QStringLiteral("font-weight:600;"), content));
        inner->addWidget(startDate);
        inner->addWidget(endDate);
        inner->addWidget(offerLabel(S::selectDailyTiming(), QStringLiteral("font-weight:600;"), content));
        inner->addWidget(startTime);
        inner->addWidget(endTime);
    } else {
        for (const auto &pair : {std::pair{startDate, endDate}, std::pair{startTime, endTime}}) {
            auto *row = new QHBoxLayout;
            row->addWidget(pair.first, 1);
            row->addWidget(
                offerLabel(QStringLiteral("\u2192"), QStringLiteral("color:#0AA89E;font-size:20px;"), content));
            row->addWidget(pair.second, 1);
            inner->addLayout(row);
        }
    }
    column->addWidget(content);
    column->addWidget(header(S::daysActiveInactive(), this));
    auto *daysBox = new QFrame(this);
    daysBox->setObjectName(QStringLiteral("daysBox"));
    daysBox->setStyleSheet(QStringLiteral("#daysBox{border:1px solid #E0E0E0;border-radius:8px;background:white;}"));
    auto *wrap = new WrapLayout(20, 16, daysBox);
    // The weekday name serves as label, as part of the object name and as the key handed to the
    // provider. refresh() reads it back from the box text, so changing the displayed text alone
    // would break the lookup.
    for (const QString &day : dates::weekdayNames()) {
        auto *box = new QCheckBox(day, daysBox);
        box->setObjectName(QStringLiteral("day") + day);
        box->setStyleSheet(QStringLiteral("QCheckBox::indicator{width:20px;height:20px;}"
                                          "QCheckBox::indicator:checked{background:#0AA89E;border-radius:4px;}"));
        // Uses clicked and not toggled, because setChecked() in refresh() emits toggled but not
        // clicked. With toggled, a repaint would flip the day in the provider again.
        connect(box, &QCheckBox::clicked, this, [this, day] { m_offers.toggleDay(day); });
        wrap->addWidget(box);
        m_days.append(box);
    }
    auto *daysRow = new QHBoxLayout;
    daysRow->setContentsMargins(16, 0, 16, 0);
    daysRow->addWidget(daysBox);
    column->addLayout(daysRow);
    auto *next = new RealTimeOfferFilledButton(
        S::next(),
        [this] {
            if (validateDate())
                openLaunch(LaunchStep::Count, 1);
        },
        true, QString(), this);
    next->setObjectName(QStringLiteral("availabilityNext"));
    next->setMinimumWidth(narrow ? 0 : 450);
    auto *nextRow = new QHBoxLayout;
    nextRow->setContentsMargins(16, 0, 16, 0);
    nextRow->addStretch(1);
    nextRow->addWidget(next, narrow ? 1 : 0);
    column->addLayout(nextRow);
    column->addStretch(1);
    connect(&m_offers, &RealTimeOfferProvider::changed, this, &RealTimeOfferAvailabilityScreen::refresh);
    // Fills the page with what the provider already holds, for instance when an existing offer is
    // edited. It needs the four fields and the day boxes to be in their lists.
    refresh();
}

// Copies the provider's state into the labels and day boxes. It handles the four fields by index,
// in the order in which the constructor created them.
void RealTimeOfferAvailabilityScreen::refresh()
{
    // An empty entry stands for "not chosen yet". That is kept apart from the formatted text, so
    // the loop can decide on both the hint and the grey colour without inspecting strings.
    const std::optional<QString> values[] = {
        m_offers.startDate() ? std::optional<QString>(dates::formatDisplayDate(m_offers.startDate())) : std::nullopt,
        m_offers.endDate() ? std::optional<QString>(dates::formatDisplayDate(m_offers.endDate())) : std::nullopt,
        m_offers.startTime()
            ? std::optional<QString>(dates::formatDisplayTime(m_offers.startTime(), QStringLiteral("--:-- --"), true))
            : std::nullopt,
        m_offers.endTime()
            ? std::optional<QString>(dates::formatDisplayTime(m_offers.endTime(), QStringLiteral("--:-- --"), true))
            : std::nullopt};
    for (int i = 0; i < 4; ++i) {
        QLabel *label = m_values[i];
        label->setText(values[i].value_or(label->property("hint").toString()));
        // Replaces the label's earlier style sheet as a whole, so a field that loses its value
        // turns grey again.
        label->setStyleSheet(values[i] ? QStringLiteral("color:black;") : QStringLiteral("color:#9E9E9E;"));
    }
    // Slots 2 and 3 are the times and have no weekday. Their empty strings hide the second line,
    // so no blank row takes up space.
    const QString weekdays[] = {dates::formatDisplayWeekday(m_offers.startDate()),
                                dates::formatDisplayWeekday(m_offers.endDate()), QString(), QString()};
    for (int i = 0; i < 4; ++i) {
        m_seconds[i]->setText(weekdays[i]);
        m_seconds[i]->setVisible(!weekdays[i].isEmpty());
    }
    // The cast holds because the constructor appends nothing but check boxes to m_days.
    for (QWidget *widget : std::as_const(m_days)) {
        auto *box = static_cast<QCheckBox *>(widget);
        const bool on = m_offers.isDayActive(box->text());
        if (box->isChecked() != on)
            box->setChecked(on);
    }
}

// Opens the date picker for the start or the end date and stores the result in the provider. It
// doesn't touch the labels; refresh() does that on the changed signal.
void RealTimeOfferAvailabilityScreen::pickDate(bool start)
{
    const QDateTime now = appclock::now();
    const QDate today = now.date();
    // A start date can't lie before today. An end date can't lie before the chosen start date, or
    // before today while no start is chosen.
    const QDate first = start ? today : m_offers.startDate().value_or(today);
    // Five years ahead, with the day capped at 28 so that the date exists in every month and year.
    // From 29 February 2024 the plain sum would be 29 February 2029, which is no valid date; the
    // cap gives 28 February 2029.
    const QDate last(today.year() + 5, today.month(), std::min(today.day(), 28));
    QDate initial = (start ? m_offers.startDate() : m_offers.endDate()).value_or(first);
    // A stored date can fall outside the range, such as the start date of an offer that began last
    // week. The picker then opens on the first allowed day. The stored value changes only if the
    // user confirms a date.
    if (initial < first || initial > last)
        initial = first;
    // An empty result means nothing was picked, and the provider keeps its former date.
    const std::optional<QDate> picked = pickOfferDate(window(), initial, first, last);
    if (!picked)
        return;
    if (start)
        m_offers.setStartDate(*picked);
    else
        m_offers.setEndDate(*picked);
}

// Works like pickDate() but without limits: the order of the two times and the minimum length are
// checked on Next, since either time may be chosen first.
void RealTimeOfferAvailabilityScreen::pickTime(bool start)
{
    // An unset time starts the picker at the current hour and minute.
    const QTime now = appclock::now().time();
    const TimeOfDay initial =
        (start ? m_offers.startTime() : m_offers.endTime()).value_or(TimeOfDay{now.hour(), now.minute()});
    const std::optional<TimeOfDay> picked = pickOfferTime(window(), initial);
    if (!picked)
        return;
    if (start)
        m_offers.setStartTime(*picked);
    else
        m_offers.setEndTime(*picked);
}

// Shows the first problem as a toast and returns false, which keeps the user on this page. The
// rules sit in availabilityProblem(), which needs no widgets and returns a key, so the translation
// happens here.
bool RealTimeOfferAvailabilityScreen::validateDate()
{
    if (const std::optional<QString> problem = launchrules::availabilityProblem(m_offers)) {
        CustomToast::showFailedCustomToast(l10n::tr(*problem));
        return false;
    }
    return true;
}

// Lets the user enter the daily number of offers by keyboard or by the on-screen keypad. Both
// write to the provider, and the field follows the provider's changed signal, so the two ways of
// typing can be mixed.
OfferCountScreen::OfferCountScreen(RealTimeOfferProvider &offers, QWidget *parent) : QWidget(parent), m_offers(offers)
{
    QWidget *content = nullptr;
    QVBoxLayout *column = centred(this, 420, &content);
    static_cast<QVBoxLayout *>(layout())->addWidget(header(S::howManyCustomersCanClaim(), this));
    m_field = new QLineEdit(offers.offerCount(), content);
    m_field->setObjectName(QStringLiteral("offerCountField"));
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setPlaceholderText(S::enterNoOfDailyOffers());
    // Blocks anything but digits while typing. The empty text matches too, so the field can be
    // cleared; zero and overlong numbers are caught by acceptsCount() on Next.
    m_field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_field));
    m_field->setFixedHeight(52);
    m_field->setStyleSheet(QStringLiteral("font-size:20px;border:1px solid #E0E0E0;border-radius:8px;"));
    // textEdited fires for the user's edits but not for setText(), so the handler below can write
    // to the field without sending the value back.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) { m_offers.setOfferCount(text); });
    connect(&m_offers, &RealTimeOfferProvider::changed, this, [this] {
        // Writing only on a difference keeps the cursor in place while the user edits in the
        // middle of the number, because setText() would move it to the end. After a keypad press
        // the texts differ, and the cursor goes behind the last digit.
        if (m_field->text() != m_offers.offerCount()) {
            m_field->setText(m_offers.offerCount());
            m_field->setCursorPosition(int(m_field->text().size()));
        }
    });
    column->addWidget(m_field);
    auto *keypad = new QGridLayout;
    keypad->setSpacing(12);
    // The list is the keypad read row by row, three keys to a row. The empty entry at index 9
    // leaves the bottom left cell free, which puts "0" at index 10 in row 3, column 1, below the
    // 8.
    const QStringList keys = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                              QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"),
                              QStringLiteral("9"), QString(),           QStringLiteral("0"), QStringLiteral("\u232B")};
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i].isEmpty())
            continue;
        auto *key = new QPushButton(keys[i], content);
        // The name holds the index and not the digit: "key0" is the key 1, "key10" is the key 0
        // and "key11" deletes.
        key->setObjectName(QStringLiteral("key%1").arg(i));
        key->setFixedHeight(56);
        key->setStyleSheet(QStringLiteral("QPushButton{background:white;border:1px solid #E0E0E0;border-radius:8px;"
                                          "font-size:18px;}"));
        // Tied to the position of the delete sign in the list above; adding or moving a key means
        // changing this index too.
        const bool back = i == 11;
        const QString digit = keys[i];
        connect(key, &QPushButton::clicked, this, [this, back, digit] {
            if (back)
                m_offers.removeOfferCountDigit();
            else
                m_offers.appendOfferCountDigit(digit);
        });
        keypad->addWidget(key, i / 3, i % 3);
    }
    column->addWidget(keypadHost(keypad, content));
    auto *next = new RealTimeOfferFilledButton(
        S::next(),
        [this] {
            // Checks the provider's count and not the field's text, because that is the value the
            // later steps use.
            if (!launchrules::acceptsCount(m_offers.offerCount())) {
                CustomToast::showFailedCustomToast(S::pleaseEnterValidNumberOfDailyOffers());
                return;
            }
            openLaunch(LaunchStep::Settings, 1);
        },
        true, QString(), content);
    next->setObjectName(QStringLiteral("countNext"));
    column->addWidget(next);
    column->addStretch(1);
    static_cast<QVBoxLayout *>(layout())->addWidget(content, 1, Qt::AlignHCenter);
}

// Shows start and end of the offer in two cards. The settings page and the closing page both use
// it, and it follows the provider by itself, so neither has to update it.
DateTimeDetails::DateTimeDetails(RealTimeOfferProvider &offers, QWidget *parent) : QWidget(parent), m_offers(offers)
{
    setObjectName(QStringLiteral("dateTimeDetails"));
    // Lets a plain widget paint the background and border given by its style sheet, which a
    // QWidget subclass may otherwise leave out.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#dateTimeDetails{background:rgba(10,168,158,0.08);border:1px dashed #0AA89E;"
                                 "border-radius:8px;}"));
    auto *row = new QHBoxLayout(this);
    // Returns the card for the layout and hands the value label back through the reference, so
    // m_start and m_end are set by these calls. Both have to run before refresh(), which uses the
    // two pointers unchecked.
    const auto block = [this](const QString &label, QLabel *&value) {
        auto *card = new QFrame(this);
        card->setStyleSheet(QStringLiteral("background:white;border-radius:6px;"));
        auto *cardColumn = new QVBoxLayout(card);
        cardColumn->addWidget(offerLabel(label,
                                         QStringLiteral("background:#4CAF50;color:white;border-radius:4px;"
                                                        "padding:2px 6px;font-size:11px;"),
                                         card),
                              0, Qt::AlignLeft);
        value = offerLabel(QString(), QStringLiteral("font-weight:600;"), card);
        cardColumn->addWidget(value);
        return card;
    };
    row->addWidget(block(S::startDateAndTime(), m_start), 1);
    row->addWidget(offerLabel(S::to(), QStringLiteral("color:#0AA89E;font-weight:600;"), this));
    row->addWidget(block(S::endDateAndTime(), m_end), 1);
    connect(&m_offers, &RealTimeOfferProvider::changed, this, &DateTimeDetails::refresh);
    refresh();
}

// Date and time share one label, split by a line break: the date on top, the daily time below.
void DateTimeDetails::refresh()
{
    m_start->setText(dates::formatDisplayDate(m_offers.startDate()) + u'\n'
                     + dates::formatDisplayTime(m_offers.startTime(), QStringLiteral("--:-- --"), true));
    m_end->setText(dates::formatDisplayDate(m_offers.endDate()) + u'\n'
                   + dates::formatDisplayTime(m_offers.endTime(), QStringLiteral("--:-- --"), true));
}

// Last step before saving: a live preview of the offer tag, the dates, the order types and the
// terms. The preview and chips are repainted from the provider by refresh(), while launch() does
// the final check and the saving.
RealTimeOfferLaunchSettingScreen::RealTimeOfferLaunchSettingScreen(RealTimeOfferProvider &offers, QWidget *parent)
    : QWidget(parent), m_offers(offers)
{
    QWidget *content = nullptr;
    QVBoxLayout *column = centred(this, 450, &content);
    // Overrides the column margins set by centred(): this page has no header above the content, so
    // it needs a top margin of its own.
    column->setContentsMargins(16, 16, 16, 16);
    auto *tag = new QFrame(content);
    tag->setObjectName(QStringLiteral("previewTag"));
    tag->setStyleSheet(QStringLiteral("#previewTag{background:#F44336;border-radius:8px;}QLabel{color:white;}"));
    auto *tagColumn = new QVBoxLayout(tag);
    auto *first = new QHBoxLayout;
    m_previewFirst = offerLabel(QString(), QStringLiteral("font-weight:bold;"), tag);
    first->addWidget(m_previewFirst);
    // Starts with empty dates and times; refresh() supplies the real ones at the end of the
    // constructor and after each change.
    m_countdown = new RealTimeOfferCountdownText(DateArg(), TimeArg(), DateArg(), TimeArg(), tag);
    first->addWidget(m_countdown);
    first->addStretch(1);
    tagColumn->addLayout(first);
    m_previewSecond = offerLabel(QString(), QString(), tag);
    tagColumn->addWidget(m_previewSecond);
    column->addWidget(tag);
    column->addWidget(new DateTimeDetails(offers, content));

    auto *types = new QFrame(content);
    types->setObjectName(QStringLiteral("orderTypesCard"));
    types->setStyleSheet(
        QStringLiteral("#orderTypesCard{background:white;border:1px solid #E0E0E0;border-radius:8px;}"));
    auto *typesColumn = new QVBoxLayout(types);
    typesColumn->addWidget(offerLabel(S::orderTypeSettings(), QStringLiteral("font-weight:600;"), types));
    typesColumn->addWidget(offerLabel(S::selectApplicableOrderTypes(), QStringLiteral("color:#757575;"), types));
    auto *chips = new QHBoxLayout;
    // Pairs the displayed label with the literal the provider knows. Selection goes by the literal
    // alone, so the label can be worded or translated freely.
    const std::pair<QString, QString> kinds[] = {{S::dineIn(), RealTimeOfferProvider::kDineIn},
                                                 {S::takeAway(), RealTimeOfferProvider::kTakeAway}};
    for (const auto &[label, literal] : kinds) {
        auto *chip = new QCheckBox(label, types);
        chip->setObjectName(literal == RealTimeOfferProvider::kDineIn ? QStringLiteral("chipDineIn")
                                                                      : QStringLiteral("chipTakeAway"));
        // Lets refresh() find the provider's literal from the chip without looking at its text.
        chip->setProperty("literal", literal);
        chip->setStyleSheet(QStringLiteral("QCheckBox{border:1px solid #3BB9B1;border-radius:8px;padding:8px;"
                                           "background:rgba(59,185,177,0.08);}"));
        // Gives the lambda an ordinary variable to capture, as structured bindings can't be
        // captured before C++20.
        const QString type = literal;
        // As with the weekday boxes, clicked keeps the setChecked() call in refresh() from
        // toggling the type back.
        connect(chip, &QCheckBox::clicked, this, [this, type] { m_offers.toggleOrderType(type); });
        chips->addWidget(chip, 1);
        m_chips.append(chip);
    }
    typesColumn->addLayout(chips);
    column->addWidget(types);

    auto *terms = new QFrame(content);
    terms->setObjectName(QStringLiteral("termsCard"));
    terms->setStyleSheet(QStringLiteral("#termsCard{background:white;border:1px solid #E0E0E0;border-radius:8px;}"));
    auto *termsColumn = new QVBoxLayout(terms);
    termsColumn->addWidget(offerLabel(S::addYourTermsAndConditions(), QStringLiteral("font-weight:600;"), terms));
    termsColumn->addWidget(offerLabel(S::writeShortTerms(), QStringLiteral("color:#757575;"), terms));
    m_terms = new QPlainTextEdit(offers.termsAndConditions(), terms);
    m_terms->setObjectName(QStringLiteral("termsField"));
    m_terms->setPlaceholderText(S::enterOfferTermsAndConditions());
    m_terms->setFixedHeight(72);
    // This link goes one way: the text is sent to the provider, but refresh() doesn't write it
    // back, so typing never resets the cursor. The initial text is set before the connection and
    // triggers no write. Terms changed elsewhere while the page is open wouldn't appear here.
    connect(m_terms, &QPlainTextEdit::textChanged, this,
            [this] { m_offers.setTermsAndConditions(m_terms->toPlainText()); });
    termsColumn->addWidget(m_terms);
    column->addWidget(terms);

    m_launch = new RealTimeOfferFilledButton(
        S::launchOffer(), [this] { launch(); }, true, QString(), content);
    m_launch->setObjectName(QStringLiteral("launchButton"));
    column->addWidget(m_launch);
    column->addStretch(1);
    static_cast<QVBoxLayout *>(layout())->addWidget(content, 1, Qt::AlignHCenter);
    connect(&m_offers, &RealTimeOfferProvider::changed, this, &RealTimeOfferLaunchSettingScreen::refresh);
    // Has to come last, since it uses the preview labels, the countdown, the chips and the launch
    // button without null checks.
    refresh();
}

// Repaints the preview, the chips and the launch button's text from the provider. It runs on every
// changed signal, so it must not write to the provider itself.
void RealTimeOfferLaunchSettingScreen::refresh()
{
    // Without a chosen discount the tag shows 0%, and an empty count further down is likewise
    // shown as 0, so the preview never has a gap.
    m_previewFirst->setText(QString::number(m_offers.discountPercentage().value_or(0)) + QStringLiteral("% ")
                            + l10n::tr("real_time_offer_off") + QStringLiteral("   "));
    m_countdown->setValues(m_offers.startDate(), m_offers.startTime(), m_offers.endDate(), m_offers.endTime());
    m_previewSecond->setText((m_offers.offerCount().isEmpty() ? QStringLiteral("0") : m_offers.offerCount()) + u' '
                             + S::available());
    for (QWidget *widget : std::as_const(m_chips)) {
        auto *chip = static_cast<QCheckBox *>(widget);
        const bool on = m_offers.isOrderTypeSelected(chip->property("literal").toString());
        if (chip->isChecked() != on)
            chip->setChecked(on);
    }
    // Saving is tested first, so the button shows the saving text during an update as well; only
    // when idle does it tell an update from a launch.
    m_launch->setText(m_offers.isSaving()       ? S::saving()
                      : m_offers.editingOffer() ? S::updateOffer()
                                                : S::launchOffer());
}

// Checks the order types, then saves a new offer or updates the one being edited, and opens the
// result page on success. The save runs as a coroutine, so the window stays responsive meanwhile.
void RealTimeOfferLaunchSettingScreen::launch()
{
    // Ignores further clicks while a save is under way, which would otherwise start a second one.
    if (m_offers.isSaving())
        return;
    if (m_offers.selectedOrderTypes().isEmpty()) {
        CustomToast::showFailedCustomToast(S::pleaseSelectAtLeastOneOrderType());
        return;
    }
    const QString banner = currentBanner();
    // The lambda captures nothing on purpose. Captures live in the lambda object, which may be
    // gone when the coroutine resumes, whereas parameters are copied into the coroutine's own
    // frame. The provider is passed as a pointer and must still exist when the save ends.
    auto run = [](RealTimeOfferProvider *offers, QString banner, QPointer<QWidget> self) -> QCoro::Task<> {
        const bool editing = offers->editingOffer().has_value();
        auto saving = editing ? offers->updateOffer(banner) : offers->saveOffer(banner);
        const bool done = co_await std::move(saving);
        // The QPointer turns null if the page was destroyed during the save, and then no result
        // page opens over whatever the user went to. After a failed save the page stays as it is,
        // so the user can try again.
        if (done && self)
            openLaunch(LaunchStep::Result, 2);
    };
    // The callback is empty because the follow-up work is done inside the coroutine.
    QCoro::connect(run(&m_offers, banner, QPointer<QWidget>(this)), this, [] {});
}

// Closing page: confirms the launch, repeats the dates and offers to share the offer, view it or
// go home. The provider is needed only for the date panel.
OfferSuccessFullyLaunchScreen::OfferSuccessFullyLaunchScreen(RealTimeOfferProvider &offers, bool narrow,
                                                             QWidget *parent)
    : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 24, 16, 24);
    outer->setSpacing(14);
    auto *picture = new QLabel(this);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(
        svgPixmap(QStringLiteral("assets/real_time_offer/offer.svg"), QSize(120, 120), QColor::fromRgba(kBrandTeal)));
    outer->addWidget(picture);
    auto *title = offerLabel(S::yourOfferIsLive(), QStringLiteral("font-weight:bold;font-size:22px;"), this);
    title->setAlignment(Qt::AlignCenter);
    outer->addWidget(title);
    auto *subtitle = offerLabel(S::offerLiveSubtitle(), QStringLiteral("color:#555A64;"), this);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    subtitle->setMaximumWidth(450);
    // Comes to 320, so the wrapped subtitle stays between 320 and 450 wide. Without a lower bound
    // a centred label that wraps could shrink into a narrow column.
    subtitle->setMinimumWidth(std::min(450, 320));
    outer->addWidget(subtitle, 0, Qt::AlignHCenter);
    auto *details = new DateTimeDetails(offers, this);
    details->setMaximumWidth(400);
    outer->addWidget(details, 0, Qt::AlignHCenter);
    auto *buttons = new QWidget(this);
    buttons->setMaximumWidth(630);
    auto *buttonColumn = new QVBoxLayout(buttons);
    // Narrow pages stack the two share buttons, others set them side by side. The cast gives the
    // conditional a common type, as the two layout pointers don't convert to each other.
    QBoxLayout *share = narrow ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    // window() is called on the click and not now, because the page may not yet sit in its final
    // window while it is being built.
    auto *social = new RealTimeOfferFilledButton(
        S::shareOfferInSocialMedia(), [this] { openShareDialog(window(), std::nullopt); }, true,
        QStringLiteral("assets/real_time_offer/share.svg"), buttons);
    social->setObjectName(QStringLiteral("shareSocial"));
    share->addWidget(social, 1);
    auto *customers = new RealTimeOfferOutlinedButton(
        QString(), S::shareToYourCustomerOffer(),
        [this, narrow] { openShareCustomers(window(), std::nullopt, narrow); }, Qt::white, Qt::black, std::nullopt,
        buttons);
    customers->setObjectName(QStringLiteral("shareCustomers"));
    share->addWidget(customers, 1);
    buttonColumn->addLayout(share);
    auto *leave = new QHBoxLayout;
    leave->addWidget(new RealTimeOfferOutlinedButton(
                         QStringLiteral("assets/real_time_offer/view_offer.svg"), S::viewOffer(),
                         [] { navigatorKey().pushAndRemoveAll(makeOfferHome()); }, Qt::white, Qt::black, std::nullopt,
                         buttons),
                     1);
    leave->addWidget(new RealTimeOfferOutlinedButton(
                         QStringLiteral("assets/real_time_offer/home.svg"), S::goToHome(),
                         [] { chrome::openAlone<nav::Id::LandingPage>(); }, Qt::white, Qt::black, std::nullopt,
                         buttons),
                     1);
    buttonColumn->addLayout(leave);
    outer->addWidget(buttons, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

}   // namespace realtimeoffer
