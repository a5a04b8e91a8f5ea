/*
 * Fetches the back end's list of help videos and answers which link belongs to a screen.
 * fetchVideos() fills two hashes keyed by section code; a lookup goes from a screen key through
 * screenKeyTable() to a section code, and from there to the desktop or phone link. changed() is
 * emitted when a load starts and when it ends, and listeners tell the two apart by isLoading().
 * Thumbnail addresses are a separate path with their own cache, keyed by the link.
 */
#include "admin_module/video_player/video_provider.h"

#include "core/network/api_client.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QPointer>

namespace video {

namespace {

using json = nlohmann::ordered_json;

// Blanks at the ends are cut here, so a value of spaces only counts as empty in the checks of
// fetchVideos().
QString trimmedText(const json &row, const char *key)
{
    return textform::text(row, key).trimmed();
}

}   // namespace

VideoProvider::VideoProvider(ApiClient &client, VideoHost host, std::function<void(const QString &)> showVideo,
                             QObject *parent)
    : QObject(parent), m_client(client), m_host(std::move(host)), m_showVideo(std::move(showVideo))
{
}

// The static array holds only the names; l10n::tr() runs on each call, so the keys come out as the
// current translations. A nullptr marks a row whose key is not translated. Section codes are
// matched with their case, so an odd one such as "SPLIT_Bill" must equal the "section" text of the
// answer letter for letter.
QList<std::pair<QString, QString>> VideoProvider::screenKeyTable()
{
    // clang-format off
    static const std::pair<const char *, const char *> translated[] = {
        {"order_detail_place_order", "PLACE_ORDER"},
        {"printer_setting_printer_settings", "CONFIGURE_PRINTER"},
        {"login", "LOGIN"},
        {"manage_staff", "MANAGE_STAFF"},
        {"managemenu_manage_menu", "MANAGE_MENU"},
        {"tax_settings", "TAX"},
        {"operationalReports", "REPORTS"},
        {"expense", "EXPENSE"},
        {"settings", "SETTINGS"},
        {"customization_settings_settings_and_customization", "CUSTOMIZATION"},
        {"end_day_reports_end_of_day_settlement", "END_DAY"},
        {"online_order_online_order", "ONLINE_ORDER"},
        {"order_detail_local_server", "LOCAL_SERVER"},
        {"need_help", "SUPPORT"},
        {"order_detail_font_and_theme_setting", "FONT_SETTING"},
        {nullptr, "LANGUAGES"},
        {"real_time_offer_real_time_offer", "REAL_TIME_OFFER"},
        {"manage_table_title", "MANAGE_TABLE"},
        {"manage_table_merge_table", "MERGE_TABLE"},
        {"restaurant_profile_restaurant_profile", "RESTAURANT_PROFILE"},
        {"discount_coupon", "COUPON_CODE"},
        {"menu_screen_settle_print_bill", "SPLIT_PAYMENT_METHOD"},
        {nullptr, "HOW_TO_SETTLE_ORDER"},
        {"setting_user_permissions", "USER_PERMISSION"},
        {"setting_payment_methods", "PAYMENT_METHOD"},
        {"customization_settings_online_order_notification", "ORDER_ONLINE_NOTIFICATION_SETTING"},
        {"setting_kds_terminal_settings", "KDS_TERMINAL_SETTINGS"},
        {"setting_change_password", "CHANGE_PASSWORD"},
        {"website_builder_title", "WEBSITE_BUILDER"},
        {"printer_setting_customize_your_printer", "CUSTOMIZE_YOUR_PRINTER"},
        {"order_detail_sync_data", "SYNC_DATA"},
        {"menu_screen_split_bill", "SPLIT_Bill"},
        {"setting_address_customization", "Address Custom"},
    };
    // clang-format on
    QList<std::pair<QString, QString>> table;
    for (const auto &[key, section] : translated) {
        const QString code = QString::fromLatin1(section);
        // The two fixed keys are compared as they stand.
        QString screenKey;
        // Of the rows with nullptr, LANGUAGES gets "Languages" and whatever else gets
        // "OrderingPage", so a further untranslated row needs its own case here.
        if (key)
            screenKey = l10n::tr(key);
        else
            screenKey =
                code == QLatin1String("LANGUAGES") ? QStringLiteral("Languages") : QStringLiteral("OrderingPage");
        table.append({screenKey, code});
    }
    return table;
}

QCoro::Task<> VideoProvider::fetchVideos()
{
    // The provider can be destroyed while the answer is awaited; after that no member may be
    // touched, hence the check right after co_await.
    const QPointer<VideoProvider> self(this);
    m_isLoading = true;
    emit changed();
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QStringLiteral("/api/WidgetMaster/GetTablorixVideoHelp"));
    request.successRule = SuccessRule::AnyJson;
    request.timeout = m_timeout;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!self)
        co_return;
    const json *data = nullptr;
    if (result.ok())
        data = &textform::at(result.value().body, "data");
    if (!data || !data->is_array()) {
        const QString reason = !result.ok() ? apiFailureKind(result.error()) : QStringLiteral("\"data\" is not a list");
        qDebug().noquote() << "Error fetching videos: " + reason;
        // What was loaded before stays for the help buttons.
        CustomToast::showToast(l10n::tr("video_error_fetching_videos") + reason);
    } else {
        // Cleared only once a proper list is in hand. There is no wait between here and the last
        // insert, so nobody on this thread sees a half-filled catalogue.
        m_videoLinks.clear();
        m_mobileVideoLinks.clear();
        for (const json &row : *data) {
            if (!row.is_object())
                continue;
            const QString section = trimmedText(row, "section");
            const QString link = trimmedText(row, "video_link");
            if (section.isEmpty() || link.isEmpty())
                continue;
            // A section that comes twice keeps its last row. The phone link may be empty; it is
            // stored anyway, and getVideoIdBySection() then reports none for phones.
            m_videoLinks.insert(section, link);
            m_mobileVideoLinks.insert(section, trimmedText(row, "mobile_video_link"));
        }
    }
    // Both branches end here, and the flag must drop before the signal, because listeners read
    // isLoading() inside their slots.
    m_isLoading = false;
    emit changed();
}

