/*
 * Switches a list screen between its load pages and its body, and inside the body between the
 * empty text and the table. addPages creates m_pages, so it must run before showPages and the
 * accessors that read it. The first show queues open(), and a retry goes through load().
 */
#include "admin_module/manage_menu/shared/master_list_screen.h"

#include "admin_module/manage_menu/core/state/master_state_support.h"
#include "admin_module/manage_menu/shared/list_load_pages.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_list_parts.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace managemenu {

namespace {

// These numbers match the order in which listRow adds its pages.
enum ListPage { EmptyListPage = 0, TablePage = 1 };

}   // namespace

MasterListScreen::MasterListScreen(QWidget *parent) : QWidget(parent) {}

// Defined here, where list_load_pages.h is included, because the unique_ptr needs the full type to
// delete it.
MasterListScreen::~MasterListScreen() = default;

bool MasterListScreen::isLoaderShown() const
{
    return m_pages->isLoaderShown();
}

QString MasterListScreen::emptyText() const
{
    // The label keeps its text while hidden, so both page levels are checked first.
    return m_pages->currentPage() == m_bodyPage && m_listPages->currentIndex() == EmptyListPage ? m_empty->text()
                                                                                                : QString();
}

QString MasterListScreen::failureText() const
{
    return m_pages->failureText();
}

ManageMenuButton *MasterListScreen::retryButton() const
{
    return m_pages->retryButton();
}

void MasterListScreen::addPages(QWidget *body, QVBoxLayout *column)
{
    m_pages = std::make_unique<ListLoadPages>(this, [this] { load(); });
    m_bodyPage = m_pages->addPage(body);
    // m_search and m_add must be set before this call, as they are handed over here.
    m_pages->guard(m_search);
    m_pages->guard(m_add);
    column->addLayout(m_pages->layout(), 1);
}

void MasterListScreen::showPages(const ListLoad &load, bool empty)
{
    m_pages->show(load, m_bodyPage);
    m_listPages->setCurrentIndex(empty ? EmptyListPage : TablePage);
}

void MasterListScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void MasterListScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    // Reached on each show, but m_opened lets only the first one queue open().
    openOnFirstShow(m_opened, this, m_search, [this] { open(); });
}

}   // namespace managemenu
