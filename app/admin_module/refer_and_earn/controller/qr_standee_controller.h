#pragma once

#include "admin_module/refer_and_earn/models/campaign_model.h"
#include "admin_module/refer_and_earn/models/qr_standee_model.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

namespace referearn {

class CampaignRepository;

// The standee design of one campaign while the designer is open: prepared
// from the campaign and its stored design, changed field by field, stored
// on the back end and written as a JPEG picture. Every change emits changed().
class QrStandeeController : public QObject {
    Q_OBJECT

public:
    explicit QrStandeeController(CampaignRepository &repository, QObject *parent = nullptr);

    const QrStandeeModel &model() const { return m_model; }
    std::optional<int> loadingCampaignId() const { return m_loadingCampaignId; }
    bool isSaving() const { return m_isSaving; }
    bool isDownloading() const { return m_isDownloading; }

    // Where the designer shows the standee; the download writes only while it is on screen.
    void setPreview(QWidget *preview) { m_preview = preview; }
    QWidget *preview() const { return m_preview; }
    // The folder the download writes to; by default the user's downloads
    // (the documents folder where there is none).
    void setDownloadFolder(std::function<QString()> folder) { m_downloadFolder = std::move(folder); }

    // The design of `campaign`: its stored one, or the default one, with the logo.
    QCoro::Task<> init(CampaignModel campaign);
    void setRestaurantName(const QString &text);
    void setSubTitle(const QString &text);
    void setOfferText(const QString &text);
    void setButtonText(const QString &text);
    void setFooterText(const QString &text);
    void setBackgroundColor(QRgb colour);
    void setLogoSizePercent(double value);

    // Creates the stored design or updates it; after a create the design
    // takes the new id, so that the next save updates the same record.
    QCoro::Task<> saveQrDetails();
    // The standee as "<restaurant>_qr_standee.jpg" in the download folder,
    // numbered when the name is taken. The path written, or empty.
    QCoro::Task<QString> downloadStandee();

    // The file name's stem of a restaurant name: blanks as "_", the
    // characters a file name cannot hold removed; "restaurant" when empty.
    static QString safeFileName(const QString &name);

signals:
    void changed();

private:
    void update(QrStandeeModel model);
    void setText(QString QrStandeeModel::*field, const QString &text);
    QCoro::Task<std::optional<QByteArray>> fetchLogoBytes(QString logo);

    CampaignRepository &m_repository;
    QrStandeeModel m_model;
    std::optional<int> m_loadingCampaignId;
    bool m_isSaving = false;
    bool m_isDownloading = false;
    QPointer<QWidget> m_preview;
    std::function<QString()> m_downloadFolder;
    QNetworkAccessManager m_network;
};

}   // namespace referearn
