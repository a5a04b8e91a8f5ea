// The export loader shown while a report screen gathers the rows of the
// whole period.
#include "admin_module/reports_module/view/service/report_export_service.h"

#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

#include <QDialog>
#include <QPainter>
#include <QPointer>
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
    explicit ExportLoaderDialog(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("reportExportLoader"));
        setModal(true);
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_TranslucentBackground);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new ProgressSpinner(kExportSpinnerSize, theme::color(theme::kWhite), this), 0,
                          Qt::AlignCenter);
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

QDialog *ReportExportService::reportExportLoader(QWidget *context)
{
    auto *loader = new ExportLoaderDialog(context ? context->window() : nullptr);
    loader->open();
    return loader;
}

QCoro::Task<> ReportExportService::whileExportLoaderShown(QWidget *context, std::function<QCoro::Task<>()> fetch)
{
    const QPointer<QDialog> loader(reportExportLoader(context));
    std::exception_ptr failure;
    try {
        QCoro::Task<> fetching = fetch();
        co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    // The loader is closed by name, never the top route, so a screen that
    // went meanwhile costs nothing.
    if (loader)
        loader->accept();
    if (failure)
        std::rethrow_exception(failure);
}

}   // namespace reports
