/*
 * Drives one table of variant masters from the provider's state. When the provider reports a
 * change, refresh() copies the filtered list into the model, picks the page, passes the selection
 * to the side panel and starts or stops the repaint timer. Taps go the other way: the delegate
 * calls pressed(), which opens a dialog, changes the selection or starts a confirmed delete.
 * relayout() sets m_narrow, which the delegate, controlRect() and spreadColumns() all read. open()
 * resets the provider's view state before it draws and loads.
 */
#include "admin_module/manage_menu/variants/view/manage_variant_screen.h"

#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "admin_module/manage_menu/shared/manage_menu_list_parts.h"
#include "admin_module/manage_menu/variants/state/manage_variant_provider.h"
#include "admin_module/manage_menu/variants/view/add_variant_dialog.h"
#include "admin_module/manage_menu/variants/view/variant_form_panel.h"
#include "localization/app_localizations.h"
#include "shared/responsive.h"
#include "shared/table/painted_rows.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace managevariant {

namespace {

constexpr int kSearchWidth = 500;
constexpr int kPanelWidth = 340;
// Opaque here; paintEvent() sets the alpha to 0.3 before filling.
constexpr QRgb kHeaderTint = 0xFF3BB9B1;

// The table's caption band: the name over the free width, a divider, the
// actions over the fixed column.
class HeaderBand : public QWidget {
public:
    explicit HeaderBand(QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(50);
        auto *row = new QHBoxLayout(this);
        // The bottom pixel stays free of the labels because paintEvent() draws the closing line
        // there.
        row->setContentsMargins(0, 0, 0, 1);
        row->setSpacing(0);
        auto *name = new QLabel(l10n::tr("managemenu_variant_name"), this);
        name->setIndent(16);
        // Ignored keeps a long caption from demanding width, so the stretch factor alone sizes it
        // and the band cannot push the frame wider.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *action = new QLabel(l10n::tr("managemenu_action"), this);
        action->setAlignment(Qt::AlignCenter);
        // The same constant as in spreadColumns(), which keeps the caption above its column.
        action->setFixedWidth(kVariantActionWidth);
        for (QLabel *label : {name, action})
            AppTextStyles::semiBold(14, theme::color(theme::kBlack)).applyTo(label);
        row->addWidget(name, 1);
        row->addWidget(action);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = QColor::fromRgba(kHeaderTint);
        tint.setAlphaF(0.3);
        QPainterPath band;
        // The path joins a fully rounded box with a square lower half, so only the top corners end
        // up round. The two shapes overlap, and the default odd-even rule would leave that overlap
        // unpainted.
        band.setFillRule(Qt::WindingFill);
        const QRectF area = rect();
        band.addRoundedRect(area, 8, 8);
        band.addRect(area.adjusted(0, area.height() / 2, 0, 0));
        painter.fillPath(band, tint);
        // Without antialiasing the one-pixel lines stay sharp instead of spreading over two pixel
        // rows.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(theme::color(theme::kGrey300));
        painter.drawLine(0, height() - 1, width(), height() - 1);
        // The last pixel of the name column, where the delegate also draws its vertical line, so
        // header and rows show one continuous divider.
        const int divider = width() - kVariantActionWidth - 1;
        painter.drawLine(divider, 0, divider, height() - 1);
    }
};

}   // namespace

ManageVariantScreen::~ManageVariantScreen() = default;

