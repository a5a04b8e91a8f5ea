#include "admin_module/manage_menu/shared/master_list_screen.h"

#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_list_parts.h"

#include <QLabel>
#include <QStackedLayout>

namespace managemenu {

namespace {

enum Page { LoaderPage = 0, BodyPage = 1 };
enum ListPage { EmptyListPage = 0, TablePage = 1 };

}   // namespace

MasterListScreen::MasterListScreen(QWidget *parent) : QWidget(parent) {}

MasterListScreen::~MasterListScreen() = default;

bool MasterListScreen::isLoaderShown() const
{
    return m_pages->currentIndex() == LoaderPage;
}

QString MasterListScreen::emptyText() const
{
    return m_pages->currentIndex() == BodyPage && m_listPages->currentIndex() == EmptyListPage ? m_empty->text()
                                                                                               : QString();
}

void MasterListScreen::showPages(bool loading, bool empty)
{
    m_pages->setCurrentIndex(loading ? LoaderPage : BodyPage);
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
    openOnFirstShow(m_opened, this, m_search, [this] { open(); });
}

}   // namespace managemenu
