#include "admin_module/manage_menu/extras/view/manage_extra_screen.h"

#include "admin_module/manage_menu/extras/state/manage_extra_controller.h"
#include "admin_module/manage_menu/extras/view/extra_cards.h"
#include "admin_module/manage_menu/extras/view/extra_forms.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/loader/common_loader.h"
#include "shared/responsive.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace manageextra {

namespace {

enum Page { LoaderPage = 0, BodyPage = 1 };

constexpr int kSearchWidth = 360;
constexpr int kPanelWidth = 360;

QIcon plusMark()
{
    QPixmap mark(36, 36);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(18, 6, 18, 30);
    painter.drawLine(6, 18, 30, 18);
    painter.end();
    return QIcon(mark);
}

}   // namespace

ManageExtraScreen::ManageExtraScreen(std::unique_ptr<ManageExtraController> controller, QWidget *parent)
    : QWidget(parent), m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("ManageExtraScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(15);

    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    m_search = new managemenu::ManageMenuSearchField(l10n::tr("managemenu_search_extra"), {}, this);
    top->addWidget(m_search, 1);
    managemenu::ManageMenuButton::Look look;
    look.height = theme::kSearchFieldHeight;
    m_add = new managemenu::ManageMenuButton(l10n::tr("managemenu_add"), plusMark(), look, this);
    m_add->setObjectName(QStringLiteral("manageExtraAdd"));
    connect(m_add, &QPushButton::clicked, this, &ManageExtraScreen::addCategory);
    top->addWidget(m_add);
    top->addStretch(0);
    column->addLayout(top);

    ExtraListActions actions;
    actions.editCategory = [this](const ManageExtraCategoryModel &category) { editCategory(category); };
    actions.deleteCategory = [this](const ManageExtraCategoryModel &category) { deleteCategory(category); };
    actions.openItemForm = [this](const ManageExtraCategoryModel &category,
                                  const std::optional<ManageExtraItemModel> &item) { openItemForm(category, item); };
    actions.deleteItem = [this](const ManageExtraCategoryModel &category, const ManageExtraItemModel &item) {
        deleteItem(category, item);
    };

    auto *body = new QWidget(this);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_list = new ExtraCategoryGroupList(*m_controller, std::move(actions), body);
    row->addWidget(m_list, 1);
    auto *panelScroll = new QScrollArea(body);
    panelScroll->setObjectName(QStringLiteral("extraPanelScroll"));
    panelScroll->setWidgetResizable(true);
    panelScroll->setFrameShape(QFrame::NoFrame);
    panelScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    panelScroll->setFixedWidth(kPanelWidth);
    auto *panelHolder = new QWidget(panelScroll);
    auto *panelColumn = new QVBoxLayout(panelHolder);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    m_panel = new ExtraCategoryFormPanel(
        *m_controller, [this] { setEditing(std::nullopt); }, panelHolder);
    panelColumn->addWidget(m_panel);
    panelColumn->addStretch(1);
    panelScroll->setWidget(panelHolder);
    m_panelScroll = panelScroll;
    row->addWidget(panelScroll);

    m_pages = new QStackedLayout;
    m_pages->addWidget(commonLoader(this));
    m_pages->addWidget(body);
    column->addLayout(m_pages, 1);

    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->filterCategories(text); });
    connect(m_controller.get(), &ManageExtraController::changed, this, &ManageExtraScreen::refresh);
    relayout();
    refresh();
}

ManageExtraScreen::~ManageExtraScreen()
{
    // Requests still running end quietly; the holder goes after them.
    m_controller->dispose();
    ManageExtraController *holder = m_controller.release();
    holder->setParent(nullptr);
    holder->deleteLater();
}

bool ManageExtraScreen::isLoaderShown() const
{
    return m_pages->currentIndex() == LoaderPage;
}

void ManageExtraScreen::refresh()
{
    m_pages->setCurrentIndex(m_controller->isLoading() ? LoaderPage : BodyPage);
    m_list->showCategories(m_controller->filteredCategories(), m_compact);
}

void ManageExtraScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ManageExtraScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_opened)
        return;
    m_opened = true;
    // Right after it is built: an empty search and a fresh list.
    QTimer::singleShot(0, this, [this] {
        const QSignalBlocker quiet(m_search);
        m_search->clear();
        m_controller->resetViewState();
        QCoro::connect(m_controller->getExtras(), this, [] {});
    });
}

