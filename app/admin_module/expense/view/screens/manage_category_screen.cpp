/*
 * Shows the expense categories as painted cards with an edit button and a switch, and offers a
 * form to add or rename one. Wide windows keep the form in a pane beside the list; narrow ones
 * open it in a sheet at the bottom of the window. Both forms work on the same m_name controller
 * and the same provider, so press() prepares an edit in one way for either. The drawn buttons are
 * no widgets: the delegate paints them and passes presses to press(). Changes in the provider come
 * back through refresh(), which replaces the model's records.
 */
#include "admin_module/expense/view/screens/manage_category_screen.h"

#include "admin_module/expense/provider/expense_provider.h"
#include "admin_module/expense/view/screens/expense_screen.h"
#include "admin_module/expense/view/widgets/add_category_dialog.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace expense {

namespace {

using CategoryTableModel = RecordTableModel<ExpenseCategoryModel>;

constexpr std::array<int, 1> kCategoryParts = {1};
constexpr int kItemHeight = 64;
constexpr int kSwitchWidth = 40;
constexpr int kSwitchHeight = 24;
constexpr int kEditWidth = 64;
constexpr int kEditHeight = 32;

struct CategoryControls {
    QRect edit;
    QRect toggle;
};

// The one place that knows where a card's controls lie; painting, press handling and controlRect()
// all use it, so what is drawn and what reacts cannot drift apart. It works from the right edge
// inwards. For a card at (0, 0) sized 400 by 56, right() is 399 and the centre's y is 27: the
// switch starts at (345, 15) and the edit button at (269, 11).
CategoryControls categoryControlsOf(const QRect &cell)
{
    const QRect card = paintedrows::cardRect(cell);
    CategoryControls c;
    c.toggle =
        QRect(card.right() - 14 - kSwitchWidth, card.center().y() - kSwitchHeight / 2, kSwitchWidth, kSwitchHeight);
    c.edit = QRect(c.toggle.left() - 12 - kEditWidth, card.center().y() - kEditHeight / 2, kEditWidth, kEditHeight);
    return c;
}

class CategoryDelegate : public paintedrows::PaintedDelegate {
public:
    using PaintedDelegate::PaintedDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast is unchecked, so this delegate may only serve a view that sits directly on a
        // CategoryTableModel, without a proxy model in between.
        const auto *model = static_cast<const CategoryTableModel *>(index.model());
        const ExpenseCategoryModel &category = model->record(index.row());
        // The view uses one painter for many cells, so the pen, brush, font and render hint
        // changed below have to be put back.
        painter->save();
        const QRect card = paintedrows::cardRect(option.rect);
        paintedrows::paintCard(painter, card);
        const CategoryControls c = categoryControlsOf(option.rect);
        const QFont font = AppTextStyles::body(15).font;
        painter->setFont(font);
        painter->setPen(theme::color(theme::kTextPrimary));
        // The 26 is the left inset of 14 plus a gap of 12 before the edit button. With the button
        // at 269 and the card at 0, the name is 243 wide and ends at 257.
        const QRect name(card.left() + 14, card.top(), c.edit.left() - card.left() - 26, card.height());
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(font).elidedText(category.expCategoryName, Qt::ElideRight, name.width()));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(theme::color(theme::kBrandTeal), 1));
        painter->setBrush(Qt::NoBrush);
        // Moving the outline in by half a pixel puts the one pixel wide pen on pixel centres, so
        // antialiasing does not blur the straight edges.
        painter->drawRoundedRect(QRectF(c.edit).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter->setFont(AppTextStyles::semiBold(13).font);
        painter->setPen(theme::color(theme::kBrandTeal));
        painter->drawText(c.edit, Qt::AlignCenter, l10n::tr("edit"));
        paintedrows::paintSwitch(painter, c.toggle, category.isActive());
        painter->restore();
    }

protected:
    // Edit comes first and the switch second. press() tells them apart by number, through
    // EditControl and SwitchControl, so the order here has to agree with those constants.
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &) const override
    {
        const CategoryControls c = categoryControlsOf(cell);
        return {c.edit, c.toggle};
    }
};

}   // namespace

