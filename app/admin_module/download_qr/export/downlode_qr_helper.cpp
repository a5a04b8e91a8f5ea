/*
 * Turns table, take-away and custom links into PDF files in the downloads folder, either as A4
 * sheets with a caption and a QR code or as full-page standee pictures. The download methods build
 * links, captions and file names and pass them to writeQrSheets or writeStandees, which compose
 * the PDF in memory. Both end in saved(), which writes the file, tells the user and opens it. The
 * path comes back, or an empty string after a failure toast. Separately, a coroutine shows a
 * progress dialog around a task given by its caller.
 */
#include "admin_module/download_qr/export/downlode_qr_helper.h"

#include "admin_module/download_qr/export/standee_painter.h"
#include "admin_module/download_qr/state/download_qr_page_provider.h"
#include "localization/app_localizations.h"
#include "print_module/service/print_page.h"
#include "core/utils/app_clock.h"
#include "shared/dialogs/saved_file.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QBuffer>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QFrame>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace downloadqr {

namespace {

// A4 in points of 1/72 inch: 210 mm / 25.4 * 72 = 595.28 and 297 mm / 25.4 * 72 = 841.89.
constexpr double kA4Width = 595.28;
constexpr double kA4Height = 841.89;
constexpr double kMargin = 40;

// A PDF writer whose units are points.
void setUpWriter(QPdfWriter &writer, const QSizeF &pagePoints, double margin)
{
    // At 72 dots per inch one painter unit is one point, so the drawing code can use page sizes
    // directly. The painter's origin then lies at the inner corner of the margins, not at the
    // paper's edge.
    writer.setResolution(72);
    // ExactMatch keeps the given size; the default fuzzy match could swap it for a standard paper
    // size that is nearly the same.
    writer.setPageSize(QPageSize(pagePoints, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Point);
}

void openSaved(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // The file is already saved at this point, so a failed opening still reports it as saved and
    // adds that no viewer was found. The name is captured by value because the callback may
    // outlive this function.
    savedfile::openSavedFile(path, [name](const std::optional<savedfile::OpenFailure> &failure) {
        if (failure)
            CustomToast::showCustomToast(l10n::tr("downlode_qr_pdf_saved") + QStringLiteral(": ") + name
                                         + QLatin1Char('\n') + l10n::tr("downlode_qr_no_pdf_viewer_app_found"));
    });
}

}   // namespace

DownlodeQrHelper::DownlodeQrHelper(QString storefront, Options options)
    : m_storefront(std::move(storefront)), m_options(std::move(options))
{
}

qint64 DownlodeQrHelper::now() const
{
    // A clock supplied in the options wins over the app clock, which makes the time-stamped file
    // names predictable for whoever sets it.
    return m_options.nowMs ? m_options.nowMs() : appclock::msecsSinceEpoch();
}

QString DownlodeQrHelper::downloadsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral("Downloads"));
    // mkpath() also succeeds when the folder already exists. An empty result means there is no
    // usable folder, and saved() turns that into a failure.
    if (!QDir().mkpath(folder))
        return {};
    return QDir::cleanPath(folder);
}

// Makes a table number fit for a file name by turning each other character into an underscore.
// "A/5" and "A 5" both become "A_5", so the callers add the child id to keep such tables apart.
QString DownlodeQrHelper::cleanTableNumber(const QString &childNumber)
{
    QString clean = childNumber;
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
    clean.replace(other, QStringLiteral("_"));
    return clean;
}

QString DownlodeQrHelper::freeFileName(const QString &folder, const QString &base)
{
    const QDir dir(folder);
    QString name = base + QStringLiteral(".pdf");
    // Counts up until a name is free: with qr_takeaway.pdf and qr_takeaway(1).pdf present, the
    // result is qr_takeaway(2).pdf.
    for (int n = 1; dir.exists(name); ++n)
        name = base + QStringLiteral("(%1).pdf").arg(n);
    return name;
}

bool DownlodeQrHelper::isValidUrl(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(https?:\\/\\/)(?:www\\.)?[^\\s]+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && pattern.match(trimmed).hasMatch();
}

