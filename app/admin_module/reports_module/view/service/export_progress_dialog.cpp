/*
 * Shows how far an export has come and lets the user stop it. Progress signals move the bar, and
 * rejecting the dialog, by whatever route, cancels the export, so the code running the export has
 * to end a completed one through finish().
 */
#include "admin_module/reports_module/view/service/export_progress_dialog.h"

#include "admin_module/reports_module/helper/export_progress.h"
#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

ExportProgressDialog::ExportProgressDialog(ExportProgress &progress, QWidget *parent)
    : QDialog(parent), m_bar(new QProgressBar(this)), m_cancel(new QPushButton(l10n::tr("cancel"), this))
{
    setObjectName(QStringLiteral("exportProgressDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    const QString title = l10n::tr("exporting_report");
    setWindowTitle(title);
    // The window's width less 32, held between 260 and 360: a window of 330 gives 298, one of 1000
    // gives 360, one of 200 gives 260.
    const int room = parent ? parent->window()->width() - 32 : 360;
    setFixedWidth(std::clamp(room, 260, 360));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(14);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("exportProgressTitle"));
    heading->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(16).applyTo(heading);
    layout->addWidget(heading);

    m_bar->setObjectName(QStringLiteral("exportProgressBar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    layout->addWidget(m_bar);

    m_cancel->setObjectName(QStringLiteral("cancelExportButton"));
    m_cancel->setProperty("variant", "outlined");
    m_cancel->setAutoDefault(false);
    m_cancel->setMinimumHeight(36);
    layout->addWidget(m_cancel);

    // Multiplying before dividing keeps the whole-number percentage: 1 of 3 gives 33, where
    // dividing first would give 0. A total of zero counts as complete and avoids a division by
    // zero.
    connect(&progress, &ExportProgress::progressed, this,
            [this](qint64 done, qint64 total) { m_bar->setValue(total > 0 ? int(done * 100 / total) : 100); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, &progress, [&progress] { progress.cancel(); });
}

ExportProgressDialog *ExportProgressDialog::openOver(QWidget *context, ExportProgress &progress)
{
    auto *dialog = new ExportProgressDialog(progress, context ? context->window() : nullptr);
    dialog->open();
    return dialog;
}

// accept() does not emit rejected(), so the cancel connection stays silent.
void ExportProgressDialog::finish()
{
    accept();
}

}   // namespace reports
