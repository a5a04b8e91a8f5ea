/*
 * Shows the closing screen as an app bar over one swappable body: a loader, an error view with
 * Retry, or the scrolling panels. The provider's state picks the body through bodyKind(), and its
 * changed signal replaces the body only when that choice differs from m_shown. The first show
 * queues the loads of the opening balance and the figures. A resize across the mobile breakpoint
 * queues a rebuild of app bar and body together, since both are built for either a narrow or a
 * wide screen.
 */
#include "end_day_report_module/view/screens/end_day_screen.h"

#include "core/di/service_registry.h"
#include "end_day_report_module/controller/end_day_report_provider.h"
#include "end_day_report_module/view/widgets/end_day_date_boxes.h"
#include "end_day_report_module/view/widgets/end_day_form_widget.h"
#include "end_day_report_module/view/widgets/financial_summary_widget.h"
#include "end_day_report_module/view/widgets/open_balance_widget.h"
#include "end_day_report_module/view/widgets/order_summary_widget.h"
#include "end_day_report_module/view/widgets/payment_summary_widget.h"
#include "end_day_report_module/view/widgets/print_summary_button.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/loader/common_loader.h"
#include "shared/navigation/app_registry.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace endday {

EndDayScreen::EndDayScreen(QWidget *parent) : EndDayScreen(EndDayViewServices::fromRegistry(), parent) {}

EndDayScreen::EndDayScreen(const EndDayViewServices &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_root(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("EndDayScreen"));
    setAutoFillBackground(true);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    // The parent is asked when there is one, since this widget has not been laid out yet;
    // resizeEvent() corrects the choice later.
    m_narrow = Responsive::isMobile(parent ? parent : this);
    rebuild();
    // With this as the context object the connection ends with the screen, so a provider that
    // outlives it does not call into a deleted widget.
    if (m_services.provider)
        connect(m_services.provider, &EndDayReportProvider::changed, this, [this] {
            // Only the start and the end of a load change the body.
            if (bodyKind() != m_shown)
                rebuildBody(m_form ? m_form->actualField()->text() : QString());
        });
}

QScrollArea *EndDayScreen::panels() const
{
    return m_panels;
}

EndDayFormWidget *EndDayScreen::form() const
{
    return m_form;
}

// The order of the tests matters. Loading comes before failure, so a retry shows the loader even
// while the provider still holds the earlier failure. Without a provider the answer is figures,
// and the panels are then built from empty lists.
EndDayScreen::Body EndDayScreen::bodyKind() const
{
    const EndDayReportProvider *provider = m_services.provider;
    if (!provider)
        return Body::figures;
    if (provider->isFiguresLoading())
        return Body::loading;
    if (provider->loadFailure())
        return Body::failed;
    // Before the first load has started.
    return provider->hasFigures() ? Body::figures : Body::loading;
}

void EndDayScreen::rebuild()
{
    // What was counted so far survives a change of layout.
    const QString counted = m_form ? m_form->actualField()->text() : QString();
    // The old body is a child of the content and goes with it. The QPointers to the body, the
    // panels and the form turn null by themselves, so the delete in rebuildBody() then does
    // nothing; this is also why the count is read before this line.
    delete m_content;
    m_content = new QWidget(this);
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    m_contentColumn->setSpacing(0);
    m_contentColumn->addWidget(buildAppBar(m_content));
    m_root->addWidget(m_content);
    rebuildBody(counted);
}

void EndDayScreen::rebuildBody(const QString &counted)
{
    delete m_body;
    // m_shown has to name the body on screen, because the changed handler compares against it to
    // decide whether to replace anything.
    m_shown = bodyKind();
    if (m_shown != Body::figures) {
        // Both the provider and the failure's value exist here: bodyKind() answers failed only
        // after finding them.
        m_body = m_shown == Body::loading ? commonLoader(m_content)
                                          : buildLoadError(m_content, m_services.provider->loadFailure().value());
        m_panels = nullptr;
        m_form = nullptr;
    } else {
        m_body = buildPanels(m_content);
        // Setting the text runs the form's own change handler, so the difference is worked out
        // again from the restored count.
        if (m_form && !counted.isEmpty())
            m_form->actualField()->setText(counted);
    }
    m_contentColumn->addWidget(m_body, 1);
}

QWidget *EndDayScreen::buildAppBar(QWidget *parent)
{
    const QString title = l10n::tr("end_day_reports_end_of_day_settlement");
    if (m_narrow) {
        MobileAppBarOptions options;
        options.title = title;
        options.showHelpVideo = true;
        return new CustomMobileAppBar(options, nav::registry().get<nav::Id::VideoHelp>(), parent);
    }
    ChromeContext chrome;
    // A registered chrome context is optional; without one the app bar gets a default-constructed
    // one.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    return new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, title, chrome, parent);
}