QString DownlodeQrHelper::normalizeUrl(const QString &text)
{
    // isValidUrl judges a trimmed copy, so the caller's text may still carry outer spaces; they
    // must go before the link is encoded.
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return trimmed;
    return QStringLiteral("https://") + trimmed;
}

// Writes the finished bytes and reports the outcome. errorLine is only the prefix of the log
// entry; the user sees the translated toast instead.
QString DownlodeQrHelper::saved(const QByteArray &pdf, const QString &fileName, const char *errorLine) const
{
    const QString folder = downloadsFolder();
    QString reason;
    QString path;
    if (folder.isEmpty()) {
        reason = QStringLiteral("the downloads folder cannot be made");
    } else {
        path = QDir(folder).filePath(fileName);
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and puts it in place on commit(). The checks run in
        // order, so a short write never reaches commit() and a file already under that name stays
        // as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
            reason = file.errorString();
    }
    if (!reason.isEmpty()) {
        qDebug().noquote() << QString::fromLatin1(errorLine) + reason;
        // A failed save is told, never taken for a saved file.
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_failed_to_save_pdf"));
        return {};
    }
    const QString shown = QDir::toNativeSeparators(path);
    CustomToast::showCustomToast(l10n::tr("downlode_qr_saved_pdf_to") + QStringLiteral(": ") + shown);
    openSaved(path);
    return path;
}

// Works in two passes: all codes are made first, then the pages are drawn. With singlePage a
// failed code ends the job before any PDF exists; otherwise only that sheet is dropped.
QString DownlodeQrHelper::writeQrSheets(const QList<Sheet> &sheets, double qrSize, const QString &fileName,
                                        bool singlePage) const
{
    QList<std::pair<QString, QImage>> pages;
    for (const Sheet &sheet : sheets) {
        const std::optional<QImage> code = qrImage(sheet.link);
        if (code) {
            pages.append({sheet.caption, *code});
        } else if (singlePage) {
            CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_failed_to_generate_qr_image"));
            return {};
        }
        // A ticked table whose code cannot be made is left out.
    }
    QByteArray pdf;
    {
        // The inner block ends the painter, the writer and the buffer before saved() reads pdf, so
        // the bytes are complete by then.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        setUpWriter(writer, QSizeF(kA4Width, kA4Height), kMargin);
        QPainter painter;
        // The usable width is 595.28 - 80 = 515.28 points, so a code of 180 starts at (515.28 -
        // 180) / 2 = 167.64 from the left margin.
        const double width = kA4Width - 2 * kMargin;
        // A document with no page at all would not open: an empty page stands in.
        if (painter.begin(&writer)) {
            printpage::keepDocumentDirection(painter);
            for (qsizetype i = 0; i < pages.size(); ++i) {
                // The writer already has its first page once the painter begins, so a new page is
                // needed only from the second sheet on.
                if (i > 0)
                    writer.newPage();
                QFont caption = painter.font();
                caption.setBold(true);
                caption.setPointSizeF(18);
                painter.setFont(caption);
                // The caption is measured first so that the code can start 16 points below its
                // real height, whatever font is used.
                const QRectF captionBox =
                    painter.boundingRect(QRectF(0, 0, width, 100), Qt::AlignHCenter | Qt::AlignTop, pages[i].first);
                painter.drawText(captionBox, Qt::AlignHCenter | Qt::AlignTop, pages[i].first);
                drawQrImage(painter, QRectF((width - qrSize) / 2, captionBox.bottom() + 16, qrSize, qrSize),
                            pages[i].second);
            }
            painter.end();
        }
    }
    return saved(pdf, fileName, "Error saving QR PDF: ");
}

// Puts each PNG on a page of its own, stretched to the full width and height; pictures that cannot
// be decoded are skipped.
QString DownlodeQrHelper::writeStandees(const QList<QByteArray> &pngs, double width, double height,
                                        const QString &fileName, const char *errorLine) const
{
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        setUpWriter(writer, QSizeF(width, height), 0);
        QPainter painter;
        bool first = true;
        for (const QByteArray &png : pngs) {
            const QImage image = QImage::fromData(png, "PNG");
            if (image.isNull())
                continue;
            // The painter begins only at the first readable picture, and later ones ask for a new
            // page. An unreadable picture therefore leaves no blank page, even at the front.
            if (first) {
                if (!painter.begin(&writer))
                    break;
            } else {
                writer.newPage();
            }
            first = false;
            painter.drawImage(QRectF(0, 0, width, height), image);
        }
        // If begin() failed the painter is not active, and calling end() on it would only raise a
        // Qt warning.
        if (painter.isActive())
            painter.end();
    }
    return saved(pdf, fileName, errorLine);
}

