/*
 * Gives a page its frame: a loader and a body in one stack, with an optional phone header above
 * the content area. Showing the page first settles the narrow or wide layout in fit() and then,
 * one event loop turn later, calls the subclass's load(). A change between narrow and wide calls
 * the subclass's refresh(), which may use clearContent() before it rebuilds.
 */
#include "admin_module/bio_link/shared/widget/bio_link_page.h"

#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"

#include <QLayoutItem>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace biolink {

BioLinkPage::BioLinkPage(const QString &narrowTitle, QWidget *parent) : QWidget(parent), m_narrowTitle(narrowTitle)
{
    setObjectName(QStringLiteral("BioLinkPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#BioLinkPage{background:white;}"));
    m_stack = new QStackedLayout(this);
    m_stack->addWidget(commonLoader(this));
    m_body = new QWidget(this);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!narrowTitle.isEmpty()) {
        MobileAppBarOptions options;
        options.title = narrowTitle;
        m_mobileBar = new CustomMobileAppBar(options, {}, m_body);
        column->addWidget(m_mobileBar);
    }
    auto *inner = new QWidget(m_body);
    m_content = new QVBoxLayout(inner);
    m_content->setContentsMargins(16, 16, 16, 16);
    m_content->setSpacing(12);
    column->addWidget(inner, 1);
    m_stack->addWidget(m_body);
    m_stack->setCurrentWidget(m_body);
    Responsive::followWindow(this, [this] { fit(); });
}

void BioLinkPage::showLoader(bool loading)
{
    // Index 0 is the loader and 1 the body, in the order the constructor added them.
    m_stack->setCurrentIndex(loading ? 0 : 1);
}

void BioLinkPage::clearContent()
{
    // Widgets are deleted later, not at once, so a rebuild started by a click on one of them does
    // not destroy it during its own signal.
    while (QLayoutItem *item = m_content->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        else if (QLayout *layout = item->layout()) {
            while (QLayoutItem *inner = layout->takeAt(0)) {
                if (inner->widget())
                    inner->widget()->deleteLater();
                delete inner;
            }
        }
        delete item;
    }
}

void BioLinkPage::setHeaderShown(bool shown)
{
    // Remembered even while the window is wide, so fit() can apply it later.
    m_headerWanted = shown;
    if (m_mobileBar)
        m_mobileBar->setVisible(m_narrow && m_headerWanted);
}

void BioLinkPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fit();
    // After the first frame, as the pages read their data.
    QTimer::singleShot(0, this, [this] { load(); });
}

void BioLinkPage::fit()
{
    const bool narrow = Responsive::isMobile(this);
    const bool changed = narrow != m_narrow;
    m_narrow = narrow;
    if (m_mobileBar)
        m_mobileBar->setVisible(m_narrow && m_headerWanted);
    // m_narrow starts false, so in a narrow window refresh() can run before load() has read
    // anything.
    if (changed)
        refresh();
}

}   // namespace biolink
