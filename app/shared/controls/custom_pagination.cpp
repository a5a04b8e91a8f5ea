/*
 * Works out which page numbers and entry range a pager shows, then builds the label and buttons
 * for them. PaginationLayout::of() is plain arithmetic, used both for the info text and by
 * rebuild(), which drops the child widgets and creates new ones. rebuild() runs on construction,
 * on setPage() and when a resize crosses the mobile boundary. A click only hands the target page
 * to the callback; the page shown here changes when setPage() is called.
 */
#include "shared/controls/custom_pagination.h"

#include "localization/app_keys.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

PaginationLayout PaginationLayout::of(int currentPage, int totalPages, int totalEntries, int pageSize)
{
    PaginationLayout layout;
    // Page 3 with 50 per page and 120 entries gives first 101 and last 120, the 150 being cut to
    // the total.
    layout.first = (currentPage - 1) * pageSize + 1;
    layout.last = qBound(0, currentPage * pageSize, totalEntries);
    layout.previousEnabled = currentPage >= 2;
    layout.nextEnabled = currentPage < totalPages;
    // The window reaches two pages to each side, cut to the pages that exist. The inner qMax keeps
    // the upper bound at 1 or more, as qBound needs a range that is not reversed; with no pages at
    // all the window is just page 1.
    const int start = qBound(1, currentPage - 2, qMax(1, totalPages));
    const int end = qBound(1, currentPage + 2, qMax(1, totalPages));
    // Page 6 of 12 has the window 4 to 8 and gives 1, 0, 4, 5, 6, 7, 8, 0, 12.
    if (start > 1) {
        layout.pages.append(1);
        // The ellipsis stands only for pages really left out: on page 4 the window starts at 2,
        // which follows 1 directly.
        if (start > 2)
            layout.pages.append(0);
    }
    for (int page = start; page <= end; ++page)
        layout.pages.append(page);
    // The same rule mirrored at the far end: the last page is added when the window stops short of
    // it, with an ellipsis if at least one page lies between.
    if (end < totalPages) {
        if (end < totalPages - 1)
            layout.pages.append(0);
        layout.pages.append(totalPages);
    }
    return layout;
}

QString PaginationLayout::infoText(int totalEntries) const
{
    return l10n::fillTokens(l10n::tr("pagination_showing_entries"), {{"{first}", QString::number(first)},
                                                                     {"{last}", QString::number(last)},
                                                                     {"{total}", QString::number(totalEntries)}});
}

namespace {

// Disabled wins over filled, so a disabled button looks the same whatever `filled` says.
QString buttonStyle(bool filled, bool enabled)
{
    const QString teal = theme::color(theme::kBrandTeal).name();
    if (!enabled)
        return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3; border-radius: %4px;"
                              " padding: 4px 10px; }")
            .arg(theme::color(theme::kGrey100).name(), theme::color(theme::kGrey300).name(),
                 theme::color(theme::kGrey500).name(), QString::number(theme::kCornerRadius));
    if (filled)
        return QStringLiteral("QPushButton { background: %1; border: 1px solid %1; color: white; font-weight: 600;"
                              " border-radius: %2px; padding: 4px 10px; }")
            .arg(teal, QString::number(theme::kCornerRadius));
    return QStringLiteral("QPushButton { background: transparent; border: 1px solid %1; color: %2;"
                          " border-radius: %3px; padding: 4px 10px; }")
        .arg(theme::color(theme::kGrey300).name(), theme::color(theme::kBlack).name(),
             QString::number(theme::kCornerRadius));
}

// An enabled step differs from a plain page button by its teal outline and text; a disabled one
// shares the grey look of the other buttons.
QString stepStyle(bool enabled)
{
    if (!enabled)
        return buttonStyle(false, false);
    return QStringLiteral("QPushButton { background: transparent; border: 1px solid %1; color: %1;"
                          " border-radius: %2px; padding: 4px 10px; }")
        .arg(theme::color(theme::kBrandTeal).name(), QString::number(theme::kCornerRadius));
}

}   // namespace

CustomPagination::CustomPagination(int currentPage, int totalPages, int totalEntries, int pageSize,
                                   std::function<void(int)> onPageChanged, QWidget *parent)
    : QWidget(parent), m_currentPage(currentPage), m_totalPages(totalPages), m_totalEntries(totalEntries),
      m_pageSize(pageSize), m_onPageChanged(std::move(onPageChanged))
{
    rebuild();
}

