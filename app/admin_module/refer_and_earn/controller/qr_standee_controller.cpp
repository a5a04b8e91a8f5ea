/*
 * Prepares, edits, stores and exports the printable refer-and-earn design of one campaign. Loading
 * builds a default design from the campaign and the shop's preferences, lets a stored design
 * replace it, then adds the logo and publishes the result in one step. Field edits copy the model,
 * change the copy and put it back through a single update that notifies listeners. Saving works on
 * a snapshot, so edits can go on while the request runs, and exporting renders the current model
 * to a JPEG. Loading and saving suspend on the network, so they check that the controller still
 * exists before they touch it again.
 */
#include "admin_module/refer_and_earn/controller/qr_standee_controller.h"

#include "admin_module/refer_and_earn/repository/campaign_repository.h"
#include "admin_module/refer_and_earn/view/widget/qr_standee/qr_standee_painter.h"
#include "core/network/api_client.h"
#include "core/network/reply_wait.h"
#include "core/prefs/app_pref.h"
#include "core/utils/failure_text.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/operation/run_operation.h"
#include "shared/toast/custom_toast.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

namespace referearn {

namespace {

// Loading awaits the logo before it publishes the design, so this is also the longest a silent
// picture host can hold the designer up.
constexpr std::chrono::seconds kLogoTimeout(10);
// 8 * 1024 * 1024 = 8388608 bytes. The ll suffix makes the product 64-bit, which matches the size
// types it is compared with.
constexpr qint64 kMaxLogoBytes = 8ll * 1024 * 1024;

// A time-out reads like any other failure here; a lost connection has its own words.
Operation standeeOperation(QObject *owner, const char *name)
{
    // The name ends up in the log prefix: "init" gives "QrStandeeController.init error: ".
    Operation operation = loggedOperation(
        owner, QStringLiteral("QrStandeeController.") + QLatin1String(name) + QStringLiteral(" error: "),
        l10n::tr("something_went_wrong_please_try_again"));
    operation.texts->timedOut = l10n::tr("something_went_wrong_please_try_again");
    return operation;
}

// Reads an id that the preferences keep as text. " 42 " gives 42; blank text, "12a" and numbers
// beyond int give 0.
int storedNumber(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? number : 0;
}

// Can still be empty when the platform reports neither folder, so the download checks the result
// before it uses it.
QString defaultDownloadFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

// The refer-and-earn page of the shop's web store.
QString referLink(const QString &subDomain, bool welcomeReward)
{
    QString base = serverSettings().baseUrl(ApiEndpoint::Web).toString();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // One path segment, whatever the stored sub-domain holds.
    QString link = base + QString::fromLatin1(QUrl::toPercentEncoding(subDomain)) + QStringLiteral("/refer-earn");
    if (welcomeReward)
        link += QStringLiteral("?welcomeReward=true");
    return link;
}

}   // namespace

// The folder is stored as a function, not as a path, so it is looked up at each download and
// setDownloadFolder can swap it.
QrStandeeController::QrStandeeController(CampaignRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_downloadFolder(defaultDownloadFolder)
{
}

// The shared way in for the setters: the whole model is replaced before the signal, so a listener
// never reads a half-changed design.
void QrStandeeController::update(QrStandeeModel model)
{
    m_model = std::move(model);
    emit changed();
}

// The campaign is taken by value because the coroutine still reads it after its suspensions, when
// a caller's reference could be gone.
QCoro::Task<> QrStandeeController::init(CampaignModel campaign)
{
    m_loadingCampaignId = campaign.campaignId;
    emit changed();
    // The controller can be destroyed while a request is awaited. The pointer then turns null, and
    // each resume tests it before a member is used.
    const QPointer<QrStandeeController> self(this);
    QString name = AppPref::getShopName().value_or(QString());
    if (name.isEmpty())
        name = campaign.campaignName;
    const QString shopText = AppPref::getShopId().value_or(QStringLiteral("0"));
    const int user = storedNumber(AppPref::getUserId().value_or(QStringLiteral("0")));
    const QString link = referLink(AppPref::getShopSubDomain(), campaign.welcomeRewardEnabled);

    // The default design, kept as it is when the back end has none or the fetch fails. Its link,
    // name and reward text also fill the gaps of a stored design below.
    QrStandeeModel design;
    design.campaignId = campaign.campaignId;
    design.shopId = storedNumber(shopText);
    design.restaurantName = name;
    design.offerText = campaign.rewardDescription;
    design.qrData = link;
    design.createdBy = user;
    design.modifiedBy = user;

    Operation operation = standeeOperation(this, "init");
    const int campaignId = campaign.campaignId;
    auto fetching = runOperationFor<std::optional<QrStandeeModel>>(
        std::move(operation), [this, campaignId, shopText]() -> QCoro::Task<std::optional<QrStandeeModel>> {
            auto asking = m_repository.fetchQrDetails(campaignId, shopText);
            std::optional<QrStandeeModel> read = co_await std::move(asking);
            co_return read;
        });
    const OperationResult<std::optional<QrStandeeModel>> fetched = co_await std::move(fetching);
    if (!self)
        co_return;
    // Three conditions in order: the operation succeeded, it returned a design, and that design
    // has a real id. The order matters, since each test dereferences what the one before it proved
    // present.
    if (fetched.value && *fetched.value && (*fetched.value)->qrId > 0) {
        QrStandeeModel stored = **fetched.value;
        if (stored.restaurantName.isEmpty())
            stored.restaurantName = name;
        if (stored.subTitle.isEmpty())
            stored.subTitle = l10n::tr("refer_and_earn_title");
        if (stored.offerText.isEmpty())
            stored.offerText = campaign.rewardDescription;
        if (stored.buttonText.isEmpty())
            stored.buttonText = l10n::tr("refer_and_earn_scan_to_refer_a_friend_hint");
        if (stored.footerText.isEmpty())
            stored.footerText = l10n::tr("refer_and_earn_powered_by_tablorix_hint");
        if (stored.qrData.isEmpty())
            stored.qrData = link;
        // The stored size is text. When it does not parse as a decimal, the percentage already in
        // the model stays.
        if (const std::optional<double> size = textform::decimalOfText(stored.logoSize))
            stored.logoSizePercent = *size;
        // Replaces the default wholesale, so the stored record's id and its created-by and
        // modified-by values win over those set above.
        design = stored;
    }

    // The design's own logo comes first, the shop's logo second. With neither, the download is
    // skipped and the design is published without a picture.
    const QString logo = design.logo.isEmpty() ? AppPref::getRestaurantLogo().value_or(QString()) : design.logo;
    if (!logo.isEmpty()) {
        auto downloading = fetchLogoBytes(logo);
        const std::optional<QByteArray> bytes = co_await std::move(downloading);
        if (!self)
            co_return;
        // A failed download does not fail the load: the design is still published, and the shop's
        // logo name is not written into it without its bytes.
        if (bytes) {
            design.logo = logo;
            design.logoBytes = *bytes;
            // A size of 10 or less is raised to 40 once there is a picture to show: 10 becomes 40,
            // 11 stays 11.
            if (design.logoSizePercent <= 10)
                design.logoSizePercent = 40;
        }
    }
    // The model is set and the loading id cleared before the one signal, so listeners see the
    // finished design and the end of loading together.
    m_model = design;
    m_loadingCampaignId.reset();
    emit changed();
}

// Gives the picture's bytes, or none for any failure. Failures reach the log at most, never the
// user, because the standee works without a logo.
QCoro::Task<std::optional<QByteArray>> QrStandeeController::fetchLogoBytes(QString logo)
{
    // Only web addresses go on to the network manager; an empty address or another scheme, such as
    // file, ends here.
    const QUrl url = adminPictureUrl(QStringLiteral("LogoImages"), logo);
    if (url.isEmpty() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        co_return std::nullopt;
    // The reply belongs to m_network and dies with the controller. A null pointer after the wait
    // therefore also covers a destroyed controller, and that path touches no member.
    QPointer<QNetworkReply> reply = m_network.get(QNetworkRequest(url));
    auto waiting = replyFinished(reply.data(), kLogoTimeout);
    const bool finished = co_await std::move(waiting);
    if (!reply)
        co_return std::nullopt;
    // Scheduled before the branches so that every return below releases the reply. It stays usable
    // until the event loop runs again, so no co_await may be added after this line.
    reply->deleteLater();
    if (!finished) {
        reply->abort();
        qDebug().noquote() << QStringLiteral("QrStandeeController._fetchLogoBytes error: timed out");
        co_return std::nullopt;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An error that comes with status 200 is not refused here; the body checks below decide.
    if (reply->error() != QNetworkReply::NoError && status != 200) {
        qDebug().noquote() << QStringLiteral("QrStandeeController._fetchLogoBytes error: ") + reply->errorString();
        co_return std::nullopt;
    }
    // One byte more than the limit is requested: a result of 8388609 bytes proves the picture too
    // large without reading the rest.
    const QByteArray body = reply->read(kMaxLogoBytes + 1);
    if (status != 200 || body.isEmpty() || body.size() > kMaxLogoBytes)
        co_return std::nullopt;
    co_return body;
}

// The pointer to member picks the text field, so the five text setters share one
// copy-change-publish path.
void QrStandeeController::setText(QString QrStandeeModel::*field, const QString &text)
{
    QrStandeeModel copy = m_model;
    copy.*field = text;
    update(std::move(copy));
}

void QrStandeeController::setRestaurantName(const QString &text)
{
    setText(&QrStandeeModel::restaurantName, text);
}

void QrStandeeController::setSubTitle(const QString &text)
{
    setText(&QrStandeeModel::subTitle, text);
}

void QrStandeeController::setOfferText(const QString &text)
{
    setText(&QrStandeeModel::offerText, text);
}

void QrStandeeController::setButtonText(const QString &text)
{
    setText(&QrStandeeModel::buttonText, text);
}

void QrStandeeController::setFooterText(const QString &text)
{
    setText(&QrStandeeModel::footerText, text);
}

void QrStandeeController::setBackgroundColor(QRgb colour)
{
    update(m_model.withBackground(colour));
}

void QrStandeeController::setLogoSizePercent(double value)
{
    QrStandeeModel copy = m_model;
    // Keeps the size within 10 to 100: 5 becomes 10 and 150 becomes 100.
    copy.logoSizePercent = std::clamp(value, 10.0, 100.0);
    update(std::move(copy));
}

QCoro::Task<> QrStandeeController::saveQrDetails()
{
    m_isSaving = true;
    emit changed();
    const QPointer<QrStandeeController> self(this);
    // The request is built from this copy, so edits made during the save change neither what is
    // sent nor the choice between create and update.
    const QrStandeeModel design = m_model;
    const bool creating = design.qrId < 1;
    Operation operation = standeeOperation(this, "saveQrDetails");
    // The stored id once the back end holds the design; none when it refused.
    auto running = runOperationFor<std::optional<int>>(
        std::move(operation), [this, design, creating]() -> QCoro::Task<std::optional<int>> {
            // An update keeps its known id; a refusal becomes nullopt, the same sign a refused
            // create gives.
            if (!creating) {
                auto updating = m_repository.updateQrDetails(design.toUpdateJson());
                const bool updated = co_await std::move(updating);
                co_return updated ? std::optional<int>(design.qrId) : std::nullopt;
            }
            auto saving = m_repository.saveQrDetails(design.toSaveJson());
            std::optional<int> made = co_await std::move(saving);
            // A value below 1 means the design was accepted but its id is unknown, which differs
            // from nullopt, a refusal.
            if (made && *made < 1) {
                // The reply did not name the new design: the stored one is asked for.
                auto asking = m_repository.fetchQrDetails(design.campaignId, QString::number(design.shopId));
                const std::optional<QrStandeeModel> stored = co_await std::move(asking);
                // 0 still counts as saved: the success message appears, but the model takes no id
                // from it.
                made = stored ? stored->qrId : 0;
            }
            co_return made;
        });
    const OperationResult<std::optional<int>> result = co_await std::move(running);
    if (!self)
        co_return;
    if (result.succeeded()) {
        const std::optional<int> id = *result.value;
        // An id present means success, even 0. The model takes it only if it is above 0 and the
        // same campaign is still loaded, so a late reply cannot mark another campaign's design
        // with this id.
        if (id) {
            CustomToast::showCustomToast(l10n::tr(creating ? "refer_and_earn_qr_details_saved_successfully"
                                                           : "refer_and_earn_qr_details_updated_successfully"));
            // Edits made while the save ran stay; the design now updates its record.
            if (*id > 0 && m_model.campaignId == design.campaignId)
                m_model.qrId = *id;
        } else {
            CustomToast::showFailedCustomToast(l10n::tr("refer_and_earn_failed_to_save_qr_details"));
        }
    }
    m_isSaving = false;
    emit changed();
}

QString QrStandeeController::safeFileName(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression forbidden(QStringLiteral("[<>:\"/\\\\|?*]"));
    QString safe = name.trimmed();
    safe.replace(blanks, QStringLiteral("_"));
    safe.remove(forbidden);
    return safe.isEmpty() ? QStringLiteral("restaurant") : safe;
}

// The body never suspends, so the controller needs no lifetime check here. Every failure ends in a
// message and an empty path.
QCoro::Task<QString> QrStandeeController::downloadStandee()
{
    m_isDownloading = true;
    emit changed();
    QString written;
    try {
        if (!m_preview || !m_preview->isVisible()) {
            CustomToast::showFailedCustomToast(l10n::tr("refer_and_earn_preview_not_ready_yet"));
        } else if (const QImage image = renderQrStandee(m_model, 3); image.isNull()) {
            CustomToast::showFailedCustomToast(l10n::tr("refer_and_earn_could_not_generate_qr_code_image"));
        } else {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            // JPEG has no alpha channel, hence the conversion to RGB32. Encoding goes to memory
            // first, so a failed encode leaves no file behind.
            if (!buffer.open(QIODevice::WriteOnly)
                || !image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 95) || jpeg.isEmpty()) {
                CustomToast::showFailedCustomToast(l10n::tr("refer_and_earn_could_not_process_image"));
            } else {
                const QString folder = m_downloadFolder ? m_downloadFolder() : defaultDownloadFolder();
                if (folder.isEmpty() || !QDir().mkpath(folder))
                    throw std::runtime_error("no folder to write to");
                const QString stem = safeFileName(m_model.restaurantName) + QStringLiteral("_qr_standee");
                const QDir dir(folder);
                QString path = dir.filePath(stem + QStringLiteral(".jpg"));
                // Counts up until a name is free: with "x_qr_standee.jpg" and "x_qr_standee_1.jpg"
                // present, the result is "x_qr_standee_2.jpg".
                for (int counter = 1; QFile::exists(path); ++counter)
                    path = dir.filePath(stem + QLatin1Char('_') + QString::number(counter) + QStringLiteral(".jpg"));
                // QFile buffers its writes, so a short write and a failed flush both count as
                // errors; a full disk may show only at the flush.
                QFile file(path);
                // NewOnly: a file that appeared meanwhile is never written over.
                if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(jpeg) != jpeg.size()
                    || !file.flush())
                    throw std::runtime_error(("cannot write " + path).toStdString());
                file.close();
                // Set only after the flush succeeded, so a non-empty result means the whole
                // picture was handed to the system.
                written = path;
                CustomToast::showCustomToast(l10n::tr("refer_and_earn_qr_code_downloaded"));
            }
        }
    } catch (...) {
        qDebug().noquote() << QStringLiteral("QrStandeeController.downloadStandee error: ")
                                  + failureText(std::current_exception());
        CustomToast::showFailedCustomToast(l10n::tr("refer_and_earn_download_failed"));
    }
    m_isDownloading = false;
    emit changed();
    co_return written;
}

}   // namespace referearn
