#pragma once

#include "local_database_source/models/shop/table_models.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>

class ApiClient;
struct ApiRequest;
class QWidget;

namespace managetable {

// Downloads the ready PDF with the QR codes of some tables from the
// kitchen-display server and keeps it in the documents folder, behind a
// progress dialog that the user may dismiss (the download is then dropped).
class QRDownloadService {
public:
    struct Options {
        // Where the PDF goes; the documents folder when empty.
        std::function<QString()> folder;
        // Milliseconds since 1970 for the file name.
        std::function<qint64()> nowMs;
        std::chrono::milliseconds timeout{60000};
    };

    explicit QRDownloadService(ApiClient &client);
    QRDownloadService(ApiClient &client, Options options);

    // Completes when the download has been handled; never fails. Exactly
    // one of the callbacks runs unless the user dismissed the dialog.
    QCoro::Task<> downloadQRCodes(QWidget *context, std::function<void()> onError, std::function<void()> onSuccess,
                                  QList<shop::TableChild> tables);

    // GET "/qrsection" with the tables' ids and the shop's name, logo and sub-domain.
    ApiRequest request(const QList<shop::TableChild> &tables) const;
    // The path the PDF was written to; empty with `error` set when it was not.
    QString saveQRCodes(const QByteArray &bytes, QString *error) const;

    // "All_QR_Codes_<ms>.pdf"
    static QString fileNameAt(qint64 ms);
    // The name, or "(1)", "(1)(2)", ... inserted before the extension until
    // no file in `folder` has it.
    static QString uniqueFileName(const QString &folder, const QString &name);
    // A bare file name: no folders, no "..", no leading dots or blanks;
    // "file" when nothing is left.
    static QString safeBaseName(const QString &name);

private:
    QString folder() const;

    ApiClient &m_client;
    Options m_options;
};

}   // namespace managetable
