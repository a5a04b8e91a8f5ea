/*
 * Lists the updated orders in a read-only table of two columns, with a notice above and an OK
 * button below. Everything is built once in the constructor from the list passed in, and nothing
 * refreshes it later. The width is fixed first because the column widths are computed from it, and
 * the table's height follows from its rows up to a cap.
 */
#include "shared/sync_dialogs/sync_orders_dialog.h"

#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDialogWidth = 480;
constexpr int kTableMaxHeight = 260;

}   // namespace

// A missing key or a null value gives "-". An empty string stays empty, because it is convertible
// to text; a value with no text form, such as a nested map, gives "-" too.
QString SyncOrdersDialog::cellText(const QVariantMap &entry, const QString &key)
{
    const QVariant value = entry.value(key);
    if (!value.isValid() || value.isNull())
        return QStringLiteral("-");
    const QString text = value.toString();
    return text.isEmpty() && !value.canConvert<QString>() ? QStringLiteral("-") : text;
}

SyncOrdersDialog::SyncOrdersDialog(QList<QVariantMap> orders, QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(l10n::tr("sync_orders_successful"));
    const double windowWidth = Responsive::windowWidth(parent);
    // Without a parent the dialog keeps the fixed desktop width, whatever the window width reads.
    const bool phone = parent && Responsive::isMobileWidth(windowWidth);
    setFixedWidth(phone ? int(windowWidth) : kDialogWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    auto *head = new QHBoxLayout;
    auto *check = new QLabel(this);
    check->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(28, 28));
    head->addWidget(check);
    auto *title = new QLabel(l10n::tr("sync_orders_successful"), this);
    AppTextStyles::semiBold(18).applyTo(title);
    head->addWidget(title, 1);
    layout->addLayout(head);

    auto *strip = new QLabel(l10n::tr("go_and_check_on_in_progress_tab"), this);
    strip->setWordWrap(true);
    strip->setProperty("role", "notice");
    layout->addWidget(strip);

    auto *heading = new QLabel(
        l10n::tr("updated_orders") + QStringLiteral(" (") + QString::number(orders.size()) + QLatin1Char(')'), this);
    heading->setObjectName(QStringLiteral("heading"));
    AppTextStyles::semiBold(15).applyTo(heading);
    layout->addWidget(heading);

    m_table = new QTableWidget(int(orders.size()), 2, this);
    m_table->setHorizontalHeaderLabels({l10n::tr("order_id"), l10n::tr("customer_name")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    for (int row = 0; row < orders.size(); ++row) {
        // The table takes ownership of the items, so they need no parent or delete.
        m_table->setItem(row, 0, new QTableWidgetItem(cellText(orders.at(row), QStringLiteral("order_id"))));
        m_table->setItem(row, 1, new QTableWidgetItem(cellText(orders.at(row), QStringLiteral("customer_name"))));
    }
    // Columns 1 : 1.2.
    const int tableWidth = width() - 24;
    // Stretched sections ignore explicit widths, so the mode has to change before the first column
    // is sized. At the desktop width, 480 - 24 = 456 and 456 / 2.2 gives 207 for the first column;
    // the last one stretches over the remaining 249 or so.
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->setColumnWidth(0, int(tableWidth / 2.2));
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The height starts with the header and both frame edges, then grows row by row. If those take
    // 32 and a row 30, seven rows give 242 and fit; an eighth makes 272, so the loop stops and the
    // table is held at 260 and scrolls. Stopping there also avoids measuring the rest of a long
    // list.
    int contentHeight = m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth();
    for (int row = 0; row < orders.size() && contentHeight <= kTableMaxHeight; ++row)
        contentHeight += m_table->rowHeight(row);
    m_table->setFixedHeight(std::min(contentHeight, kTableMaxHeight));
    layout->addWidget(m_table);

    m_ok = new QPushButton(l10n::tr("ok"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setProperty("variant", "primary");
    m_ok->setMinimumHeight(theme::kFullWidthButtonHeight);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(m_ok);
}
