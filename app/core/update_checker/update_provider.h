#pragma once

#include "core/update_checker/installer_verifier.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class UpdateRepository;

// The state of the desktop update: what the last check found and where the
// installer download stands. One shared instance; the update dialogs follow
// it through changed().
class UpdateProvider : public QObject {
    Q_OBJECT

public:
    explicit UpdateProvider(UpdateRepository &repository, QObject *parent = nullptr);
    ~UpdateProvider() override;

    // The newest version from the last successful check; empty before.
    const QString &latestVersion() const { return m_latestVersion; }
    // Set when a check finds a newer version; cleared only by a failed check.
    bool isUpdateAvailable() const { return m_isUpdateAvailable; }
    bool isDownloading() const { return m_isDownloading; }
    // The installer saved by the last download, until a dialog takes it.
    const std::optional<QString> &downloadedFile() const { return m_downloadedFile; }
    // What the signature check said of downloadedFile().
    InstallerVerdict downloadedFileVerdict() const { return m_downloadedFileVerdict; }

    // Asks for the newest version and, when it is newer than the installed
    // one, offers it on `context` (the calling screen) if that is still
    // shown: the mandatory-update dialog, or the optional one unless the user
    // postponed it, through the UpdateOfferPresenter of the service registry.
    // Never throws.
    QCoro::Task<> checkForWindowsUpdate(QObject *context);
    // Saves the installer; a second call while one runs does nothing. Never throws.
    QCoro::Task<> downloadUpdate();
    // Forgets downloadedFile().
    void clearDownloadState();

    // The signature check of downloaded installers (by default the platform's).
    void setInstallerVerifier(std::unique_ptr<InstallerVerifier> verifier);
    // Where installers are saved; empty (the default): the user's documents folder.
    void setDownloadFolder(const QString &folder) { m_downloadFolder = folder; }

signals:
    void changed();

private:
    void offer(const QString &installed, bool mandatory, QObject *context);

    UpdateRepository &m_repository;
    std::unique_ptr<InstallerVerifier> m_verifier;
    QString m_downloadFolder;
    QString m_latestVersion;
    bool m_isUpdateAvailable = false;
    bool m_isDownloading = false;
    std::optional<QString> m_downloadedFile;
    InstallerVerdict m_downloadedFileVerdict = InstallerVerdict::CannotVerify;
    // The update dialog on screen, so that a second check does not stack another.
    QPointer<QObject> m_offerDialog;
};
