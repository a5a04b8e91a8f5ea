/*
 * Lays out a list panel whose table is made exactly as tall as its rows, so it needs no scroll bar
 * of its own. fitRows picks between the table and the empty text and sets that height; it runs at
 * construction, when rows of the model come or go, and when resizeEvent switches the narrow look.
 * The link is steered apart from this, through setHasRows, because the model may hold only the
 * first rows of a longer report.
 */
#include "admin_module/dashboard/view/dashboard_list_panel.h"

#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace dashboard {

namespace {

// Used both for the row sections and for the height worked out in fitRows, so the two stay in
// step.
constexpr int kRowHeight = 52;
constexpr int kMinTableWidth = 120;

}   // namespace

DashboardListPanel::DashboardListPanel(const QString &titleKey, const QString &emptyKey, QAbstractItemModel *model,
                                       bool withHeader, QWidget *parent)
    : QFrame(parent)
{
    setProperty("role", "panel");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr(titleKey), this);
    title->setWordWrap(true);
    AppTextStyles::semiBold(18, theme::color(theme::kBlack)).applyTo(title);
    header->addWidget(title, 1);
    m_viewAll = new QPushButton(l10n::tr(QStringLiteral("dashboard_overview_view_all")), this);
    m_viewAll->setObjectName(QStringLiteral("viewAll"));
    m_viewAll->setProperty("variant", "link");
    m_viewAll->setCursor(Qt::PointingHandCursor);
    // Stays hidden until setHasRows reports rows.
    m_viewAll->hide();
    header->addWidget(m_viewAll);
    column->addLayout(header);

    // Only the one shown takes room: a hidden table keeps its height out.
    m_empty = new QLabel(l10n::tr(emptyKey), this);
    auto *empty = m_empty;
    empty->setObjectName(QStringLiteral("emptyText"));
    empty->setAlignment(Qt::AlignCenter);
    empty->setMinimumHeight(kRowHeight);
    AppTextStyles::body(14, QColor(0, 0, 0, 140)).applyTo(empty);
    column->addWidget(empty);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("dashboardTable"));
    // A Qt view does not take ownership of its model, so the caller goes on owning it.
    m_table->setModel(model);
    m_table->setShowGrid(false);
    m_table->setWordWrap(true);
    m_table->setTextElideMode(Qt::ElideRight);
    // The columns share what the panel is given, on a narrow window too.
    m_table->setMinimumWidth(kMinTableWidth);
    m_table->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->verticalHeader()->hide();
    // Fixed rows do not grow with wrapped text, which is what lets fitRows multiply the row count
    // by one height.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setVisible(withHeader);
    column->addWidget(m_table);
    // These three signals cover changes in the number of rows. A change inside a row leaves the
    // height as it is and needs no call.
    connect(model, &QAbstractItemModel::rowsInserted, this, &DashboardListPanel::fitRows);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &DashboardListPanel::fitRows);
    connect(model, &QAbstractItemModel::modelReset, this, &DashboardListPanel::fitRows);
    // The model may have been filled before the panel was made.
    fitRows();
}

bool DashboardListPanel::showsEmptyText() const
{
    // Asks for the hidden flag and not for visibility, so the answer also holds before the panel
    // is on screen.
    return !m_empty->isHidden();
}

void DashboardListPanel::setHasRows(bool hasRows)
{
    m_viewAll->setVisible(hasRows);
}

void DashboardListPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // A phone's window takes smaller texts, so that seven columns still read.
    const bool narrow = Responsive::isMobile(this);
    // A property that was never set reads as false, so a wide panel does nothing here at first.
    // The comparison limits restyling to a real switch, and the rows are fitted again because the
    // header's height hint can change with its text size.
    if (m_table->property("narrow").toBool() != narrow) {
        AppStyle::setLook(m_table, "narrow", narrow);
        AppStyle::setLook(m_table->horizontalHeader(), "narrow", narrow);
        fitRows();
    }
}

void DashboardListPanel::fitRows()
{
    const int rows = m_table->model()->rowCount();
    m_empty->setVisible(rows == 0);
    m_table->setVisible(rows > 0);
    // isVisible would be false until the window is shown and the header's height would be missing,
    // so the hidden flag is tested here as well.
    const int header = !m_table->horizontalHeader()->isHidden() ? m_table->horizontalHeader()->sizeHint().height() : 0;
    // Five rows without a header come to 5 * 52 = 260 pixels plus the frame at top and bottom.
    m_table->setFixedHeight(header + rows * kRowHeight + 2 * m_table->frameWidth());
}

}   // namespace dashboard