ManageVariantScreen::ManageVariantScreen(ManageVariantProvider &provider, QWidget *parent)
    : MasterListScreen(parent), m_provider(provider)
{
    setObjectName(QStringLiteral("ManageVariantScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);

    const managemenu::SearchAndAdd top = managemenu::searchAndAddRow(
        l10n::tr("managemenu_search_variant"), l10n::tr("managemenu_add"), managemenu::plusIcon(), this);
    m_search = top.search;
    m_add = top.add;
    m_add->setObjectName(QStringLiteral("manageVariantAdd"));
    connect(m_add, &QPushButton::clicked, this, &ManageVariantScreen::addVariant);
    column->addLayout(top.row);

    m_spin = new QTimer(this);
    // Twenty repaints a second, but only while refresh() finds a running delete; the timer is not
    // started here.
    m_spin->setInterval(50);
    m_model = newVariantTableModel(this);

    m_tableFrame = new QFrame(this);
    m_tableFrame->setObjectName(QStringLiteral("manageVariantTable"));
    auto *framed = new QVBoxLayout(m_tableFrame);
    framed->setContentsMargins(1, 1, 1, 1);
    framed->setSpacing(0);
    m_header = new HeaderBand(m_tableFrame);
    m_header->setObjectName(QStringLiteral("manageVariantHeader"));
    framed->addWidget(m_header);
    m_view = new QTableView(m_tableFrame);
    m_view->setObjectName(QStringLiteral("manageVariantList"));
    m_view->setModel(m_model);
    paintedrows::setUpView(m_view);
    // Column widths are computed by hand from the viewport, so each resize has to compute them
    // again.
    paintedrows::onViewportResize(m_view, [this] { spreadColumns(); });
    // The delegate gets callbacks instead of values and asks them while painting. A changed answer
    // therefore shows only after a repaint, which refresh() and relayout() request.
    VariantRowState state;
    state.narrow = [this] { return m_narrow; };
    state.editing = [this](int sizeId) {
        const std::optional<ManageVariantModel> &selected = m_provider.selectedVariant();
        return selected && selected->sizeId == sizeId;
    };
    state.deleting = [this](int sizeId) { return m_provider.isDeleting(sizeId); };
    // A view does not own its delegate; the parent passed last does that.
    m_view->setItemDelegate(new VariantRowsDelegate(
        std::move(state), [this](int row, int control) { pressed(row, control); }, m_view));
    framed->addWidget(m_view, 1);
    // QWidget::update has several overloads; the empty qOverload picks the one that repaints the
    // whole viewport.
    connect(m_spin, &QTimer::timeout, m_view->viewport(), qOverload<>(&QWidget::update));

    m_empty = managemenu::emptyListLabel(l10n::tr("managemenu_no_variants_found"), 16, true, this);
    m_empty->setObjectName(QStringLiteral("manageVariantEmpty"));

    auto *body = new QWidget(this);
    QHBoxLayout *row = managemenu::listRow(body, m_empty, m_tableFrame, m_listPages);
    m_panel = new VariantFormPanel(m_provider, body);
    m_panel->setFixedWidth(kPanelWidth);
    row->addWidget(m_panel, 0, Qt::AlignTop);
    addPages(body, column);

    // Every change of the box filters at once.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_provider.filterVariants(text); });
    connect(&m_provider, &ManageVariantProvider::changed, this, &ManageVariantScreen::refresh);
    // Both calls need the widgets, model and timer built above. The refresh shows what the
    // provider already holds, without waiting for its next change.
    refresh();
    relayout();
}

const QList<ManageVariantModel> &ManageVariantScreen::shownVariants() const
{
    return m_model->records();
}

// Gives the rectangle in viewport coordinates, or a null one for a row out of range. On phones the
// action column is hidden and the controls sit in the name cell, hence the choice of column.
QRect ManageVariantScreen::controlRect(int row, VariantControl control) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const int column = m_narrow ? VariantNameColumn : VariantActionColumn;
    return variantControlsIn(m_view->visualRect(m_model->index(row, column)), column, m_narrow)[control];
}

void ManageVariantScreen::refresh()
{
    const QList<ManageVariantModel> &variants = m_provider.filteredVariants();
    m_model->replaceRecords(variants);
    showPages(m_provider.listLoad(), variants.isEmpty());
    // This runs on every change of the provider; setVariant() ignores an unchanged id, so text
    // being typed in the panel survives.
    m_panel->setVariant(m_provider.selectedVariant());
    // Only filtered rows count: a delete on a row the search hides needs no animation.
    const bool busy = std::any_of(variants.cbegin(), variants.cend(), [this](const ManageVariantModel &variant) {
        return m_provider.isDeleting(variant.sizeId);
    });
    // Starting an active timer restarts its interval, so it is touched only when the busy state
    // flips.
    if (busy != m_spin->isActive())
        busy ? m_spin->start() : m_spin->stop();
    // The edit and delete controls follow the selection and the running deletes.
    m_view->viewport()->update();
}

void ManageVariantScreen::pressed(int row, int control)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because the calls below can lead to refresh(), which replaces the model's records.
    const ManageVariantModel variant = m_model->record(row);
    switch (control) {
    case VariantEditControl:
        if (m_narrow) {
            AddVariantDialog::present(this, &m_provider, variant);
        } else {
            const std::optional<ManageVariantModel> &selected = m_provider.selectedVariant();
            // The same control cancels the edit of its own row.
            if (selected && selected->sizeId == variant.sizeId)
                m_provider.selectVariant(std::nullopt);
            else
                m_provider.selectVariant(variant);
        }
        break;
    case VariantDeleteControl:
        // Runs on without being awaited; the empty callback means nothing is left to do here
        // afterwards.
        QCoro::connect(confirmDelete(this, variant), this, [] {});
        break;
    default:
        break;
    }
}