QString DownlodeQrHelper::downloadTableQrPdf(int childId, const QString &childNumber) const
{
    // Table "A 5" with id 17 gives qr_table_A_5_17. The caption below keeps the number as it was
    // entered.
    const QString base =
        QStringLiteral("qr_table_") + cleanTableNumber(childNumber) + QLatin1Char('_') + QString::number(childId);
    return writeQrSheets(
        {{QStringLiteral("Table No: #") + childNumber, qrlinks::table(m_storefront, childNumber, childId, true)}}, 180,
        freeFileName(downloadsFolder(), base), true);
}

QString DownlodeQrHelper::downloadSelectedQrPdf(const DownloadQrPageProvider &provider) const
{
    if (provider.selectedItems().isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_select_at_least_one_table"));
        return {};
    }
    QList<Sheet> sheets;
    // Walking the item list rather than the selection gives the pages the list's order. The match
    // is by childNumber, so items that share a number are taken together.
    for (const DownloadQrPageModel &item : provider.qrItems())
        if (provider.selectedItems().contains(item.childNumber))
            sheets.append({QStringLiteral("Table No: #") + item.childNumber,
                           qrlinks::table(m_storefront, item.childNumber, item.childId, false)});
    return writeQrSheets(sheets, 225, QStringLiteral("qrcodes_%1.pdf").arg(now()), false);
}

QString DownlodeQrHelper::downloadTakeAwayQrPdf() const
{
    return writeQrSheets({{QStringLiteral("Take Away QR Code"), qrlinks::takeAway(m_storefront, true)}}, 180,
                         freeFileName(downloadsFolder(), QStringLiteral("qr_takeaway")), true);
}

QString DownlodeQrHelper::downloadCustomUrlQrFromUrl(const QString &url) const
{
    if (!isValidUrl(url)) {
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_invalid_url_provided"));
        return {};
    }
    return downloadCustomQrFromDataPdf(normalizeUrl(url), QStringLiteral("custom_url_qr"),
                                       QStringLiteral("Custom URL QR Code"));
}

QString DownlodeQrHelper::downloadGoogleReviewQrFromUrl(const QString &url) const
{
    if (!isValidUrl(url)) {
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_invalid_url_provided"));
        return {};
    }
    return downloadCustomQrFromDataPdf(normalizeUrl(url), QStringLiteral("google_review_qr"),
                                       QStringLiteral("Google Review QR Code"));
}

QString DownlodeQrHelper::downloadCustomQrFromDataPdf(const QString &link, const QString &fileName,
                                                      const QString &caption) const
{
    return writeQrSheets({{caption, link}}, 180, freeFileName(downloadsFolder(), fileName), true);
}

namespace {

// The standee at the print ratio, else at the fallback ratios.
QByteArray renderStandee(const StandeeContent &content)
{
    // The ratios are tried in this order and the first one that gives a picture wins; the result
    // is empty only when all five fail.
    for (double ratio : {3.0, 2.0, 2.5, 4.0, 5.0}) {
        const QByteArray png = renderStandeePng(content, ratio);
        if (!png.isEmpty())
            return png;
    }
    return {};
}

}   // namespace

QString DownlodeQrHelper::downloadStandeePdf(int childId, const QString &childNumber) const
{
    const QByteArray png = renderStandee(
        {false, qrlinks::table(m_storefront, childNumber, childId, true), true, childNumber, storedCountryIsIndia()});
    if (png.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_failed_to_render_image"));
        return {};
    }
    const QString base =
        QStringLiteral("standee_") + cleanTableNumber(childNumber) + QLatin1Char('_') + QString::number(childId);
    // 288 by 432 points is a page of 4 by 6 inches.
    return writeStandees({png}, 288, 432, freeFileName(downloadsFolder(), base), "Error saving Standee PDF: ");
}

