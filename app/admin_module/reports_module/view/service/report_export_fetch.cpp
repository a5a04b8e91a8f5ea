// The export loader shown while a report screen gathers the rows of the
// whole period.
#include "admin_module/reports_module/view/service/report_export_service.h"

#include "core/utils/failure_text.h"
#include "localization/app_localizations.h"
#include "shared/toast/custom_toast.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

#include <QDebug>
#include <QDialog>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>

namespace reports {

namespace {

constexpr int kExportSpinnerSize = 48;
// The dimmed backdrop over the screen, as a modal barrier.
constexpr QRgb kExportBarrier = 0x8A000000;

class ExportLoaderDialog : public QDialog {
public:
    ExportLoaderDialog(QWidget *parent, std::function<void()> cancel)
        : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("reportExportLoader"));
        setModal(true);
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_TranslucentBackground);
        auto *layout = new QVBoxLayout(this);
        layout->addStretch();
        layout->addWidget(new ProgressSpinner(kExportSpinnerSize, theme::color(theme::kWhite), this), 0,
                          Qt::AlignCenter);
        if (cancel) {
            // A whole year is read page by page; the user may give up on it.
            auto *button = new QPushButton(l10n::tr("cancel"), this);
            button->setObjectName(QStringLiteral("cancelExportGatheringButton"));
            button->setAutoDefault(false);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: transparent;"
                                                 " border: 1px solid white; border-radius: 6px;"
                                                 " padding: 6px 18px; }"));
            layout->addSpacing(16);
            layout->addWidget(button, 0, Qt::AlignCenter);
            connect(button, &QPushButton::clicked, this, [this, cancel = std::move(cancel)] {
                cancel();
                accept();
            });
        }
        layout->addStretch();
        if (parent)
            setGeometry(parent->geometry());
    }

    // Only its opener closes it: neither Escape nor a click beside it.
    void reject() override {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(kExportBarrier));
    }
};

}   // namespace

QDialog *ReportExportService::reportExportLoader(QWidget *context, std::function<void()> cancel)
{
    auto *loader = new ExportLoaderDialog(context ? context->window() : nullptr, std::move(cancel));
    loader->open();
    return loader;
}

QCoro::Task<bool> ReportExportService::whileExportLoaderShown(QWidget *context, std::function<QCoro::Task<>()> fetch,
                                                              std::function<void()> cancel)
{
    const QPointer<QDialog> loader(reportExportLoader(context, std::move(cancel)));
    std::exception_ptr failure;
    bool cancelled = false;
    try {
        QCoro::Task<> fetching = fetch();
        co_await std::move(fetching);
    } catch (const ExportCancelled &) {
        cancelled = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // The loader is closed by name, never the top route, so a screen that
    // went meanwhile costs nothing.
    if (loader)
        loader->accept();
    if (failure) {
        // Nothing is written: a part of the period is no file of it.
        const QString reason = failureText(failure);
        qWarning().noquote() << QStringLiteral("ReportExportService.fetchReportData failed: ") + reason;
        CustomToast::showFailedCustomToast(QStringLiteral("Export failed: ") + reason);
        co_return false;
    }
    co_return !cancelled;
}

}   // namespace reports
