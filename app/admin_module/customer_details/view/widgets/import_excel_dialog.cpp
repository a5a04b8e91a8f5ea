/*
 * Lets the user fetch a template, pick a customer file and import it. The picked file and the
 * uploading flag live in the provider, not in the dialog: the buttons change them there, and
 * refresh() redraws the widgets from them on changed(). An import uploads the file, drops the
 * pick, closes the dialog, syncs the register and only then lists the rejected rows. The dialog
 * can be destroyed while a coroutine waits, so what is needed after closing is held in locals.
 */
#include "admin_module/customer_details/view/widgets/import_excel_dialog.h"

#include "admin_module/customer_details/controller/customer_details_provider.h"
#include "admin_module/customer_details/helper/customer_texts.h"
#include "core/platform/method_channel.h"
#include "engine/channel_names.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/saved_file.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace customerdetails {

namespace {

// Asks the platform's file selector over a method channel. The parameters are taken by value
// because the coroutine still needs them in its own frame if the caller's copies are gone. A
// failed call is logged and then looks like a cancelled choice to the caller: both give nullopt.
QCoro::Task<std::optional<QString>> pickWithPlatform(QStringList extensions, QString folder)
{
    const platform::MethodChannel channel(QString::fromLatin1(engine::channels::kFileSelector));
    QVariantMap type;
    type.insert(QStringLiteral("label"), QStringLiteral("Customer files"));
    type.insert(QStringLiteral("extensions"), extensions);
    QVariantMap arguments;
    arguments.insert(QStringLiteral("acceptedTypes"), QVariantList{type});
    arguments.insert(QStringLiteral("initialDirectory"), folder);
    const QString method = QStringLiteral("openFile");
    const engine::MethodResult reply = co_await channel.invokeMethod(method, QVariant(arguments));
    if (!reply.isSuccess()) {
        qWarning().noquote() << "customer file picker:" << reply.errorCode() << reply.errorMessage();
        co_return std::nullopt;
    }
    const QString path = reply.value().toString();
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

// The upload area: a dashed frame with curved corners.
class DashedFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // The frame is inset by 1 on each side because half of the 1.5 wide pen falls outside the
    // path. In a 200 x 100 widget the path is 198 x 98 starting at (1, 1), so the stroke reaches
    // out to 0.25 and is not cut off at the edge.
    void paintEvent(QPaintEvent *event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(theme::color(theme::kBrandTeal), 1.5, Qt::DashLine);
        painter.setPen(pen);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
};

}   // namespace

// The documents folder is looked up at each call rather than once here.
ImportExcelDialog::Platform ImportExcelDialog::desktopPlatform()
{
    return Platform{&pickWithPlatform,
                    [] { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }};
}

// Builds both states of the upload area, empty and picked, and leaves the choice between them to
// refresh(). The provider is held by reference and must outlive the dialog.
ImportExcelDialog::ImportExcelDialog(CustomerDetailsProvider &customers, Platform platform, QWidget *parent)
    : QDialog(parent), m_customers(customers), m_platform(std::move(platform))
{
    setObjectName(QStringLiteral("ImportExcelDialog"));
    setFixedWidth(500);
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 14, 20, 20);
    dialogparts::addTitleRow(this, column, l10n::tr("customer_management_import_csv"));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(0, 8, 0, 0);
    body->setSpacing(14);
    column->addLayout(body);

    // Measured once from the parent, so the template row keeps its direction if the window is
    // resized while the dialog is open.
    const bool mobile = Responsive::isMobile(parent);
    auto *templateRow = mobile ? static_cast<QBoxLayout *>(new QVBoxLayout) : new QHBoxLayout;
    auto *ask = new QLabel(l10n::tr("customer_management_do_not_have_the_template"), this);
    m_download = new QPushButton(l10n::tr("customer_management_download_here"), this);
    m_download->setObjectName(QStringLiteral("customerTemplateLink"));
    m_download->setProperty("variant", "link");
    m_download->setFlat(true);
    QFont underlined = m_download->font();
    underlined.setUnderline(true);
    m_download->setFont(underlined);
    m_download->setCursor(Qt::PointingHandCursor);
    connect(m_download, &QPushButton::clicked, this, [this] { downloadTemplate(); });
    // Equal stretches on both sides centre the question and its link in the horizontal row; the
    // stacked mobile layout needs none.
    if (!mobile)
        templateRow->addStretch(1);
    templateRow->addWidget(ask);
    templateRow->addWidget(m_download);
    if (!mobile)
        templateRow->addStretch(1);
    body->addLayout(templateRow);

