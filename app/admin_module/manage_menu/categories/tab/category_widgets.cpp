/*
 * Supplies the parts that tree rows and phone cards share: the test for items, the thumbnail, the
 * action buttons and the delete confirmation. The buttons work on a copy of the category and ask
 * the state only whether a change or deletion is running, so other data stays as built until the
 * tab replaces the row. Requests to the state are coroutines the click handlers start without
 * waiting. Because a row can be replaced while one runs, the code that continues afterwards checks
 * a guarded pointer first.
 */
#include "admin_module/manage_menu/categories/tab/category_widgets.h"

#include "admin_module/manage_menu/categories/dialogs/add_category_dialog.h"
#include "admin_module/manage_menu/categories/dialogs/category_image_url.h"
#include "admin_module/manage_menu/categories/state/manage_category_provider.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "admin_module/manage_menu/shared/manage_menu_row_controls.h"
#include "core/di/service_registry.h"
#include "core/image/network_image_cache.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace managecategory {

namespace {

// Searches the category and all its descendants, stopping at the first with at least one item.
// Drinks with 0 items and a sub-category Wine with 3 gives true. A missing count is taken as 0.
bool anyItems(const ManageCategoryItemModel &category)
{
    if (category.itemCount.value_or(0) >= 1)
        return true;
    return std::any_of(category.children.begin(), category.children.end(), anyItems);
}

}   // namespace

// Decides whether a row offers deletion. If a search leaves Drinks without its sub-category Wine,
// which has 3 items, the passed record alone would give false, while the loaded one gives true.
// The passed record is used when it has no id or the id is not in the loaded list.
bool holdsItems(const ManageCategoryProvider &state, const ManageCategoryItemModel &category)
{
    // The full record: a search may hide the descendant that holds items.
    if (category.id) {
        if (const std::optional<ManageCategoryItemModel> full = state.findCategoryById(*category.id))
            return anyItems(*full);
    }
    return anyItems(category);
}

CategoryThumbnail::CategoryThumbnail(const std::optional<QString> &imageName, int size, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("categoryThumbnail"));
    setFixedSize(size, size);
    const QString name = imageName.value_or(QString()).trimmed();
    NetworkImageCache *cache = getIt().find<NetworkImageCache>();
    // Without a name, or without a registered cache, nothing is requested and no spinner is made.
    if (name.isEmpty() || !cache)
        return;
    // Set before load(), so that even a callback that came at once would leave it false.
    m_loading = true;
    m_spinner = new ProgressSpinner(16, QColor(theme::kBrandTeal), this);
    // Centres the spinner: in a 48 pixel square it starts at (48 - 16) / 2 = 16.
    m_spinner->move((size - 16) / 2, (size - 16) / 2);
    // A null image ends the loading too, and paintEvent() then draws the picture icon.
    cache->load(categoryImageUrl(name), this, [this](const QImage &image) {
        m_image = image;
        m_loading = false;
        if (m_spinner)
            m_spinner->hide();
        update();
    });
}

// Paints from back to front: grey box, then picture or icon, then border. While loading there is
// only the box, with the spinner as a child widget above it.
void CategoryThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half-pixel inset puts the one-pixel border on whole pixels; for size 48 the box runs
    // from 0.5 to 47.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(box, 8, 8);
    painter.fillPath(clip, QColor(theme::kGrey100));
    if (!m_image.isNull()) {
        painter.save();
        painter.setClipPath(clip);
        // Cover the square, cut to it.
        const QSize scaled = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        // A 200 x 100 picture in a 48 pixel square is scaled to 96 x 48 and starts at x = (48 -
        // 96) / 2 = -24, so 24 pixels are cut off on either side.
        const QRect target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(),
                           scaled.height());
        painter.drawImage(target, m_image);
        // Lifts the clip, which would otherwise cut away the outer half of the border.
        painter.restore();
    } else if (!m_loading) {
        const QPixmap icon = managemenu::lineIcon(managemenu::LineIcon::picture, QColor(0x70, 0x80, 0x90), 24);
        painter.drawPixmap((width() - 24) / 2, (height() - 24) / 2, icon);
    }
    painter.setPen(QPen(QColor(theme::kGrey300), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 8, 8);
}

