#include "admin_module/reports_module/view/widgets/report_state_builder.h"

#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QLabel>

namespace reports {

ReportStateBuilder::ReportStateBuilder(bool loading, bool empty, const QString &emptyText, QWidget *content,
                                       QWidget *parent)
    : QStackedWidget(parent), m_loader(commonLoader(this)), m_empty(new QLabel(emptyText, this)),
      m_content(content ? content : new QWidget(this))
{
    setObjectName(QStringLiteral("reportStateBuilder"));
    m_loader->setMinimumHeight(theme::kLoaderSize + 32);
    m_empty->setObjectName(QStringLiteral("reportEmptyText"));
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->setMinimumHeight(120);
    AppTextStyles::body(18, theme::color(theme::kGrey500)).applyTo(m_empty);
    addWidget(m_loader);
    addWidget(m_empty);
    addWidget(m_content);
    setState(loading, empty);
}

void ReportStateBuilder::setState(bool loading, bool empty)
{
    setCurrentWidget(loading ? m_loader : empty ? static_cast<QWidget *>(m_empty) : m_content);
    updateGeometry();
}

QSize ReportStateBuilder::sizeHint() const
{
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
