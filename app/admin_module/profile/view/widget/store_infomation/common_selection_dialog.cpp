/*
 * Lets the user search a list and choose one entry or several. Typing narrows m_items to
 * m_filtered, and rebuild() draws the rows from m_filtered and their ticks from m_tempSelected. A
 * tap is turned from a row number into an id through m_filtered, so list and filter must keep the
 * same order. The selection is kept apart from the filter, so entries hidden by a search stay
 * chosen.
 */
#include "admin_module/profile/view/widget/store_infomation/common_selection_dialog.h"

#include "shared/dialogs/dialog_parts.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace profile {

// m_filtered is copied from m_items, not from the argument, which has been moved from by then.
// This works because the class declares m_items before m_filtered, and members are initialised in
// that order.
CommonSelectionDialog::CommonSelectionDialog(const QString &title, QList<SelectionItem> items,
                                             QList<QVariant> selectedIds, bool isMultiSelect, QWidget *parent)
    : QDialog(parent), m_items(std::move(items)), m_tempSelected(std::move(selectedIds)), m_filtered(m_items),
      m_isMultiSelect(isMultiSelect)
{
    setObjectName(QStringLiteral("CommonSelectionDialog"));
    setModal(true);
    setMaximumWidth(500);
    setMinimumWidth(360);
    setStyleSheet(QStringLiteral("#CommonSelectionDialog{background:white;border-radius:12px;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto *header = new QHBoxLayout;
    auto *heading = new QLabel(title, this);
    heading->setStyleSheet(QStringLiteral("font-size:16px;font-weight:bold;"));
    header->addWidget(heading, 1);
    QToolButton *close = dialogparts::circleCloseButton(this);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    auto *searchRow = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("selectionSearch"));
    m_search->setPlaceholderText(l10n::tr("restaurant_profile_search"));
    m_search->setMinimumHeight(38);
    m_search->addAction(
        dialogparts::tintedIcon(style(), QStyle::SP_FileDialogContentsView, QColor(0x75, 0x75, 0x75), 16),
        QLineEdit::LeadingPosition);
    searchRow->addWidget(m_search, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("selectionClear"));
    m_clear->setText(QStringLiteral("\u2715"));
    m_clear->hide();
    // Clearing the field emits textChanged, so onSearch() brings the full list back and hides this
    // button again.
    connect(m_clear, &QToolButton::clicked, m_search, &QLineEdit::clear);
    searchRow->addWidget(m_clear);
    column->addLayout(searchRow);
    connect(m_search, &QLineEdit::textChanged, this, &CommonSelectionDialog::onSearch);

    auto *listArea = new QWidget(this);
    m_listPages = new QStackedLayout(listArea);
    m_list = new QListWidget(listArea);
    m_list->setObjectName(QStringLiteral("selectionList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_empty = new QLabel(l10n::tr("restaurant_profile_no_results_found"), listArea);
    m_empty->setAlignment(Qt::AlignCenter);
    m_listPages->addWidget(m_list);
    m_listPages->addWidget(m_empty);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Takes at most 40 % of the usable screen height, so 1000 pixels give 400. Without a screen,
    // 800 is assumed, which gives 320.
    listArea->setMaximumHeight(int((screen ? screen->availableGeometry().height() : 800) * 0.4));
    listArea->setMinimumHeight(160);
    column->addWidget(listArea, 1);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { tapRow(m_list->row(item)); });

    // Only this mode needs a footer, as a single choice closes on the tap. m_count stays null
    // otherwise, and rebuild() tests for that.
    if (m_isMultiSelect) {
        column->addWidget(dialogparts::divider(this));
        auto *footer = new QHBoxLayout;
        m_count = new QLabel(this);
        m_count->setObjectName(QStringLiteral("selectionCount"));
        m_count->setStyleSheet(QStringLiteral("color:#757575;font-size:13px;"));
        footer->addWidget(m_count, 1);
        auto *cancel = new QPushButton(l10n::tr("restaurant_profile_cancel"), this);
        cancel->setObjectName(QStringLiteral("selectionCancel"));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        footer->addWidget(cancel);
        auto *done = new QPushButton(l10n::tr("restaurant_profile_done"), this);
        done->setObjectName(QStringLiteral("selectionDone"));
        done->setProperty("variant", "primary");
        connect(done, &QPushButton::clicked, this, &QDialog::accept);
        footer->addWidget(done);
        column->addLayout(footer);
    }
    rebuild();
}

bool CommonSelectionDialog::holds(const QList<QVariant> &ids, const QVariant &id)
{
    // The kinds are compared first because QVariant's own comparison can match different number
    // types, such as the int 3 and the double 3.0.
    for (const QVariant &held : ids)
        if (held.typeId() == id.typeId() && held == id)
            return true;
    return false;
}

// Filters from the full list each time, so deleting a letter brings entries back. Both sides are
// lowered, so "EUR" finds "Euro"; subtitles are not searched.
void CommonSelectionDialog::onSearch()
{
    const QString text = m_search->text().toLower();
    m_clear->setVisible(!text.isEmpty());
    m_filtered.clear();
    for (const SelectionItem &item : m_items)
        if (text.isEmpty() || item.title.toLower().contains(text))
            m_filtered.append(item);
    rebuild();
}

// Removes the id if it is held and otherwise appends it, so chosen() lists newly ticked entries
// last. With 4 and 7 held, tapping 4 leaves 7, and tapping 4 again gives 7, 4.
void CommonSelectionDialog::toggle(const QVariant &id)
{
    for (qsizetype i = 0; i < m_tempSelected.size(); ++i)
        if (m_tempSelected[i].typeId() == id.typeId() && m_tempSelected[i] == id) {
            m_tempSelected.removeAt(i);
            rebuild();
            return;
        }
    m_tempSelected.append(id);
    rebuild();
}

void CommonSelectionDialog::tapRow(int row)
{
    // A row outside the filtered list, such as the -1 for an item not found, is ignored.
    if (row < 0 || row >= m_filtered.size())
        return;
    const QVariant id = m_filtered[row].id();
    if (!m_isMultiSelect) {
        // Replaces the earlier choice rather than adding to it, so an accepted tap leaves exactly
        // one id.
        m_tempSelected = {id};
        accept();
        return;
    }
    toggle(id);
}

// Draws the rows anew from the filter and the selection. A click right on a check box also flips
// the item's own state; setting the state from m_tempSelected here makes the selection decide.
void CommonSelectionDialog::rebuild()
{
    m_list->clear();
    for (const SelectionItem &item : m_filtered) {
        const bool ticked = holds(m_tempSelected, item.id());
        QString text = item.title;
        if (item.subtitle)
            text += QLatin1Char('\n') + *item.subtitle;
        auto *row = new QListWidgetItem(text, m_list);
        // Rows with a second line get 52 pixels, the others 40.
        row->setSizeHint(QSize(0, item.subtitle ? 52 : 40));
        if (m_isMultiSelect) {
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        } else if (ticked) {
            row->setForeground(QColor(0xFF009688));
            row->setText(text + QStringLiteral("   \u2713"));
        }
    }
    m_listPages->setCurrentWidget(m_filtered.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
    // Counts the whole selection, including entries the search hides at the moment.
    if (m_count)
        m_count->setText(QString::number(m_tempSelected.size()) + l10n::tr("restaurant_profile_selected"));
}

}   // namespace profile