CategoryActionButtons::CategoryActionButtons(ManageCategoryProvider &state, ManageCategoryItemModel category,
                                             bool hasItems, int spacing, QWidget *parent)
    : QWidget(parent), m_state(state), m_category(std::move(category))
{
    setObjectName(QStringLiteral("categoryActions"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);

    m_switch = new managemenu::ManageMenuStatusSwitch(this);
    m_switch->setValue(m_category.isActive());
    row->addWidget(m_switch);
    connect(m_switch, &managemenu::ManageMenuStatusSwitch::changeRequested, this, [this](bool on) {
        // The change may end, and the list be rebuilt, before this returns.
        const QPointer<CategoryActionButtons> self(this);
        auto switching = m_state.updateStatusOfCategory(QString::number(m_category.id.value_or(0)),
                                                        on ? QStringLiteral("1") : QStringLiteral("0"));
        Q_UNUSED(switching);
        // Shows the switch as loading while the request runs. If it has already ended, the switch
        // returns to the value the row was built with.
        if (self)
            refresh();
    });

    m_edit = new managemenu::ManageMenuEditButton(this);
    m_edit->setToolTip(l10n::tr("managemenu_edit_category"));
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        // A missing parent counts as 0, meaning top level: parent 7 opens the dialog as a
        // sub-category under 7, no parent as a main category.
        const qint64 parentId = m_category.parentId.value_or(0);
        // Over the window: the reload after the save rebuilds this row.
        CategoryDialogHelpers::showAddCategoryDialog(window(), m_state, parentId != 0, parentId, m_category);
    });
    row->addWidget(m_edit);

    // With items anywhere in the category or below it, the button is not made at all, and m_delete
    // is not set here.
    if (!hasItems) {
        m_delete = new managemenu::ManageMenuDeleteButton(this);
        // As the row was built: the state rebuilds the row when it changes.
        connect(m_delete, &QAbstractButton::clicked, this, [this] {
            auto asking =
                showDeleteCategoryDialog(this, m_state, m_category, m_state.isDeletingId(m_category.id.value_or(0)));
            Q_UNUSED(asking);
        });
        row->addWidget(m_delete);
    }
    refresh();
}

// Also called by the tab when the state changes without a rebuild. m_category is never updated, so
// a new status shows only once the reload has replaced the row.
void CategoryActionButtons::refresh()
{
    const bool busy = m_state.isUpdatingStatusCategoryId(m_category.id.value_or(0));
    m_switch->setLoading(busy);
    // A refused change puts the switch back.
    if (!busy)
        m_switch->setValue(m_category.isActive());
}

// `category` is taken by value because the coroutine outlives the call and the row it came from.
// `isDeleting` is the state at the click and is not followed while the dialog is open.
QCoro::Task<> showDeleteCategoryDialog(QWidget *row, ManageCategoryProvider &state, ManageCategoryItemModel category,
                                       bool isDeleting)
{
    const QPointer<QWidget> shown(row);
    const QString message = l10n::tr("managemenu_are_you_sure_you_want_to_delete") + QLatin1Char(' ')
                            + l10n::tr("managemenu_category") + QStringLiteral(" '")
                            + category.cateName.value_or(QString()) + QStringLiteral("'?");
    auto *dialog = new managemenu::DeleteConfirmDialog(l10n::tr("managemenu_delete_category"), message, {}, row);
    dialog->setBusy(isDeleting);
    auto waiting = awaitDialog(dialog, [dialog, shown] { dialogparts::presentDismissible(dialog, shown.data()); });
    const int answer = co_await std::move(waiting);
    // Anything but acceptance ends here, and so does a row that was destroyed while the dialog was
    // open.
    if (answer != QDialog::Accepted || !shown)
        co_return;
    auto deleting = state.deleteCategory(category.id.value_or(0));
    co_await std::move(deleting);
}

}   // namespace managecategory
