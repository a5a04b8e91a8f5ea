/*
 * Stacks the shared loader and a scrolling white column in one host widget, and returns the
 * pointers a caller needs to fill the column and switch pages.
 */
#include "settings/view/scroll_page.h"

#include "shared/loader/common_loader.h"
#include "shared/theme/app_style.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace settings {

ScrollPage addScrollPage(QVBoxLayout *column, QWidget *screen, int spacing)
{
    ScrollPage page;
    auto *host = new QWidget(screen);
    page.pages = new QStackedLayout(host);
    // The first widget a QStackedLayout gets becomes its current one, so the loader shows until
    // the caller switches.
    page.pages->addWidget(commonLoader(host));
    auto *scroll = new QScrollArea(host);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    page.body = new QWidget(scroll);
    AppStyle::paintWhite(page.body);
    page.content = new QVBoxLayout(page.body);
    page.content->setContentsMargins(16, 16, 16, 16);
    page.content->setSpacing(spacing);
    scroll->setWidget(page.body);
    page.pages->addWidget(scroll);
    column->addWidget(host, 1);
    return page;
}

}   // namespace settings
