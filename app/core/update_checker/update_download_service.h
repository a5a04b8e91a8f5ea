#pragma once

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>

#include <optional>

class ApiClient;

// Downloads the desktop installer from the admin endpoint into a folder (the
// user's documents folder unless told otherwise). The bytes go to a hidden
// temporary file beside the target, which takes the first free installer
// name only once the whole body has arrived; on any failure nothing is left
// behind. The file is never opened or started here. One per download.
class UpdateDownloadService {
public:
    struct Result {
        std::optional<QString> file;   // the saved installer's full path
        QString error;                 // why not, when no file

        bool ok() const { return file.has_value(); }
    };

    static constexpr const char *kBaseName = "tablorix-pos";
    static constexpr const char *kExtension = "exe";

    // `folder` empty: the user's documents folder.
    explicit UpdateDownloadService(ApiClient &client, QString folder = {});

    static QString documentsFolder();
    // "<folder>/tablorix-pos.exe", else "<folder>/tablorix-pos(<n>).exe" with
    // the lowest n from 1 whose file does not exist.
    static QString freeInstallerPath(const QString &folder);

    // GET "/windows-pos/tablorix-pos.exe" of the admin endpoint, redirects not
    // followed, without a time-out.
    QCoro::Task<Result> downloadUpdate();

    // The file saved by downloadUpdate(); none before, or after a failure.
    const std::optional<QString> &file() const { return m_file; }

private:
    ApiClient &m_client;
    QString m_folder;
    QNetworkAccessManager m_manager;
    std::optional<QString> m_file;
};
