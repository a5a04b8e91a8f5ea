/*
 * Runs the update check and the installer download as coroutines and keeps their results for the
 * dialogs, which are told through changed(). A check stores the version from the repository and
 * hands it to offer(), which decides whether the registered presenter opens a dialog. A download
 * stores the saved file with its signature verdict. Both can outlive the provider while suspended,
 * so they test a QPointer to it before touching members again.
 */
#include "core/update_checker/update_provider.h"

#include "core/di/service_registry.h"
#include "core/prefs/app_pref.h"
#include "core/update_checker/update_download_service.h"
#include "core/update_checker/update_offer_presenter.h"
#include "core/update_checker/update_repository.h"
#include "core/update_checker/version_compare.h"

#include <QDebug>

#include <exception>

namespace {

void logCheckFailure(const QString &error)
{
    qDebug().noquote() << QStringLiteral("UpdateProvider.checkForWindowsUpdate error: ") + error;
}

void logDownloadFailure(const QString &error)
{
    qDebug().noquote() << QStringLiteral("UpdateProvider.downloadUpdate error: ") + error;
}

// The installer is saved: nothing is postponed any more.
void forgetPostponedUpdate()
{
    if (AppPref::isOpen())
        AppPref::removeUpdate();
}

}   // namespace

UpdateProvider::UpdateProvider(UpdateRepository &repository, QObject *parent)
    : QObject(parent), m_repository(repository), m_verifier(InstallerVerifier::platformVerifier())
{
}

UpdateProvider::~UpdateProvider() = default;

void UpdateProvider::setInstallerVerifier(std::unique_ptr<InstallerVerifier> verifier)
{
    // Passing null restores the platform's check, so m_verifier is never empty when a download
    // uses it.
    m_verifier = verifier ? std::move(verifier) : InstallerVerifier::platformVerifier();
}

void UpdateProvider::offer(const QString &installed, bool mandatory, QObject *context)
{
    if (!updates::isNewerVersion(installed, m_latestVersion))
        return;
    // Set before the tests below, so the update counts as available even when no dialog opens.
    m_isUpdateAvailable = true;
    // Either stored preference holds back an optional update; a mandatory one ignores both.
    if (!mandatory && (AppPref::getIsWindowsUpdateDialog() || AppPref::getSoftwareUpdate() == QStringLiteral("true")))
        return;
    UpdateOfferPresenter *presenter = getIt().find<UpdateOfferPresenter>();
    if (!presenter) {
        qWarning() << "update check: no update dialogs are registered; the new version is not offered";
        return;
    }
    if (!presenter->isShown(context))
        return;
    // The pointer clears itself when the dialog is deleted; isOpen() covers a dialog that is
    // closed but still exists.
    if (m_offerDialog && presenter->isOpen(m_offerDialog.data()))
        return;
    m_offerDialog = presenter->offer(context, m_latestVersion, mandatory, *this);
}

QCoro::Task<> UpdateProvider::checkForWindowsUpdate(QObject *context)
{
    const QPointer<QObject> caller(context);
    const QPointer<UpdateProvider> self(this);
    auto fetching = m_repository.fetchLatestVersion();
    const std::optional<UpdateModel> answer = co_await std::move(fetching);
    if (!self)
        co_return;
    // Without an answer the earlier version and flag stay as they were, but changed() is still
    // emitted.
    if (answer) {
        try {
            m_latestVersion = answer->wDesktopVersion;
            // caller.data() is null if the calling screen was deleted during the request.
            offer(AppPref::getWindowsVersion().value_or(QString()), answer->isMandatory(), caller.data());
        } catch (const std::exception &error) {
            logCheckFailure(QString::fromUtf8(error.what()));
            m_isUpdateAvailable = false;
        }
    }
    emit changed();
}

QCoro::Task<> UpdateProvider::downloadUpdate()
{
    if (m_isDownloading)
        co_return;
    // Set before the first suspension, so a second call made during the transfer returns at the
    // guard above.
    m_isDownloading = true;
    m_downloadedFile.reset();
    m_downloadedFileVerdict = InstallerVerdict::CannotVerify;
    emit changed();

    const QPointer<UpdateProvider> self(this);
    UpdateDownloadService service(m_repository.client(), m_downloadFolder);
    auto downloading = service.downloadUpdate();
    const UpdateDownloadService::Result result = co_await std::move(downloading);
    if (!self)
        co_return;
    if (result.ok()) {
        m_downloadedFile = result.file;
        // File and verdict are both stored before changed() fires, so listeners see them together.
        m_downloadedFileVerdict = m_verifier->verify(*result.file);
        forgetPostponedUpdate();
    } else {
        logDownloadFailure(result.error);
    }
    m_isDownloading = false;
    emit changed();
}

void UpdateProvider::clearDownloadState()
{
    // Only the record is dropped: the file stays on disk, and a running download goes on.
    m_downloadedFile.reset();
    m_downloadedFileVerdict = InstallerVerdict::CannotVerify;
    emit changed();
}
