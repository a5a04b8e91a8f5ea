/*
 * Fetches one PDF for a set of tables and stores it on disk behind a modal progress dialog. The
 * coroutine downloadQRCodes drives the run: request() builds the GET, the client sends it, and
 * saveQRCodes() writes the raw body. The file name passes through fileNameAt, safeBaseName and
 * uniqueFileName in that order. A dismissed dialog ends the run without a callback; a failed
 * request or write leads to a toast and onError, and a written file to onSuccess. The options can
 * replace the folder, the clock and the timeout.
 */
#include "ManageTable/service_management/view/editor/qr_download_service.h"

#include "core/network/api_client.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <memory>

namespace managetable {

namespace {

// The progress dialog; Escape or closing it dismisses the download.
QDialog *openProgressDialog(QWidget *context)
{
    auto *dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("qrProgressDialog"));
    // The dialog deletes itself once closed, so a holder needs a guarded pointer to it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new ProgressSpinner(50, theme::color(theme::kBrandTeal), dialog), 0, Qt::AlignHCenter);
    auto *text = new QLabel(l10n::tr("manage_table_downloading_qr_codes"), dialog);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    // Shown with show() rather than exec(): input to the window is blocked, but the calling
    // coroutine goes on to send the request.
    dialog->setModal(true);
    dialog->show();
    return dialog;
}

void failed(const std::function<void()> &onError)
{
    CustomToast::showFailedCustomToast(l10n::tr("manage_table_failed_to_download_qr_codes_please_try_again_later"));
    if (onError)
        onError();
}

}   // namespace

QRDownloadService::QRDownloadService(ApiClient &client) : QRDownloadService(client, Options{}) {}

QRDownloadService::QRDownloadService(ApiClient &client, Options options)
    : m_client(client), m_options(std::move(options))
{
}

ApiRequest QRDownloadService::request(const QList<shop::TableChild> &tables) const
{
    QStringList ids;
    // The ids travel as one comma-separated value: tables 7 and 9 give "7,9".
    for (const shop::TableChild &table : tables)
        ids.append(table.id);
    ApiRequest request = ApiRequest::get(ApiEndpoint::KitchenDisplay, QStringLiteral("/qrsection"));
    request.query.addQueryItem(QStringLiteral("child_id"), queryLiteral(ids.join(QLatin1Char(','))));
    // The fallback covers only an absent value; a stored empty name is sent as it is.
    request.query.addQueryItem(QStringLiteral("shop_name"),
                               queryLiteral(AppPref::getShopName().value_or(QStringLiteral("diredidoziradivaz"))));
    request.query.addQueryItem(QStringLiteral("logo_image"),
                               queryLiteral(AppPref::getRestaurantLogo().value_or(QStringLiteral("noimage.jpg"))));
    request.query.addQueryItem(QStringLiteral("subdomain"), queryLiteral(AppPref::getShopSubDomain()));
    request.successRule = SuccessRule::AnyBody;
    request.timeout = m_options.timeout;
    return request;
}

// The callbacks and tables are taken by value so that they live in the coroutine frame across the
// await. The context pointer is used only before the first suspension.
QCoro::Task<> QRDownloadService::downloadQRCodes(QWidget *context, std::function<void()> onError,
                                                 std::function<void()> onSuccess, QList<shop::TableChild> tables)
{
    QPointer<QDialog> dialog = openProgressDialog(context);
    // Shared between the dialog's handler and this coroutine, so the flag can still be read after
    // the dialog has been deleted.
    auto dismissed = std::make_shared<bool>(false);
    // Escape and the window's close button emit rejected, while the accept() in close below does
    // not, so the coroutine's own closing never counts as a dismissal.
    QObject::connect(dialog.data(), &QDialog::rejected, dialog.data(), [dismissed] { *dismissed = true; });
    const auto close = [&dialog] {
        if (dialog)
            dialog->accept();
    };

    auto sending = m_client.send(request(tables));
    const ApiResult result = co_await std::move(sending);
    // Dismissing does not abort the request; the coroutine still waits for it and then drops the
    // result, writing no file.
    if (*dismissed) {
        qDebug() << "qr codes: the download was dismissed";
        co_return;
    }
    close();
    if (!result) {
        qWarning().noquote() << "qr codes: download failed:" << result.error().message;
        failed(onError);
        co_return;
    }
    QString error;
    const QString path = saveQRCodes(result.value().raw, &error);
    if (path.isEmpty()) {
        qWarning().noquote() << "qr codes: not saved:" << error;
        failed(onError);
        co_return;
    }
    if (onSuccess)
        onSuccess();
}