    auto *area = new DashedFrame(this);
    area->setObjectName(QStringLiteral("customerUploadArea"));
    auto *areaColumn = new QVBoxLayout(area);
    areaColumn->setContentsMargins(16, 16, 16, 16);
    m_empty = new QWidget(area);
    auto *emptyColumn = new QVBoxLayout(m_empty);
    auto *cloud = new QLabel(m_empty);
    cloud->setAlignment(Qt::AlignCenter);
    cloud->setPixmap(
        svgPixmap(QStringLiteral("assets/cfd/upload.svg"), QSize(48, 48), theme::color(theme::kBrandTeal), 2.0));
    emptyColumn->addWidget(cloud);
    auto *hint = new QLabel(l10n::tr("customer_management_upload_a_csv_file_to_import_customers"), m_empty);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    emptyColumn->addWidget(hint);
    m_upload = new QPushButton(l10n::tr("customer_management_upload"), m_empty);
    m_upload->setObjectName(QStringLiteral("customerPickFile"));
    m_upload->setProperty("variant", "outlined");
    connect(m_upload, &QPushButton::clicked, this, [this] { QCoro::connect(pickCsvFile(), this, [] {}); });
    emptyColumn->addWidget(m_upload, 0, Qt::AlignHCenter);
    areaColumn->addWidget(m_empty);

    m_picked = new QWidget(area);
    auto *pickedRow = new QHBoxLayout(m_picked);
    m_badge = new QLabel(QStringLiteral("CSV"), m_picked);
    m_badge->setObjectName(QStringLiteral("customerFileBadge"));
    AppTextStyles::semiBold(14).applyTo(m_badge);
    pickedRow->addWidget(m_badge);
    auto *texts = new QVBoxLayout;
    m_fileName = new QLabel(m_picked);
    m_fileName->setObjectName(QStringLiteral("customerFileName"));
    m_fileSize = new QLabel(m_picked);
    m_fileSize->setObjectName(QStringLiteral("customerFileSize"));
    texts->addWidget(m_fileName);
    texts->addWidget(m_fileSize);
    pickedRow->addLayout(texts, 1);
    m_remove = new QToolButton(m_picked);
    m_remove->setObjectName(QStringLiteral("customerFileRemove"));
    m_remove->setIcon(
        QIcon(svgPixmap(QStringLiteral("assets/deleteAdditionalMenu.svg"), QSize(24, 24), std::nullopt, 2.0)));
    m_remove->setIconSize(QSize(24, 24));
    // Only the provider's pick is cleared here; the widgets follow through refresh().
    connect(m_remove, &QToolButton::clicked, this, [this] { m_customers.setPickedCsvFile(std::nullopt); });
    pickedRow->addWidget(m_remove);
    areaColumn->addWidget(m_picked);
    body->addWidget(area);

    m_import = new QPushButton(l10n::tr("customer_management_import_file"), this);
    m_import->setObjectName(QStringLiteral("customerImportFile"));
    m_import->setProperty("variant", "primary");
    m_import->setFixedHeight(44);
    // A second click during an upload must not start another one, even if it arrives before the
    // button is disabled.
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (m_customers.isUploadingCsv())
            return;
        // The provider is the context, not the dialog, because importFile() closes the dialog
        // halfway and goes on with the sync.
        QCoro::connect(importFile(), &m_customers, [] {});
    });
    body->addWidget(m_import);

    connect(&m_customers, &CustomerDetailsProvider::changed, this, &ImportExcelDialog::refresh);
    // The provider may already hold a file or be uploading when the dialog opens, so the first
    // state is read from it instead of assumed empty.
    refresh();
}

ImportExcelDialog::~ImportExcelDialog() = default;

// Derives everything shown from the provider's pick and uploading flag, so it can run at any time
// and in any order with the other methods.
void ImportExcelDialog::refresh()
{
    const std::optional<QString> &picked = m_customers.pickedCsvFile();
    m_empty->setVisible(!picked);
    m_picked->setVisible(bool(picked));
    m_import->setVisible(bool(picked));
    if (picked) {
        const QFileInfo file(*picked);
        const QString name = file.fileName();
        // A long name is cut to 320 pixels to fit the fixed dialog width; the tooltip keeps the
        // full name.
        m_fileName->setText(m_fileName->fontMetrics().elidedText(name, Qt::ElideRight, 320));
        m_fileName->setToolTip(name);
        // The size is read from disk on each refresh; a file that no longer exists gives 0.
        m_fileSize->setText(formatFileSize(file.size()));
        // The suffix is compared without regard to case: "list.XLSX" gets the XLSX badge, and
        // whatever is not xlsx gets CSV.
        m_badge->setText(file.suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("XLSX")
                             : QStringLiteral("CSV"));
    }
    const bool uploading = m_customers.isUploadingCsv();
    m_import->setEnabled(!uploading);
    m_import->setText(uploading ? l10n::tr("customer_management_uploading")
                                : l10n::tr("customer_management_import_file"));
    // Showing or hiding the picked row and the import button changes the needed height, so the
    // dialog is fitted again.
    adjustSize();
}