void ManageVariantScreen::addVariant()
{
    AddVariantDialog::present(this, &m_provider, std::nullopt);
}

// Static and holding a QPointer, because the screen can be destroyed while the question is open.
// The variant is taken by value so that it lives in the coroutine after pressed() has returned.
QCoro::Task<> ManageVariantScreen::confirmDelete(QPointer<ManageVariantScreen> screen, ManageVariantModel variant)
{
    auto asking = managemenu::confirmDeleteOf(screen.data(), managemenu::deleteTitle("managemenu_variant"),
                                              variant.sizeName, l10n::tr("managemenu_delete"));
    const bool confirmed = co_await std::move(asking);
    // Left meanwhile: nothing is sent.
    if (!confirmed || !screen || !screen->isVisible())
        co_return;
    auto deleting = screen->m_provider.deleteVariant(std::move(variant));
    // Nothing of the screen is used after this wait, so the pointer needs no second test.
    co_await std::move(deleting);
}

void ManageVariantScreen::open()
{
    // The search is empty by now: nothing selected, a fresh list.
    m_provider.resetViewState();
    // The reset comes first so that the panel receives no selection; rows the provider still holds
    // can show until the load ends.
    refresh();
    load();
}

void ManageVariantScreen::load()
{
    // The callback is empty because results arrive through the provider's changed signal and
    // refresh().
    QCoro::connect(m_provider.getVariants(), this, [] {});
}

void ManageVariantScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    // Set before the steps below, since spreadColumns() and the repaint read it.
    m_narrow = narrow;
    m_add->setVisible(narrow);
    // The whole row beside the add button on phones, a fixed width otherwise.
    m_search->setMinimumWidth(narrow ? 0 : kSearchWidth);
    m_search->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : kSearchWidth);
    m_search->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_header->setVisible(!narrow);
    m_panel->setVisible(!narrow);
    m_tableFrame->setProperty("role", narrow ? QVariant() : QVariant(QStringLiteral("panel")));
    // A style sheet does not re-evaluate its property selectors by itself, so the frame is
    // unpolished and polished for the new role to show.
    m_tableFrame->style()->unpolish(m_tableFrame);
    m_tableFrame->style()->polish(m_tableFrame);
    m_view->setColumnHidden(VariantActionColumn, narrow);
    m_view->verticalHeader()->setDefaultSectionSize(narrow ? kVariantCardHeight : kVariantRowHeight);
    spreadColumns();
    m_view->viewport()->update();
}

void ManageVariantScreen::spreadColumns()
{
    // The viewport's width, not the view's, leaves out a visible vertical scroll bar.
    const int width = m_view->viewport()->width();
    if (m_narrow) {
        m_view->setColumnWidth(VariantNameColumn, width);
        return;
    }
    // The name takes what the fixed column leaves; the lower bound keeps a very small viewport
    // from giving a negative width.
    m_view->setColumnWidth(VariantNameColumn, qMax(0, width - kVariantActionWidth));
    m_view->setColumnWidth(VariantActionColumn, kVariantActionWidth);
}

}   // namespace managevariant