QString QRDownloadService::folder() const
{
    // An override that returns an empty path is not replaced by the default; saveQRCodes then
    // reports an error.
    if (m_options.folder)
        return m_options.folder();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString QRDownloadService::saveQRCodes(const QByteArray &bytes, QString *error) const
{
    const QString where = folder();
    if (where.isEmpty() || !QDir().mkpath(where)) {
        *error = QStringLiteral("no documents folder");
        return {};
    }
    const qint64 now = m_options.nowMs ? m_options.nowMs() : QDateTime::currentMSecsSinceEpoch();
    // Cleaned first and made unique last, so the name tested against the folder is exactly the one
    // opened.
    const QString name = uniqueFileName(where, safeBaseName(fileNameAt(now)));
    const QString path = QDir(where).filePath(name);
    QFile file(path);
    // NewOnly: a file that appeared since the name was chosen is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = file.errorString();
        return {};
    }
    // Writes are buffered, so a full disk may show only at flush(). On failure the error text is
    // read before close() and remove(), which can reset it, and the partial file is deleted.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        file.close();
        file.remove();
        return {};
    }
    file.close();
    CustomToast::showCustomToast(l10n::tr("manage_table_all_qr_codes_downloaded_successfully") + QStringLiteral("!\n")
                                 + l10n::tr("manage_table_saved_to") + QStringLiteral(": ")
                                 + QDir::toNativeSeparators(path));
    return path;
}

QString QRDownloadService::fileNameAt(qint64 ms)
{
    return QStringLiteral("All_QR_Codes_") + QString::number(ms) + QStringLiteral(".pdf");
}

QString QRDownloadService::uniqueFileName(const QString &folder, const QString &name)
{
    // With "a.pdf" taken, n = 1 gives "a(1).pdf"; if that is taken too, n = 2 gives "a(1)(2).pdf",
    // because each round extends the previous candidate. A name without a dot gets the number at
    // its end.
    const QDir dir(folder);
    QString candidate = name;
    for (int n = 1; dir.exists(candidate); ++n) {
        const qsizetype first = candidate.indexOf(QLatin1Char('.'));
        const qsizetype last = candidate.lastIndexOf(QLatin1Char('.'));
        if (first < 0)
            candidate += QStringLiteral("(%1)").arg(n);
        else
            candidate = candidate.left(first) + QStringLiteral("(%1).").arg(n) + candidate.mid(last + 1);
    }
    return candidate;
}

QString QRDownloadService::safeBaseName(const QString &name)
{
    QString base = name;
    // Backslashes become slashes so that one split handles both separators. "dir\..a:b.pdf" yields
    // "..a:b.pdf", then "..ab.pdf" without the colon, ".ab.pdf" after the dots are merged, and
    // finally "ab.pdf".
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = base.section(QLatin1Char('/'), -1);
    QString kept;
    for (const QChar c : std::as_const(base)) {
        if (c.category() == QChar::Other_Control || QStringLiteral(":*?\"<>|").contains(c))
            continue;
        kept.append(c);
    }
    // Repeated because one pass can leave a new pair: "..." becomes ".." and only then ".".
    while (kept.contains(QStringLiteral("..")))
        kept.replace(QStringLiteral(".."), QStringLiteral("."));
    while (!kept.isEmpty() && (kept.front() == QLatin1Char('.') || kept.front().isSpace()))
        kept.remove(0, 1);
    kept = kept.trimmed();
    return kept.isEmpty() ? QStringLiteral("file") : kept;
}

}   // namespace managetable
