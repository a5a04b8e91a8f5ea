/*
 * Lets the user narrow the item list by category and by name. Both fields only pass their value to
 * the provider, which filters and emits changed(); that signal comes back here to rebuild the
 * drop-down when its entries differ and to select the provider's category. The choice is therefore
 * kept in the provider, while this widget remembers the entries it last showed. setNarrow()
 * switches the same two fields between a row and a column.
 */
#include "admin_module/ai_glintfold/view/ai_glintfold_header_widget.h"

#include "admin_module/ai_glintfold/controller/ai_glintfold_provider.h"
#include "core/utils/text_form.h"
#include "localization/app_localizations.h"
#include "shared/icons.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>

namespace aiglintfold {

namespace {

constexpr int kNameRoom = 300;

}   // namespace

AiGlintfoldHeaderWidget::AiGlintfoldHeaderWidget(AiGlintfoldProvider &tool, QWidget *parent)
    : QWidget(parent), m_tool(tool)
{
    setObjectName(QStringLiteral("aiGlintfoldHeader"));
    m_row = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_row->setContentsMargins(0, 0, 0, 0);

    m_categories = new QComboBox(this);
    m_categories->setObjectName(QStringLiteral("categoryDropdown"));
    m_categories->setFixedHeight(kFieldHeight);
    m_categories->view()->setTextElideMode(Qt::ElideRight);
    // Long names do not widen the field: they are cut.
    m_categories->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_categories->setMinimumContentsLength(8);
    AppTextStyles::body(14).applyTo(m_categories);
    // activated comes only from the user's choice, so selecting an entry from refreshCategories()
    // does not filter again.
    connect(m_categories, &QComboBox::activated, this, [this](int index) {
        const QString value = m_categories->itemData(index).toString();
        if (!value.isEmpty())
            m_tool.filterByCategory(value);
    });
    m_row->addWidget(m_categories);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchItemWidget"));
    m_search->setProperty("variant", "search");
    m_search->setPlaceholderText(l10n::tr("managemenu_search_item_name"));
    m_search->setFixedHeight(kFieldHeight);
    m_search->setTextMargins(8, 0, 0, 0);
    m_search->addAction(searchIcon(theme::color(theme::kBrandTeal)), QLineEdit::TrailingPosition);
    AppTextStyles::body(14).applyTo(m_search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_tool.searchItem(text); });
    m_row->addWidget(m_search);

    connect(&m_tool, &AiGlintfoldProvider::changed, this, &AiGlintfoldHeaderWidget::refreshCategories);
    // The provider may have its categories already, so the first fill cannot wait for a signal.
    refreshCategories();
    setNarrow(false);
}

QSize AiGlintfoldHeaderWidget::sizeHint() const
{
    const QSize natural = QWidget::sizeHint();
    // Side by side, the hint is both fields at full width plus the 12 of spacing, so a parent that
    // follows it leaves neither field cut short.
    return m_narrow ? natural : QSize(2 * kWideFieldWidth + m_row->spacing(), natural.height());
}

void AiGlintfoldHeaderWidget::setNarrow(bool narrow)
{
    m_narrow = narrow;
    m_row->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_row->setSpacing(narrow ? 10 : 12);
    updateGeometry();
    // At most their width side by side, narrower where the window is.
    for (QWidget *field : {static_cast<QWidget *>(m_categories), static_cast<QWidget *>(m_search)}) {
        field->setMinimumWidth(0);
        // QWIDGETSIZE_MAX lifts the cap that the wide layout set; without it the stacked fields
        // would stay at kWideFieldWidth.
        field->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : kWideFieldWidth);
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

AiGlintfoldHeaderWidget::Entries AiGlintfoldHeaderWidget::entries() const
{
    // The value "0" is the provider's mark for no category filter, so this entry must carry it.
    Entries list{{l10n::tr("managemenu_all_categories"), QStringLiteral("0")}};
    for (const Json &category : m_tool.categoryList()) {
        const QString id = textform::text(category, "id");
        const QString name = textform::text(category, "cate_name");
        if (!id.isEmpty() && !name.isEmpty())
            list.append({name, id});
    }
    return list;
}

void AiGlintfoldHeaderWidget::refreshCategories()
{
    const Entries now = entries();
    // changed() also fires for photo work and searches, so the list is rebuilt only when the
    // entries differ.
    if (now != m_shown) {
        m_shown = now;
        // clear() and the first addItem() move the current index; signals are held so that
        // listeners do not take this for a choice.
        const QSignalBlocker quiet(m_categories);
        m_categories->clear();
        const QFontMetrics metrics(m_categories->font());
        for (const auto &[name, id] : std::as_const(m_shown)) {
            m_categories->addItem(metrics.elidedText(name, Qt::ElideRight, kNameRoom), id);
            if (metrics.horizontalAdvance(name) > kNameRoom)
                m_categories->setItemData(m_categories->count() - 1, name, Qt::ToolTipRole);
        }
    }
    // A chosen category that the list no longer offers shows none.
    const int shown = m_categories->findData(m_tool.selectedCategoryId());
    // After a rebuild the index points at the first entry, so the provider's choice is set again.
    // findData() gives -1 for an unknown id, which clears the field.
    if (shown != m_categories->currentIndex()) {
        const QSignalBlocker quiet(m_categories);
        m_categories->setCurrentIndex(shown);
    }
}

}   // namespace aiglintfold