void CustomPagination::setPage(int currentPage, int totalPages, int totalEntries)
{
    m_currentPage = currentPage;
    m_totalPages = totalPages;
    m_totalEntries = totalEntries;
    rebuild();
}

QString CustomPagination::infoText() const
{
    // Matches rebuild(), which shows no label either when there are no entries.
    if (m_totalEntries == 0)
        return {};
    return PaginationLayout::of(m_currentPage, m_totalPages, m_totalEntries, m_pageSize).infoText(m_totalEntries);
}

QList<QPushButton *> CustomPagination::buttons() const
{
    // The search must be recursive because the buttons sit in the strip inside the scroll area,
    // not directly under this widget. Buttons of an earlier build are not found, as rebuild()
    // takes them out of the tree at once.
    return findChildren<QPushButton *>(QString(), Qt::FindChildrenRecursively);
}

void CustomPagination::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only a change of mobile state needs other widgets, so ordinary resizes leave the buttons
    // alone.
    if (Responsive::isMobile(this) != m_builtMobile)
        rebuild();
}

void CustomPagination::rebuild()
{
    // Later, not now: the page-change callback may rebuild from inside a
    // button's click.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Deletion comes later, so detaching now is what keeps the old buttons out of buttons()
        // and off the screen in the meantime.
        child->setParent(nullptr);
        child->deleteLater();
    }
    // A widget holds one layout at a time; with the old one still set, the new one below would not
    // be installed.
    delete layout();
    // Recorded before the early return, so that resizeEvent() compares with the latest build even
    // when that build was empty.
    m_builtMobile = Responsive::isMobile(this);

    // With no entries the pager takes no space.
    if (m_totalEntries == 0) {
        setFixedHeight(0);
        return;
    }
    // Undoes the fixed height of an earlier empty build, which had set both the minimum and the
    // maximum to 0.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);

    const PaginationLayout pager = PaginationLayout::of(m_currentPage, m_totalPages, m_totalEntries, m_pageSize);
    QBoxLayout *outer = m_builtMobile ? static_cast<QBoxLayout *>(new QVBoxLayout(this)) : new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);

    auto *info = new QLabel(pager.infoText(m_totalEntries), this);
    info->setObjectName(QStringLiteral("paginationInfo"));
    QColor infoColor = theme::color(theme::kBlack);
    infoColor.setAlphaF(0.6f);
    AppTextStyles::body(14, infoColor).applyTo(info);
    outer->addWidget(info);
    // On a wide screen the stretch pushes the page buttons to the far end; in the mobile column
    // the label simply stands above them.
    if (!m_builtMobile)
        outer->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *strip = new QWidget(scroll);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    // `enabled` decides the cursor, the property and the click handler, but not Qt's own enabled
    // state. A `targetPage` of 0 marks a button that leads nowhere. `target` is copied into the
    // handler because the handler outlives this call.
    auto addButton = [&](const QString &text, bool enabled, const QString &style, int target) {
        auto *button = new QPushButton(text, strip);
        button->setStyleSheet(style);
        button->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        button->setProperty("targetPage", enabled ? target : 0);
        if (enabled && target > 0)
            connect(button, &QPushButton::clicked, this, [this, target] {
                if (m_onPageChanged)
                    m_onPageChanged(target);
            });
        row->addWidget(button);
    };

    addButton(m_builtMobile ? QStringLiteral("‹") : QStringLiteral("‹ Previous"), pager.previousEnabled,
              stepStyle(pager.previousEnabled), m_currentPage - 1);
    for (int page : pager.pages) {
        if (page == 0) {
            auto *dots = new QLabel(QStringLiteral("..."), strip);
            row->addWidget(dots);
            continue;
        }
        // The current page is passed as not enabled, so it gets no handler, yet its style is asked
        // for as enabled; otherwise the grey look would replace the teal fill.
        const bool current = page == m_currentPage;
        // The current page does nothing on a tap.
        addButton(QString::number(page), !current, buttonStyle(current, true), current ? 0 : page);
    }
    addButton(m_builtMobile ? QStringLiteral("›") : QStringLiteral("Next ›"), pager.nextEnabled,
              stepStyle(pager.nextEnabled), m_currentPage + 1);

    scroll->setWidget(strip);
    // Measured after the last button is added, since the strip's height follows from its contents.
    scroll->setFixedHeight(strip->sizeHint().height() + 4);
    outer->addWidget(scroll);
}
