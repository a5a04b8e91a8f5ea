/*
 * Switches a list tab between a loader, a failure page and the tab's own pages, all held in one
 * stacked layout. The constructor adds the two fixed pages first; the tab then adds its pages and
 * registers the controls to guard, and calls show whenever its load changes. That one call picks
 * the page and also enables or disables the guarded controls, so the two stay in step.
 */
#include "admin_module/manage_menu/shared/list_load_pages.h"

#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "localization/app_localizations.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QIcon>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace managemenu {

namespace {

// These values are positions in the stack, so they must match the order in which the constructor
// adds the two pages.
enum FixedPage { LoaderPage = 0, FailurePage = 1 };

}   // namespace

// The retry function is called without a check, so it must not be empty.
ListLoadPages::ListLoadPages(QWidget *owner, std::function<void()> retry)
{
    m_pages = new QStackedLayout;
    m_pages->addWidget(commonLoader(owner));

    auto *failure = new QWidget(owner);
    failure->setObjectName(QStringLiteral("listLoadFailure"));
    auto *column = new QVBoxLayout(failure);
    column->addStretch(1);
    m_failure = new QLabel(failure);
    m_failure->setObjectName(QStringLiteral("listLoadFailureText"));
    m_failure->setAlignment(Qt::AlignCenter);
    m_failure->setWordWrap(true);
    AppTextStyles::semiBold(15, theme::color(theme::kTextPrimary)).applyTo(m_failure);
    column->addWidget(m_failure);
    column->addSpacing(12);
    ManageMenuButton::Look look;
    look.height = theme::kSearchFieldHeight;
    m_retry = new ManageMenuButton(l10n::tr("managemenu_retry"), QIcon(), look, failure);
    m_retry->setObjectName(QStringLiteral("listLoadRetry"));
    // With the failure page as context, the connection ends when that page is destroyed.
    QObject::connect(m_retry, &QPushButton::clicked, failure, [retry = std::move(retry)] { retry(); });
    column->addWidget(m_retry, 0, Qt::AlignCenter);
    column->addStretch(2);
    m_pages->addWidget(failure);
}

// The first page added here gets index 2, after the loader and the failure.
int ListLoadPages::addPage(QWidget *page)
{
    return m_pages->addWidget(page);
}

// Takes effect at the next show; the control keeps its present state until then.
void ListLoadPages::guard(QWidget *control, std::function<bool()> allowed)
{
    m_guarded.append({control, std::move(allowed)});
}

// A running load wins over an old failure, and a failure wins over the requested page. The index
// is read back from the stack because an index without a page leaves the current one in place.
int ListLoadPages::show(const ListLoad &load, int page)
{
    if (load.isRunning()) {
        m_pages->setCurrentIndex(LoaderPage);
    } else if (!load.failure().isEmpty()) {
        m_failure->setText(load.failure());
        m_pages->setCurrentIndex(FailurePage);
    } else {
        m_pages->setCurrentIndex(page);
    }
    // The condition is asked only after a successful load, and a control that has been destroyed
    // is passed over.
    for (const Guarded &guarded : std::as_const(m_guarded)) {
        if (guarded.control)
            guarded.control->setEnabled(load.hasSucceeded() && (!guarded.allowed || guarded.allowed()));
    }
    return m_pages->currentIndex();
}

bool ListLoadPages::isLoaderShown() const
{
    return m_pages->currentIndex() == LoaderPage;
}

// The label keeps its last message after a later success, so the shown page decides whether that
// message still counts.
QString ListLoadPages::failureText() const
{
    return m_pages->currentIndex() == FailurePage ? m_failure->text() : QString();
}

int ListLoadPages::currentPage() const
{
    return m_pages->currentIndex();
}

}   // namespace managemenu