ManageCategoryScreen::ManageCategoryScreen(ExpenseProvider &expenses, QWidget *parent)
    : QWidget(parent), m_expenses(expenses), m_name(new CategoryNameController(this))
{
    setObjectName(QStringLiteral("ManageCategoryScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stays default-constructed when no context is registered, so the screen can be built without
    // one.
    ChromeContext chrome;
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar =
        new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("manage_expense_category"), chrome, this);
    column->addWidget(m_adminBar);
    m_mobileBar = ExpenseScreen::mobileBar(l10n::tr("manage_expense_category"), this);
    column->addWidget(m_mobileBar);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->setSpacing(16);
    auto *listPane = new QVBoxLayout;
    listPane->setSpacing(10);
    auto *addRow = new QHBoxLayout;
    addRow->addStretch(1);
    m_add = new QPushButton(l10n::tr("add_category"), this);
    m_add->setObjectName(QStringLiteral("addCategoryButton"));
    m_add->setProperty("variant", "primary");
    m_add->setMinimumHeight(40);
    // relayout() shows this button on narrow windows only, where the form pane is hidden, so it
    // always opens the sheet. Name and update state are reset first, or the sheet would start with
    // what an earlier edit left behind.
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_name->clear();
        m_expenses.setIsUpdate(false);
        openSheet();
    });
    addRow->addWidget(m_add);
    listPane->addLayout(addRow);

    m_model = new CategoryTableModel(
        {{QStringLiteral("category"), [](const ExpenseCategoryModel &c) { return c.expCategoryName; }}},
        [](const ExpenseCategoryModel &c) { return QString::number(c.id); }, this);
    m_view = paintedrows::listView(
        m_model, kCategoryParts, [] { return true; }, this);
    m_view->setObjectName(QStringLiteral("expenseCategoryListView"));
    // The delegate reports a row and a control number; what a press means is decided in press().
    m_view->setItemDelegate(new CategoryDelegate([this](int row, int control) { press(row, control); }, m_view));

    auto *empty = new QWidget(this);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto *picture = new QLabel(empty);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(
        svgPixmap(QStringLiteral("assets/no_data.svg"), QSize(160, 160), std::nullopt, devicePixelRatioF()));
    emptyColumn->addWidget(picture);
    auto *none = new QLabel(l10n::tr("no_expense_category_found"), empty);
    none->setObjectName(QStringLiteral("noCategoryText"));
    none->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(15).applyTo(none);
    emptyColumn->addWidget(none);
    emptyColumn->addStretch(1);
    m_pages = paintedrows::listPages(m_view, empty, this);
    listPane->addLayout(m_pages, 1);
    body->addLayout(listPane, 1);

    m_divider = new QWidget(this);
    m_divider->setFixedWidth(1);
    // A plain child QWidget does not fill itself from its palette unless told to; without this the
    // dividing line would not be drawn.
    m_divider->setAutoFillBackground(true);
    QPalette line = m_divider->palette();
    line.setColor(QPalette::Window, theme::color(theme::kGrey300));
    m_divider->setPalette(line);
    body->addWidget(m_divider);
    m_formPane = new QWidget(this);
    auto *formColumn = new QVBoxLayout(m_formPane);
    formColumn->setContentsMargins(0, 0, 0, 0);
    // The callback is left empty because this form stays in place after a save; the one in
    // openSheet() passes a callback that closes its sheet.
    m_form = new AddCategoryDialog(m_expenses, *m_name, {}, m_formPane);
    formColumn->addWidget(m_form);
    formColumn->addStretch(1);
    body->addWidget(m_formPane, 1);
    column->addLayout(body, 1);

    // Connecting delivers no signal for the current state, so the layout and the list are brought
    // up to date once by hand.
    connect(&m_expenses, &ExpenseProvider::changed, this, &ManageCategoryScreen::refresh);
    relayout();
    refresh();
}

ManageCategoryScreen::~ManageCategoryScreen() = default;

void ManageCategoryScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    // Showing the screen again does not load again. The timer puts the first load off until the
    // event loop runs next, so the show event is finished by then.
    if (m_loaded)
        return;
    m_loaded = true;
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_expenses.viewExpenseCategory(), this, [] {}); });
}

void ManageCategoryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Chooses between the pane and the sheet: on narrow windows the pane and its divider are hidden
// and the add button appears in their place. The visibilities are set on every call, while the
// list is set up only on the first pass and when the width class changes.
void ManageCategoryScreen::relayout()
{
    const bool narrow = Responsive::isMobileWidth(Responsive::windowWidth(this));
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    m_add->setVisible(narrow);
    m_divider->setVisible(!narrow);
    m_formPane->setVisible(!narrow);
    if (narrow == m_narrow && m_laidOut)
        return;
    m_laidOut = true;
    // Also read by press(), to decide whether an edit needs the sheet.
    m_narrow = narrow;
    // A fixed `true` and one height for both cases, since the delegate draws the same card at
    // either width.
    paintedrows::showNarrow(m_view, kCategoryParts, true, kItemHeight, kItemHeight);
}

void ManageCategoryScreen::refresh()
{
    m_model->replaceRecords(m_expenses.expenseCategoryList());
    // The switches are painted and not widgets, so the cells have to be drawn again to show a new
    // status.
    m_view->viewport()->update();
    // isLoading() is also true while the expense list is loading, not just for the categories.
    paintedrows::showListPage(m_pages, m_expenses.isLoading(), m_expenses.expenseCategoryList().isEmpty());
}

int ManageCategoryScreen::shownPage() const
{
    return m_pages->currentIndex();
}

// Set by openSheet() and put back to null when the sheet is destroyed.
QDialog *ManageCategoryScreen::sheet() const
{
    return m_sheet;
}

// Opens the form as a dialog along the bottom of the window. The dialog deletes itself when it
// closes, so callers must not delete the returned pointer or hold on to it past that.
QDialog *ManageCategoryScreen::openSheet()
{
    QWidget *host = window();
    auto *sheet = new QDialog(host);
    sheet->setObjectName(QStringLiteral("categorySheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    AppStyle::paintWhite(sheet);
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(12, 12, 12, 12);
    // Guards the callback below, which may be called when the sheet is already gone.
    QPointer<QDialog> guard(sheet);
    column->addWidget(new AddCategoryDialog(
        m_expenses, *m_name,
        [guard] {
            if (guard)
                guard->accept();
        },
        sheet));
    const QRect area = host->geometry();
    // On the window's bottom edge, above an on-screen keyboard that takes the lower part.
    const int height = 264;
    // The sheet takes the window's full width and its lowest 264 pixels: in a window at (0, 0)
    // sized 400 by 800 it starts at y 536.
    sheet->setGeometry(area.x(), area.y() + area.height() - height, area.width(), height);
    m_sheet = sheet;
    QPointer<ManageCategoryScreen> self(this);
    // Clears the stored pointer, so that sheet() does not hand out a deleted dialog.
    connect(sheet, &QObject::destroyed, this, [self] {
        if (self)
            self->m_sheet = nullptr;
    });
    dialogparts::presentDismissible(sheet, this);
    return sheet;
}

// Handles a press on a painted control. Rows outside the model are ignored, and so is a control
// number that is neither of the two known ones.
void ManageCategoryScreen::press(int row, int control)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, not a reference: a change in the provider leads to refresh(), which replaces the
    // model's records and could do so while the calls below still need this one.
    const ExpenseCategoryModel category = m_model->record(row);
    // The opposite of the present status is sent: "0" for an active category, "1" for an inactive
    // one.
    if (control == SwitchControl) {
        // The switch follows the list, which the reload after a change brings.
        QCoro::connect(m_expenses.changeExpenseCateStatus(category.id, category.isActive() ? QStringLiteral("0")
                                                                                           : QStringLiteral("1")),
                       this, [] {});
        return;
    }
    // The id is set last, so the name field already holds the category's name when the update gets
    // its target. On wide windows the form is in view beside the list and nothing needs to open.
    if (control == EditControl) {
        m_expenses.setIsUpdate(true);
        m_name->setText(category.expCategoryName);
        m_expenses.setIsUpdate(true, category.id);
        if (m_narrow)
            openSheet();
    }
}

// Gives a control's place in the coordinates of the list's viewport, or an empty rectangle for a
// row that does not exist. It is worked out from the cell's present position, so it changes when
// the list scrolls.
QRect ManageCategoryScreen::controlRect(int row, Control control) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const CategoryControls c = categoryControlsOf(m_view->visualRect(m_model->index(row, 0)));
    return control == EditControl ? c.edit : c.toggle;
}

}   // namespace expense
