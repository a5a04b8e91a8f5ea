/*
 * Switches a page between its content and the loader, and passes provider changes and width
 * changes on to it. The derived page sets loading, refresh and firstRead in its own constructor,
 * after this one has run, so they are tested before use and called from events or signals.
 */
#include "admin_module/profile/view/widget/page_frame.h"

#include "admin_module/profile/controller/profile_provider.h"
#include "admin_module/profile/utils/profile_form_controls.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_style.h"

#include <QStackedLayout>
#include <QTimer>

namespace profile {

ProfilePageFrame::ProfilePageFrame(ProfileProvider &provider, QWidget *parent) : QWidget(parent), m_provider(provider)
{
    AppStyle::paintWhite(this);
    m_pages = new QStackedLayout(this);
    m_content = new QWidget(this);
    m_loader = commonLoader(this);
    m_pages->addWidget(m_content);
    m_pages->addWidget(m_loader);
    connect(&m_provider, &ProfileProvider::changed, this, &ProfilePageFrame::refreshPage);
}

bool ProfilePageFrame::isLoaderShown() const
{
    return m_pages->currentWidget() == m_loader;
}

void ProfilePageFrame::refreshPage()
{
    m_pages->setCurrentWidget(loading && loading() ? m_loader : m_content);
    if (refresh)
        refresh();
}

void ProfilePageFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const bool isNowNarrow = isNarrow(this);
    // m_laidOut makes the first report go out even when the window is wide, which equals the
    // initial m_narrow.
    if (!m_laidOut || isNowNarrow != m_narrow) {
        m_laidOut = true;
        m_narrow = isNowNarrow;
        narrowChanged(m_narrow);
    }
    refreshPage();
    if (m_started)
        return;
    // Set before the timer fires, so hiding and showing the page again does not queue a second
    // first read.
    m_started = true;
    // After the first frame.
    QTimer::singleShot(0, this, [this] {
        if (firstRead)
            firstRead();
    });
}

void ProfilePageFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool isNowNarrow = isNarrow(this);
    if (m_laidOut && isNowNarrow == m_narrow)
        return;
    m_laidOut = true;
    m_narrow = isNowNarrow;
    narrowChanged(m_narrow);
}

}   // namespace profile