// Waits for the file chooser and stores the choice in the provider. A cancelled choice leaves an
// earlier pick in place. pickFile must be set, while documentsFolder may be left empty and then
// gives an empty folder.
QCoro::Task<> ImportExcelDialog::pickCsvFile()
{
    const QString folder = m_platform.documentsFolder ? m_platform.documentsFolder() : QString();
    QPointer<ImportExcelDialog> alive(this);
    auto picking = m_platform.pickFile({QStringLiteral("csv"), QStringLiteral("xlsx")}, folder);
    const std::optional<QString> path = co_await std::move(picking);
    // The dialog is checked first, since m_customers may only be reached through a dialog that
    // still exists.
    if (!alive || !path || path->isEmpty())
        co_return;
    m_customers.setPickedCsvFile(*path);
}

QCoro::Task<> ImportExcelDialog::importFile()
{
    // Bound to the provider itself, so the steps after close() reach it without going through the
    // dialog.
    CustomerDetailsProvider &customers = m_customers;
    // Read before the first wait; it turns null if the parent is destroyed meanwhile, and the
    // result dialog then opens without one.
    QPointer<QWidget> host = parentWidget();
    auto uploading = customers.uploadCsv();
    const UploadResult uploaded = co_await std::move(uploading);
    // The pick is dropped whether the upload succeeded or not, so another attempt starts with
    // choosing a file.
    customers.setPickedCsvFile(std::nullopt);
    close();
    // The dialog may be gone from here on: only the register is used.
    auto syncing = customers.syncCustomers();
    const SyncResult synced = co_await std::move(syncing);
    // The sync runs even after a failed upload, and any end other than Failed reloads the list
    // from the local store.
    if (synced.end != SyncResult::End::Failed)
        customers.loadCustomersFromLocal();
    // An accepted upload with two rejected rows opens the list of those two; one with none, or a
    // failed upload, opens nothing here.
    if (uploaded.ok && !uploaded.rejected.isEmpty())
        showImportResult(uploaded.message, uploaded.rejected, host);
}

QString ImportExcelDialog::downloadTemplate()
{
    const QString folder = m_platform.documentsFolder ? m_platform.documentsFolder() : QString();
    const QString path = templatePath(folder);
    QSaveFile file(path);
    // The order matters: an empty folder stops before anything is opened, and commit() comes last.
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier template untouched.
    if (folder.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(csvTemplate()) < 0 || !file.commit()) {
        CustomToast::showFailedCustomToast(l10n::tr("customer_management_failed_to_download_template"));
        return {};
    }
    close();
    CustomToast::showCustomToast(l10n::tr("customer_management_csv_template_downloaded"));
    // The callback captures nothing, as the dialog is already closed when it runs. The path is
    // returned without waiting for it, so it tells that the file was written, not that it opened.
    savedfile::openSavedFile(path, [](const std::optional<savedfile::OpenFailure> &failure) {
        if (failure)
            CustomToast::showFailedCustomToast(l10n::tr("customer_management_failed_to_download_template"));
    });
    return path;
}

// The dialog deletes itself when closed, so the returned pointer must not be used after that. A
// null host gives a dialog without a parent.
QDialog *showImportResult(const QString &summary, const QStringList &rejected, QWidget *host)
{
    auto *dialog = new QDialog(host ? host->window() : nullptr);
    dialog->setObjectName(QStringLiteral("customerImportResult"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFixedWidth(460);
    AppStyle::paintWhite(dialog);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 14, 20, 20);
    dialogparts::addTitleRow(dialog, column, l10n::tr("customer_management_import_result"));
    auto *text =
        new QLabel(summary.isEmpty() ? l10n::tr("customer_management_some_rows_were_not_imported") : summary, dialog);
    text->setObjectName(QStringLiteral("customerImportSummary"));
    text->setWordWrap(true);
    AppTextStyles::semiBold(15).applyTo(text);
    column->addWidget(text);
    auto *rows = new QListWidget(dialog);
    rows->setObjectName(QStringLiteral("customerImportRejected"));
    rows->addItems(rejected);
    // Each row counts 26 pixels plus 12 for the list, up to 240: three rows give 90, while nine
    // would need 246 and are held at 240, so longer lists scroll.
    rows->setFixedHeight(std::min(240, 26 * int(rejected.size()) + 12));
    column->addWidget(rows);
    auto *ok = new QPushButton(l10n::tr("customer_management_ok"), dialog);
    ok->setObjectName(QStringLiteral("customerImportResultOk"));
    ok->setProperty("variant", "primary");
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    column->addWidget(ok);
    dialogparts::presentDismissible(dialog, host);
    return dialog;
}

}   // namespace customerdetails