std::optional<QString> VideoProvider::getVideoIdBySection(const QString &screenKey, bool isMobile) const
{
    if (screenKey.isEmpty() || m_videoLinks.isEmpty())
        return std::nullopt;
    // The first row with the key decides, even when its link is missing: two titles with the same
    // translation would both lead to the earlier section.
    for (const auto &[key, section] : screenKeyTable()) {
        if (key != screenKey)
            continue;
        const QString link = (isMobile ? m_mobileVideoLinks : m_videoLinks).value(section);
        if (link.isEmpty())
            return std::nullopt;
        return link;
    }
    return std::nullopt;
}

void VideoProvider::videoHelp(const QString &screenKey, bool isMobile)
{
    const std::optional<QString> link = getVideoIdBySection(screenKey, isMobile);
    if (!link) {
        CustomToast::showToast(l10n::tr("video_is_coming_soon"));
        return;
    }
    showVideo(*link);
}

void VideoProvider::showVideo(const QString &link) const
{
    if (m_showVideo)
        m_showVideo(link);
}

QCoro::Task<std::optional<QString>> VideoProvider::getThumbnailUrl(QString link)
{
    // The link is taken by value, since the coroutine can outlive the caller's string. It is
    // trimmed first, so the same address with stray blanks shares one cache entry.
    link = link.trimmed();
    if (link.isEmpty())
        co_return std::nullopt;
    if (const auto it = m_thumbnailCache.constFind(link); it != m_thumbnailCache.cend())
        co_return *it;
    const QPointer<VideoProvider> self(this);
    // A full page address on the host is asked as it is; anything else by
    // the id it holds.
    const QString domain = m_host.domain();
    QString page = link;
    if (domain.isEmpty() || !link.contains(domain)) {
        const QString id = videoIdOf(link);
        if (id.isEmpty())
            co_return std::nullopt;
        page = m_host.pageOf(id).toString();
    }
    ApiRequest request = ApiRequest::get(ApiEndpoint::Main, QString());
    request.service = QStringLiteral("video_host");
    request.path = m_host.oEmbed().path();
    // Encoded so that the page's own ? and & do not split the url parameter: "a?b=c" goes out as
    // "a%3Fb%3Dc".
    request.query.addQueryItem(QStringLiteral("url"), QString::fromLatin1(QUrl::toPercentEncoding(page)));
    request.successRule = SuccessRule::AnyJson;
    request.timeout = m_timeout;
    auto sending = m_client.send(std::move(request));
    const ApiResult result = co_await std::move(sending);
    if (!self || !result.ok())
        co_return std::nullopt;
    const QString thumbnail = textform::text(result.value().body, "thumbnail_url").trimmed();
    if (thumbnail.isEmpty())
        co_return std::nullopt;
    m_thumbnailCache.insert(link, thumbnail);
    co_return thumbnail;
}

}   // namespace video