QString DownlodeQrHelper::downloadSelectedStandeePdf(const DownloadQrPageProvider &provider) const
{
    if (provider.selectedItems().isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_select_at_least_one_table"));
        return {};
    }
    // Read once before the loop so that all standees of one document use the same country setting.
    const bool india = storedCountryIsIndia();
    QList<QByteArray> pngs;
    for (const DownloadQrPageModel &item : provider.qrItems())
        if (provider.selectedItems().contains(item.childNumber))
            pngs.append(renderStandee({false, qrlinks::table(m_storefront, item.childNumber, item.childId, false), true,
                                       item.childNumber, india}));
    return writeStandees(pngs, kStandeeExportSize.width(), kStandeeExportSize.height(),
                         QStringLiteral("standees_%1.pdf").arg(now()), "Error saving PDF: ");
}

QString DownlodeQrHelper::downloadTakeAwayStandeePdf() const
{
    const QByteArray png = renderStandee(
        {true, qrlinks::takeAway(m_storefront, false), false, QStringLiteral("Take Away"), storedCountryIsIndia()});
    if (png.isEmpty()) {
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_failed_to_render_image"));
        return {};
    }
    return writeStandees({png}, kStandeeExportSize.width(), kStandeeExportSize.height(),
                         freeFileName(downloadsFolder(), QStringLiteral("standee_takeaway")),
                         "Error saving Standee PDF: ");
}

// Renders a widget into a PNG at pixelRatio times its size. It gives nullopt when the view is
// null, not visible or without area, or when the encoding fails.
std::optional<QByteArray> DownlodeQrHelper::capturePng(QWidget *view, double pixelRatio)
{
    if (!view || !view->isVisible())
        return std::nullopt;
    QImage image((QSizeF(view->size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // With the ratio set, render() keeps drawing in the widget's own units while the image holds
    // more pixels: a view of 200 by 300 at ratio 3 fills 600 by 900.
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so places that nothing paints stay
    // transparent.
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return std::nullopt;
    return png;
}

QString DownlodeQrHelper::downloadGoogleReviewStandeeFromView(QWidget *preview) const
{
    const std::optional<QByteArray> png = capturePng(preview);
    if (!png) {
        CustomToast::showFailedCustomToast(l10n::tr("downlode_qr_failed_to_capture_standee_image"));
        return {};
    }
    return downloadGoogleReviewStandeePdf(*png);
}

QString DownlodeQrHelper::downloadGoogleReviewStandeePdf(const QByteArray &png) const
{
    return writeStandees({png}, kStandeeExportSize.width(), kStandeeExportSize.height(),
                         freeFileName(downloadsFolder(), QStringLiteral("google_review_standee")),
                         "Error saving Standee PDF: ");
}

namespace {

// The dialog's ring: a light grey disc, a grey track and the progress in the
// theme's primary colour, the percentage in the middle.
class ProgressRing : public QWidget {
public:
    explicit ProgressRing(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("downloadingQrProgress"));
        setFixedSize(140, 140);
        setValue(1);
    }
    int value() const { return m_value; }
    void setValue(int value)
    {
        m_value = std::clamp(value, 0, 100);
        // The percentage is painted, not held in a label, so the accessible name is what makes it
        // readable to assistive tools.
        setAccessibleName(QString::number(m_value) + QLatin1Char('%'));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = theme::color(theme::kBrandTeal);
        const QRectF disc(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xEE, 0xEE, 0xEE));
        painter.drawEllipse(disc);
        // The inset of 5 is half the pen's width of 10, which keeps the whole stroke inside the
        // disc.
        const QRectF ring = disc.adjusted(5, 5, -5, -5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), 10));
        painter.drawEllipse(ring);
        painter.setPen(QPen(primary, 10, Qt::SolidLine, Qt::FlatCap));
        // The arc starts at twelve o'clock (90 degrees), and the negative span runs clockwise: at
        // 25 % it is -1440 sixteenths, a quarter turn.
        painter.drawArc(ring, 90 * 16, -int(360 * 16 * m_value / 100.0));
        QFont font = painter.font();
        font.setPixelSize(18);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(disc, Qt::AlignCenter, QString::number(m_value) + QLatin1Char('%'));
    }

private:
    int m_value = 1;
};

