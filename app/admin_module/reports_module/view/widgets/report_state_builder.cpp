/*
 * Stacks four pages and brings one to the front at a time. The constructor builds them once and
 * ends in setState, which later calls use to switch pages. The size hints follow the page in
 * front, so each switch also asks the surrounding layout to measure again.
 */
#include "admin_module/reports_module/view/widgets/report_state_builder.h"

#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include "localization/app_localizations.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

// Members are made in the header's order, so m_error exists before its label and button take it as
// parent. A null content is replaced by a blank widget, so m_content can be stacked and shown like
// the rest.
ReportStateBuilder::ReportStateBuilder(bool loading, bool empty, const QString &emptyText, QWidget *content,
                                       QWidget *parent)
    : QStackedWidget(parent), m_loader(commonLoader(this)), m_empty(new QLabel(emptyText, this)),
      m_error(new QWidget(this)), m_errorText(new QLabel(l10n::tr("report_load_failed"), m_error)),
      m_retryButton(new QPushButton(l10n::tr("retry"), m_error)), m_content(content ? content : new QWidget(this))
{
    setObjectName(QStringLiteral("reportStateBuilder"));
    m_loader->setMinimumHeight(theme::kLoaderSize + 32);
    m_empty->setObjectName(QStringLiteral("reportEmptyText"));
    // Plain text keeps markup-like characters in the caller's text from being read as rich text.
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setMinimumHeight(120);
    AppTextStyles::body(18, theme::color(theme::kGrey500)).applyTo(m_empty);
    m_error->setObjectName(QStringLiteral("reportError"));
    m_error->setMinimumHeight(160);
    auto *errorColumn = new QVBoxLayout(m_error);
    errorColumn->setSpacing(12);
    errorColumn->addStretch(1);
    m_errorText->setObjectName(QStringLiteral("reportErrorText"));
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    AppTextStyles::body(18, theme::color(theme::kGrey500)).applyTo(m_errorText);
    errorColumn->addWidget(m_errorText);
    m_retryButton->setObjectName(QStringLiteral("reportRetryButton"));
    m_retryButton->setProperty("variant", "filled");
    m_retryButton->setAutoDefault(false);
    m_retryButton->setMinimumHeight(40);
    m_retryButton->setMinimumWidth(120);
    m_retryButton->hide();
    // The callback is read at the click, so replacing it needs no new connection. Calling an empty
    // std::function would throw, hence the test.
    connect(m_retryButton, &QPushButton::clicked, this, [this] {
        if (m_retry)
            m_retry();
    });
    errorColumn->addWidget(m_retryButton, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    addWidget(m_loader);
    addWidget(m_empty);
    addWidget(m_error);
    // Adding the content reparents it, so the stack deletes it along with itself.
    addWidget(m_content);
    setState(loading, empty);
}

// The order of the tests is the priority: with failed and empty both true the error shows, so a
// failed load doesn't pass for a report without rows.
void ReportStateBuilder::setState(bool loading, bool empty, bool failed)
{
    QWidget *shown = m_content;
    if (loading)
        shown = m_loader;
    else if (failed)
        shown = m_error;
    else if (empty)
        shown = m_empty;
    setCurrentWidget(shown);
    updateGeometry();
}

void ReportStateBuilder::setRetry(std::function<void()> retry)
{
    m_retry = std::move(retry);
    // An empty function converts to false, so passing one hides the button again.
    m_retryButton->setVisible(bool(m_retry));
}

QSize ReportStateBuilder::sizeHint() const
{
    // Before the first page is added there is no current widget, and the base class answers.
    return currentWidget() ? currentWidget()->sizeHint() : QStackedWidget::sizeHint();
}

QSize ReportStateBuilder::minimumSizeHint() const
{
    return currentWidget() ? currentWidget()->minimumSizeHint() : QStackedWidget::minimumSizeHint();
}

void ReportStateBuilder::setEmptyText(const QString &text)
{
    m_empty->setText(text);
}

}   // namespace reports
