#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace downloadqr {

class DownloadQrPageProvider;

// Writes the QR codes and standees of the restaurant's ordering links as PDF
// files in the platform's downloads folder and opens them. Every operation
// reports its outcome by toast and gives the saved path, empty when nothing
// was written.
class DownlodeQrHelper {
public:
    struct Options {
        // Milliseconds since 1970 for the bulk file names; the clock when unset.
        std::function<qint64()> nowMs;
    };

    // `storefront`: "https://<sub-domain>.<storefront domain>".
    explicit DownlodeQrHelper(QString storefront, Options options = {});

    QString downloadTableQrPdf(int childId, const QString &childNumber) const;
    QString downloadSelectedQrPdf(const DownloadQrPageProvider &provider) const;
    QString downloadTakeAwayQrPdf() const;
    QString downloadCustomUrlQrFromUrl(const QString &url) const;
    QString downloadGoogleReviewQrFromUrl(const QString &url) const;
    QString downloadCustomQrFromDataPdf(const QString &link, const QString &fileName, const QString &caption) const;
    QString downloadStandeePdf(int childId, const QString &childNumber) const;
    QString downloadSelectedStandeePdf(const DownloadQrPageProvider &provider) const;
    QString downloadTakeAwayStandeePdf() const;
    // The review standee as shown in `preview`, captured at pixel ratio 3.
    QString downloadGoogleReviewStandeeFromView(QWidget *preview) const;
    QString downloadGoogleReviewStandeePdf(const QByteArray &png) const;

    // PNG bytes of `view` rendered at `pixelRatio`; none when it is not shown.
    static std::optional<QByteArray> capturePng(QWidget *view, double pixelRatio = 3.0);
    static bool isValidUrl(const QString &text);
    static QString normalizeUrl(const QString &text);
    // The table number with everything but A-Z, a-z, 0-9, "_" and "-" made "_".
    static QString cleanTableNumber(const QString &childNumber);
    // "<base>.pdf", or "<base>(1).pdf", "<base>(2).pdf", ... when taken.
    static QString freeFileName(const QString &folder, const QString &base);
    // The platform's downloads folder, made when missing; empty when it cannot be.
    static QString downloadsFolder();

private:
    struct Sheet {
        QString caption;
        QString link;
    };
    QString writeQrSheets(const QList<Sheet> &sheets, double qrSize, const QString &fileName, bool singlePage) const;
    QString writeStandees(const QList<QByteArray> &pngs, double width, double height, const QString &fileName,
                          const char *errorLine) const;
    QString saved(const QByteArray &pdf, const QString &fileName, const char *errorLine) const;
    qint64 now() const;

    QString m_storefront;
    Options m_options;
};

// The modal progress dialog over `context` while `task` runs; completes when
// the dialog is gone, whatever the task did.
QCoro::Task<> showDownloadingQrDialog(QWidget *context, std::function<void()> task);

}   // namespace downloadqr