// The dialog laid over the whole window: a black barrier at 54 % and the
// card in its middle. A press on the barrier does not close it.
class DownloadingQrDialog : public QDialog {
public:
    explicit DownloadingQrDialog(QWidget *context) : QDialog(context ? context->window() : nullptr)
    {
        setObjectName(QStringLiteral("downloadingQrDialog"));
        // Closing also deletes the dialog, so code that holds it across an event loop needs a
        // QPointer.
        setAttribute(Qt::WA_DeleteOnClose);
        if (parentWidget()) {
            // As a plain child widget the dialog lies inside its parent window instead of opening
            // one of its own, so it must take the parent's geometry itself and follow its resizing
            // through the event filter.
            setWindowFlags(Qt::Widget);
            // Only the barrier is drawn: the screen shows through it.
            setAttribute(Qt::WA_TranslucentBackground);
            setAutoFillBackground(false);
            setStyleSheet(QStringLiteral("QDialog#downloadingQrDialog{background:transparent}"));
            setGeometry(parentWidget()->rect());
            parentWidget()->installEventFilter(this);
        } else {
            setModal(true);
        }
        auto *outer = new QVBoxLayout(this);
        auto *card = new QFrame(this);
        card->setObjectName(QStringLiteral("downloadingQrCard"));
        card->setStyleSheet(QStringLiteral("QFrame#downloadingQrCard{background:white;border-radius:16px}"));
        outer->addWidget(card, 0, Qt::AlignCenter);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(32, 32, 32, 32);
        column->setSpacing(24);
        m_ring = new ProgressRing(card);
        column->addWidget(m_ring, 0, Qt::AlignHCenter);
        auto *text = new QLabel(l10n::tr("downlode_qr_downloading_qr_codes"), card);
        text->setObjectName(QStringLiteral("downloadingQrText"));
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(QStringLiteral("font-size:16px;font-weight:500;color:#424242"));
        column->addWidget(text);
    }
    ProgressRing *ring() const { return m_ring; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // 138 of 255 is the 54 % black. Without a parent the dialog is a real window with nothing
        // behind it to dim, so no barrier is painted.
        if (!isWindow())
            QPainter(this).fillRect(rect(), QColor(0, 0, 0, 138));
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // The resize is only observed; the event passes on so that the parent still handles it.
        return QDialog::eventFilter(watched, event);
    }
    // Escape does not close it either: it closes when its task ends.
    void keyPressEvent(QKeyEvent *) override {}

private:
    ProgressRing *m_ring;
};

}   // namespace

// Shows the dialog, runs the task on the same thread and closes the dialog afterwards. The task is
// taken by value so that it lives in the coroutine across the waits.
QCoro::Task<> showDownloadingQrDialog(QWidget *context, std::function<void()> task)
{
    QPointer<DownloadingQrDialog> dialog = new DownloadingQrDialog(context);
    dialog->show();
    dialog->raise();
    dialog->setFocus();
    ProgressRing *ring = dialog->ring();
    // The ring creeps from 1 % towards 99 % while the task runs.
    QTimer creep;
    creep.setInterval(50);
    // The dialog is the context object of the connection, so the raw ring pointer is not used once
    // the dialog is gone. At 50 ms a step, going from 1 to 99 takes about 4.9 seconds.
    QObject::connect(&creep, &QTimer::timeout, dialog.data(), [ring] {
        if (ring->value() < 99)
            ring->setValue(ring->value() + 1);
        else
            ring->setValue(99);
    });
    // Drawn once before the task takes the loop.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    creep.start();
    // The call is synchronous, so the timer ticks only if the task itself lets events be
    // processed. The task runs even if the dialog has been destroyed by now.
    if (task)
        task();
    creep.stop();
    if (dialog) {
        dialog->ring()->setValue(100);
        // Holds the full ring for 300 ms so that it can be seen. The dialog may be destroyed
        // during this wait, hence the second check before close().
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
    }
    if (dialog)
        dialog->close();
}

}   // namespace downloadqr