void ManageExtraScreen::relayout()
{
    const bool narrow = Responsive::isMobile(this);
    const bool compact = !Responsive::isLargeScreen(this);
    m_add->setVisible(narrow);
    if (narrow)
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
    else
        m_search->setFixedWidth(kSearchWidth);
    m_search->setMinimumWidth(narrow ? 0 : kSearchWidth);
    m_panelScroll->setVisible(!narrow);
    m_narrow = narrow;
    if (compact != m_compact) {
        m_compact = compact;
        refresh();
    }
}

void ManageExtraScreen::setEditing(std::optional<ManageExtraCategoryModel> category)
{
    m_editing = std::move(category);
    m_panel->setCategory(m_editing);
}

void ManageExtraScreen::addCategory()
{
    auto *dialog = new ExtraCategoryFormDialog(*m_controller, std::nullopt, window());
    dialog->adjustSize();
    dialogparts::presentDismissible(dialog, this);
}

void ManageExtraScreen::editCategory(const ManageExtraCategoryModel &category)
{
    if (!m_narrow) {
        setEditing(category);
        return;
    }
    auto *dialog = new ExtraCategoryFormDialog(*m_controller, category, window());
    dialog->adjustSize();
    dialogparts::presentDismissible(dialog, this);
}

void ManageExtraScreen::openItemForm(const ManageExtraCategoryModel &category,
                                     const std::optional<ManageExtraItemModel> &item)
{
    auto *dialog = new ExtraItemFormDialog(*m_controller, category.customCatId, category.customCatName, item, window());
    dialog->adjustSize();
    dialogparts::presentDismissible(dialog, this);
}

void ManageExtraScreen::deleteCategory(const ManageExtraCategoryModel &category)
{
    QCoro::connect(confirmDeleteCategory(this, category), this, [] {});
}

void ManageExtraScreen::deleteItem(const ManageExtraCategoryModel &category, const ManageExtraItemModel &item)
{
    QCoro::connect(confirmDeleteItem(this, category, item), this, [] {});
}

QCoro::Task<> ManageExtraScreen::confirmDeleteCategory(QPointer<ManageExtraScreen> screen,
                                                       ManageExtraCategoryModel category)
{
    const QString title = l10n::tr("managemenu_delete") + QLatin1Char(' ') + l10n::tr("managemenu_extra_category");
    const QString message = l10n::tr("managemenu_are_you_sure_you_want_to_delete") + QStringLiteral(" '")
                            + category.customCatName + QStringLiteral("'?");
    auto *dialog = new managemenu::DeleteConfirmDialog(title, message, l10n::tr("managemenu_delete"), screen->window());
    QWidget *host = screen;
    auto asking = awaitDialog(dialog, [dialog, host] { dialogparts::presentDismissible(dialog, host); });
    const int answer = co_await std::move(asking);
    if (answer != QDialog::Accepted || !screen)
        co_return;
    const qint64 id = category.customCatId;
    QPointer<ManageExtraController> controller = screen->m_controller.get();
    auto deleting = controller->deleteCategory(std::move(category));
    const bool deleted = co_await std::move(deleting);
    // The panel leaves the rename of a category that is gone.
    if (deleted && screen && screen->isVisible() && screen->m_editing && screen->m_editing->customCatId == id)
        screen->setEditing(std::nullopt);
}

QCoro::Task<> ManageExtraScreen::confirmDeleteItem(QPointer<ManageExtraScreen> screen,
                                                   ManageExtraCategoryModel category, ManageExtraItemModel item)
{
    const QString title = l10n::tr("managemenu_delete") + QLatin1Char(' ') + l10n::tr("managemenu_extra");
    const QString message = l10n::tr("managemenu_are_you_sure_you_want_to_delete") + QStringLiteral(" '")
                            + item.ingredientName + QStringLiteral("'?");
    auto *dialog = new managemenu::DeleteConfirmDialog(title, message, l10n::tr("managemenu_delete"), screen->window());
    QWidget *host = screen;
    auto asking = awaitDialog(dialog, [dialog, host] { dialogparts::presentDismissible(dialog, host); });
    const int answer = co_await std::move(asking);
    if (answer != QDialog::Accepted || !screen)
        co_return;
    QPointer<ManageExtraController> controller = screen->m_controller.get();
    auto deleting = controller->deleteItem(std::move(category), std::move(item));
    co_await std::move(deleting);
}

}   // namespace manageextra