QWidget *EndDayScreen::buildPanels(QWidget *parent)
{
    // Empty lists for a screen without a provider: the panels are still built, with no records in
    // them.
    static const QList<EndDayOrderModel> noOrders;
    static const QList<EndDayPaymentModel> noPayments;
    const QList<EndDayOrderModel> &orders = m_services.provider ? m_services.provider->orderMethodSummary() : noOrders;
    const QList<EndDayPaymentModel> &payments =
        m_services.provider ? m_services.provider->paymentSummary() : noPayments;

    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("endDayPanels"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("endDayPage"));
    auto *column = new QVBoxLayout(page);
    const int margin = m_narrow ? 12 : 20;
    column->setContentsMargins(margin, margin, margin, margin);
    column->setSpacing(m_narrow ? 16 : 24);

    auto *header = new QBoxLayout(m_narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    header->setSpacing(12);
    header->addWidget(new OpenBalanceWidget(m_narrow, m_services, page));
    if (!m_narrow)
        header->addStretch(1);
    header->addWidget(new PrintSummaryButton(m_narrow, orders, payments, m_services, page));
    column->addLayout(header);
    // The order panel gets null in two cases: on a narrow screen, and on a wide one when
    // buildDateBoxesWidget() finds no stored date.
    column->addWidget(new OrderSummaryWidget(orders, m_narrow, m_narrow ? nullptr : buildDateBoxesWidget(page), page));
    column->addWidget(new PaymentSummaryWidget(payments, m_narrow, page));
    column->addWidget(new FinancialSummaryWidget(payments, m_narrow, page));
    // The form keeps its own copies of both lists, so figures loaded later reach it only when the
    // body is built again.
    m_form = new EndDayFormWidget(m_narrow, orders, payments, m_services, page);
    column->addWidget(m_form);
    column->addStretch(1);
    scroll->setWidget(page);
    m_panels = scroll;
    return scroll;
}

// The text and the button are held in QPointers, so loadErrorText() and retryButton() go back to
// null once this view is deleted with the body.
QWidget *EndDayScreen::buildLoadError(QWidget *parent, const QString &reason)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("endDayLoadError"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    auto *icon = new QLabel(view);
    icon->setPixmap(svgPixmap(QStringLiteral("assets/chrome/wifi_off.svg"), QSize(56, 56),
                              theme::color(theme::kGrey500), view->devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    m_errorText = new QLabel(reason, view);
    m_errorText->setObjectName(QStringLiteral("endDayLoadErrorText"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    AppTextStyles::body(15, theme::color(theme::kTextPrimary)).applyTo(m_errorText);
    column->addWidget(m_errorText);
    m_retry = new QPushButton(l10n::tr("questions_retry"), view);
    m_retry->setObjectName(QStringLiteral("endDayRetryButton"));
    AppStyle::setLook(m_retry, "variant", QStringLiteral("retry"));
    connect(m_retry, &QPushButton::clicked, this, &EndDayScreen::loadFigures);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

// Serves both the first load and Retry. A load that is already running is left to finish instead
// of being doubled, and the outcome is not read here: it arrives through the provider's changed
// signal.
void EndDayScreen::loadFigures()
{
    if (!m_services.provider || m_services.provider->isFiguresLoading())
        return;
    auto loading = m_services.provider->loadEndDayFigures();
    // A QCoro task starts when it is called and runs on after its handle is dropped, so leaving it
    // unawaited does not cancel the load.
    Q_UNUSED(loading);
}

void EndDayScreen::startLoads()
{
    EndDayReportProvider *provider = m_services.provider;
    if (!provider)
        return;
    // Together: the session (which may ask for the opening balance) and the
    // day's figures.
    auto session = provider->getOpeningBalance(this);
    // Not awaited either: the call comes back at its first suspension, so the figures start
    // loading while the session is still being settled.
    Q_UNUSED(session);
    loadFigures();
}

void EndDayScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the screen reappears; the flag keeps a return to it from
    // loading again.
    if (m_started)
        return;
    m_started = true;
    // After the first frame.
    QTimer::singleShot(0, this, &EndDayScreen::startLoads);
}

void EndDayScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool narrow = Responsive::isMobile(this);
    if (narrow == m_narrow)
        return;
    // Stored at once, so further resizes on the same side of the breakpoint return early above and
    // queue no more rebuilds.
    m_narrow = narrow;
    // Rebuilt after the resize has been handled, not inside it.
    QTimer::singleShot(0, this, [this] {
        // If the width has crossed back and its resize event is still to be handled, nothing is
        // built here; that event queues a rebuild of its own.
        if (Responsive::isMobile(this) == m_narrow)
            rebuild();
    });
}

}   // namespace endday
