// The export loader shown while a report screen gathers the rows of the
// whole period.
#include "admin_module/reports_module/view/service/report_export_service.h"

#include "core/utils/failure_text.h"
#include "localization/app_keys.h"
#include "shared/toast/custom_toast.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>

namespace reports {

namespace {

constexpr int kExportSpinnerSize = 48;
// The dimmed backdrop over the window's contents.
constexpr QRgb kExportBarrier = 0x8A000000;

// A cover over the whole window, inside it (a child widget, not a window of
// its own, so that no compositor is needed to see through it): it takes
// the clicks and keys meant for the screen beneath while the rows of a
// period are gathered.
class ExportLoaderOverlay : public QWidget {
public:
    ExportLoaderOverlay(QWidget *window, std::function<void()> cancel, ReportExport *progressOf) : QWidget(window)
    {
        setObjectName(QStringLiteral("reportExportLoader"));
        setAttribute(Qt::WA_DeleteOnClose);
        setFocusPolicy(Qt::StrongFocus);
        auto *layout = new QVBoxLayout(this);
        layout->addStretch();
        layout->addWidget(new ProgressSpinner(kExportSpinnerSize, theme::color(theme::kWhite), this), 0,
                          Qt::AlignCenter);
        m_pages = new QLabel(this);
        m_pages->setObjectName(QStringLiteral("exportGatheredPages"));
        m_pages->setAlignment(Qt::AlignCenter);
        AppTextStyles::semiBold(15, theme::color(theme::kWhite)).applyTo(m_pages);
        m_pages->hide();
        layout->addSpacing(12);
        layout->addWidget(m_pages, 0, Qt::AlignCenter);
        if (progressOf)
            connect(progressOf, &ReportExport::exportPageGathered, this, [this](int page, int total) {
                m_pages->setText(
                    l10n::fillTokens(l10n::tr("report_export_page_of"),
                                     {{"{page}", QString::number(page)}, {"{total}", QString::number(total)}}));
                m_pages->show();
            });
        if (cancel) {
            // A whole year is read page by page; the user may give up on it.
            auto *button = new QPushButton(l10n::tr("cancel"), this);
            button->setObjectName(QStringLiteral("cancelExportGatheringButton"));
            button->setProperty("variant", "primary");
            button->setAutoDefault(false);
            button->setCursor(Qt::PointingHandCursor);
            layout->addSpacing(16);
            layout->addWidget(button, 0, Qt::AlignCenter);
            connect(button, &QPushButton::clicked, this, [this, cancel = std::move(cancel)] {
                cancel();
                close();
            });
        }
        layout->addStretch();
        setGeometry(window->rect());
        window->installEventFilter(this);
        raise();
        show();
        setFocus(Qt::OtherFocusReason);
    }

    QLabel *pages() const { return m_pages; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // It follows the window's size, and stays on top of what the window adds.
        if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgba(kExportBarrier));
    }
    // Clicks and keys stop here: the screen beneath waits, Escape included.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
    bool focusNextPrevChild(bool) override
    {
        // Tab goes round the cover's own controls only.
        return true;
    }

private:
    QLabel *m_pages = nullptr;
};

}   // namespace

QWidget *ReportExportService::reportExportLoader(QWidget *context, std::function<void()> cancel,
                                                 ReportExport *progressOf)
{
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    return new ExportLoaderOverlay(window, std::move(cancel), progressOf);
}

QCoro::Task<bool> ReportExportService::whileExportLoaderShown(QWidget *context, std::function<QCoro::Task<>()> fetch,
                                                              std::function<void()> cancel, ReportExport *progressOf)
{
    const QPointer<QWidget> loader(reportExportLoader(context, std::move(cancel), progressOf));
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
        loader->close();
    if (failure) {
        // Nothing is written: a part of the period is no file of it.
        const QString reason = failureText(failure);
        qWarning().noquote() << QStringLiteral("ReportExportService.fetchReportData failed: ") + reason;
        CustomToast::showFailedCustomToast(l10n::fillTokens(l10n::tr("report_export_failed"), {{"{reason}", reason}}));
        co_return false;
    }
    co_return !cancelled;
}

}   // namespace reports
