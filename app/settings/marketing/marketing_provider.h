#pragma once

#include "settings/marketing/marketing_material.h"
#include "settings/marketing/marketing_repository.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class ApiClient;

namespace settings {

// The service's marketing posters and their downloads into the downloads
// folder: one poster as a JPEG file, or every poster in one ZIP archive.
// One instance for the process: a download keeps running, and tells its
// outcome, when the page is left.
class MarketingProvider : public QObject {
    Q_OBJECT

public:
    // Where downloads go; none, with the reason, when it cannot be had.
    using Folder = std::function<std::optional<QString>(QString *error)>;

    // `folder` defaults to the platform's downloads folder.
    explicit MarketingProvider(ApiClient &client, Folder folder = {}, QObject *parent = nullptr);

    const QList<MarketingMaterial> &marketingMaterials() const { return m_materials; }
    bool isMarketingLoading() const { return m_isMarketingLoading; }
    bool isDownloadingAll() const { return m_isDownloadingAll; }
    bool isDownloadingImage() const { return m_isDownloadingImage; }
    bool isDownloading() const { return m_isDownloadingAll || m_isDownloadingImage; }

    QString imageBaseUrl() const { return m_repository.imageBaseUrl(); }
    // Empty for a poster without an image.
    QUrl imageUrlFor(const MarketingMaterial &material) const;
    // The image names of the posters that have one, in list order.
    QStringList downloadableImages() const;

    // How long the archive download runs before the slow-network notice.
    void setSlowNoticeDelay(std::chrono::milliseconds delay) { m_slowNoticeDelay = delay; }

    // A failed load leaves the list empty.
    QCoro::Task<> fetchMarketingMaterials();

    // The path of the saved poster, or none (told by a failure toast).
    QCoro::Task<std::optional<QString>> downloadImage(QString imageName, QString title);
    // Every image into one archive; the path of the saved archive, or none.
    // Each outcome is told by a toast.
    QCoro::Task<std::optional<QString>> downloadAllImagesAsZip(QStringList imageNames);

signals:
    void changed();

private:
    QCoro::Task<std::optional<QString>> saveImage(QString imageName, QString title);
    QCoro::Task<std::optional<QString>> saveArchive(QStringList imageNames);

    MarketingRepository m_repository;
    Folder m_folder;
    QList<MarketingMaterial> m_materials;
    bool m_isMarketingLoading = false;
    bool m_isDownloadingAll = false;
    bool m_isDownloadingImage = false;
    int m_archiveRun = 0;
    std::chrono::milliseconds m_slowNoticeDelay{20000};
};

}   // namespace settings
