/*
 * Lists the expenses as a table on wide windows and as cards on narrow ones, from one model and
 * one delegate. The m_narrow flag decides the form: relayout() sets it from the window's width,
 * and the view and the delegate read it. One set of functions works out where the print, edit and
 * delete icons lie, both for painting and for controlRect(), so the two agree. press() acts on
 * ExpenseProvider, whose changed signal leads back to refresh(), which refills the model and picks
 * the page.
 */
#include "admin_module/expense/view/widgets/expense_table.h"

#include "admin_module/expense/model/expense_model.h"
#include "admin_module/expense/provider/expense_provider.h"
#include "admin_module/expense/view/widgets/delete_expense_dialog.h"
#include "admin_module/expense/view/widgets/expense_form.h"
#include "core/prefs/app_pref.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

#include <array>

namespace expense {

namespace {

using ExpenseTableModel = RecordTableModel<ExpenseModel>;

// This order is shared by hand with kParts, the captions and the model's columns; a new or moved
// column has to change in all four.
enum Column { DateColumn, TimeColumn, CategoryColumn, AmountColumn, ReasonColumn, PaymentColumn, ActionColumn };

// Given to both the captions and the view, so that heads and cells divide the width alike. The
// shares add up to 17, of which the reason takes 4.
constexpr std::array<int, 7> kParts = {2, 2, 2, 2, 4, 2, 3};
constexpr int kIconSize = 30;
constexpr int kControlGap = 10;
constexpr int kRowHeight = 56;
constexpr int kCardHeight = 140;

QString currency()
{
    // Cards read the currency at each paint; the caption takes it once, when the table is built.
    return AppPref::getShopCurrency().value_or(QString());
}

// The controls side by side; the edit one only for the admin.
std::array<QRect, 3> controlsFrom(int right, int middle)
{
    const bool admin = AppPref::getIsAdminLogin();
    const int count = admin ? 3 : 2;
    // Three icons take 3 * 30 + 2 * 10 = 110, two take 70. With `right` at 155 the admin's icons
    // start at 45, 85 and 125; without the edit icon the other two start at 85 and 125.
    int left = right - (count * kIconSize + (count - 1) * kControlGap);
    std::array<QRect, 3> out;
    for (int control = 0; control < 3; ++control) {
        // The slot keeps its empty rectangle, so an index means the same control for admins and
        // others.
        if (control == ExpenseTable::EditControl && !admin)
            continue;
        out[control] = QRect(left, middle - kIconSize / 2, kIconSize, kIconSize);
        left += kIconSize + kControlGap;
    }
    return out;
}

std::array<QRect, 3> controlsOf(const QRect &cell, bool narrow)
{
    if (narrow) {
        // On a card the icons sit at the lower right, their middle 10 + 15 = 25 above the card's
        // bottom: a bottom of 139 gives middle 114 and icons starting at 99.
        const QRect card = paintedrows::cardRect(cell);
        return controlsFrom(card.right() - 12, card.bottom() - 10 - kIconSize / 2);
    }
    const bool admin = AppPref::getIsAdminLogin();
    // Has to match the width worked out in controlsFrom(), or the group is off centre. For a cell
    // centred on 100 the admin's group runs from 45 to 155, the others' from 65 to 135.
    const int width = (admin ? 3 : 2) * kIconSize + (admin ? 2 : 1) * kControlGap;
    return controlsFrom(cell.center().x() + width / 2, cell.center().y());
}

class ExpenseDelegate : public paintedrows::PaintedDelegate {
public:
    ExpenseDelegate(const bool &narrow, Pressed pressed, QObject *parent)
        : PaintedDelegate(std::move(pressed), parent), m_narrow(narrow)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds only while the view uses an ExpenseTableModel directly; a proxy model in
        // between would break it.
        const auto *model = static_cast<const ExpenseTableModel *>(index.model());
        const ExpenseModel &e = model->record(index.row());
        const qreal ratio = painter->device()->devicePixelRatioF();
        painter->save();
        const QFont font = AppTextStyles::body(m_narrow ? 14 : 15).font;
        painter->setFont(font);
        painter->setPen(theme::color(theme::kTextPrimary));
        const QFontMetrics metrics(font);
        const auto line = [&](const QRect &box, const QString &text, Qt::Alignment align) {
            painter->drawText(box, align | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, box.width()));
        };
        if (m_narrow) {
            const QRect card = paintedrows::cardRect(option.rect);
            paintedrows::paintCard(painter, card);
            // Three lines of height h, then the divider: with a font height of 17, h is 23 and the
            // divider lies 3 * 23 + 2 = 71 below the inner top. Lines, divider and icons share
            // kCardHeight, so a larger font needs a higher card.
            const int h = metrics.height() + 6;
            const QRect inner = card.adjusted(12, 8, -12, -8);
            line(QRect(inner.left(), inner.top(), inner.width(), h),
                 shownDay(e.expDate) + QStringLiteral("  •  ") + timeLabel(e), Qt::AlignLeft);
            const QString amount = currency() + QLatin1Char(' ') + e.amount;
            // The right-hand text gets its width plus 4, the left-hand one the rest less a gap of
            // 8: with an inner width of 300 and an amount 60 wide, the category gets 300 - 64 - 8
            // = 228 and is elided there.
            const int amountWidth = metrics.horizontalAdvance(amount) + 4;
            painter->setFont(AppTextStyles::semiBold(14).font);
            line(QRect(inner.left(), inner.top() + h, inner.width() - amountWidth - 8, h), e.expCategoryName,
                 Qt::AlignLeft);
            line(QRect(inner.right() - amountWidth, inner.top() + h, amountWidth, h), amount, Qt::AlignRight);
            painter->setFont(font);
            const int paymentWidth = metrics.horizontalAdvance(e.paymentType) + 4;
            line(QRect(inner.left(), inner.top() + 2 * h, inner.width() - paymentWidth - 8, h), e.reason,
                 Qt::AlignLeft);
            line(QRect(inner.right() - paymentWidth, inner.top() + 2 * h, paymentWidth, h), e.paymentType,
                 Qt::AlignRight);
            painter->setPen(theme::color(theme::kGrey300));
            const int dividerY = inner.top() + 3 * h + 2;
            painter->drawLine(inner.left(), dividerY, inner.right(), dividerY);
            paintControls(painter, controlsOf(option.rect, true), ratio);
        } else {
            if (index.column() == ActionColumn)
                paintControls(painter, controlsOf(option.rect, false), ratio);
            else
                line(option.rect.adjusted(6, 0, -6, 0), index.data().toString(), Qt::AlignHCenter);
            painter->setPen(theme::color(theme::kGrey300));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        painter->restore();
    }

protected:
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        // Wide rows have icons in the action column only; on cards the column does not matter.
        if (!m_narrow && index.column() != ActionColumn)
            return {};
        const std::array<QRect, 3> c = controlsOf(cell, m_narrow);
        return {c[0], c[1], c[2]};
    }

private:
    static void paintControls(QPainter *painter, const std::array<QRect, 3> &c, qreal ratio)
    {
        // Indexed by the same slot numbers as the rectangles, so the order here has to follow
        // them.
        static const char *const kIcons[] = {"assets/expense_print.svg", "assets/VectorEdit.svg",
                                             "assets/deleteAdditionalMenu.svg"};
        for (int control = 0; control < 3; ++control)
            if (!c[control].isEmpty())
                painter->drawPixmap(c[control], svgPixmap(QString::fromLatin1(kIcons[control]), c[control].size(),
                                                          std::nullopt, ratio));
    }

    // A reference to the table's own flag, so one delegate follows every switch between table and
    // cards; the flag must outlive it.
    const bool &m_narrow;
};

}   // namespace

QString timeLabel(const ExpenseModel &expense)
{
    if (expense.transDate.isNull)
        return QStringLiteral("-");
    // The numbers are not padded: hour 9 and minute 5 give "9 : 5".
    return QString::number(expense.transDate.hour) + QStringLiteral(" : ") + QString::number(expense.transDate.minute);
}

ExpenseTable::ExpenseTable(ExpenseProvider &expenses, QWidget *parent) : QWidget(parent), m_expenses(expenses)
{
    setObjectName(QStringLiteral("ExpenseTable"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<paintedrows::Caption> captions;
    const QString amount = l10n::tr("amount") + QStringLiteral(" (") + currency() + QStringLiteral(")");
    const QStringList heads = {l10n::tr("date_time"), l10n::tr("time"),         l10n::tr("category"), amount,
                               l10n::tr("reason"),    l10n::tr("payment_type"), l10n::tr("action")};
    for (int i = 0; i < heads.size(); ++i)
        captions.append({heads.at(i), kParts[i], Qt::AlignCenter});
    m_captions = paintedrows::captionBand(captions, this);
    column->addWidget(m_captions);

    m_model = new ExpenseTableModel(
        {
            {QStringLiteral("date_time"), [](const ExpenseModel &e) { return shownDay(e.expDate); }},
            {QStringLiteral("time"), [](const ExpenseModel &e) { return timeLabel(e); }},
            {QStringLiteral("category"), [](const ExpenseModel &e) { return e.expCategoryName; }},
            {QStringLiteral("amount"), [](const ExpenseModel &e) { return e.amount; }},
            {QStringLiteral("reason"), [](const ExpenseModel &e) { return e.reason; }},
            {QStringLiteral("payment_type"), [](const ExpenseModel &e) { return e.paymentType; }},
            {QStringLiteral("action"), [](const ExpenseModel &) { return QString(); }},
        },
        [](const ExpenseModel &e) { return QString::number(e.id); }, this);
    m_view = paintedrows::listView(
        m_model, kParts, [this] { return m_narrow; }, this);
    m_view->setObjectName(QStringLiteral("expenseListView"));
    m_view->setItemDelegate(new ExpenseDelegate(
        m_narrow, [this](int row, int control) { press(row, control); }, m_view));

    auto *empty = new QWidget(this);
    auto *emptyColumn = new QVBoxLayout(empty);
    auto *picture = new QLabel(empty);
    picture->setObjectName(QStringLiteral("noExpensePicture"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(
        svgPixmap(QStringLiteral("assets/noExpense.svg"), QSize(300, 300), std::nullopt, devicePixelRatioF()));
    picture->setFixedHeight(300);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(picture);
    emptyColumn->addStretch(1);
    m_pages = paintedrows::listPages(m_view, empty, this);
    column->addLayout(m_pages, 1);

    connect(&m_expenses, &ExpenseProvider::changed, this, &ExpenseTable::refresh);
    relayout();
    refresh();
}

ExpenseTable::~ExpenseTable() = default;

void ExpenseTable::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window's width is what counts, and it may have changed without this widget being
    // resized.
    relayout();
}

void ExpenseTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ExpenseTable::relayout()
{
    const bool narrow = Responsive::isMobileWidth(Responsive::windowWidth(this));
    m_captions->setVisible(!narrow);
    // m_laidOut lets the first call through even when the width agrees with the flag's starting
    // value. Later calls stop here unless the form changes, as this runs at every resize.
    if (narrow == m_narrow && m_laidOut)
        return;
    m_laidOut = true;
    // Set before showNarrow(), since the view's predicate and the delegate read this flag.
    m_narrow = narrow;
    paintedrows::showNarrow(m_view, kParts, narrow, kCardHeight, kRowHeight);
    m_view->viewport()->update();
}

void ExpenseTable::refresh()
{
    m_model->replaceRecords(m_expenses.expenseList());
    m_view->viewport()->update();
    paintedrows::showListPage(m_pages, m_expenses.isLoading(), m_expenses.expenseList().isEmpty());
}

int ExpenseTable::shownPage() const
{
    return m_pages->currentIndex();
}

void ExpenseTable::press(int row, int control)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Copied, because the calls below can make the provider emit changed, and refresh() would then
    // replace the records under a reference.
    const ExpenseModel expense = m_model->record(row);
    switch (control) {
    case PrintControl:
        QCoro::connect(m_expenses.printExpense(expense), this, [] {});
        break;
    case EditControl:
        // The edit icon is left out for others, and this test holds even if its number arrives in
        // another way.
        if (!AppPref::getIsAdminLogin())
            break;
        m_expenses.updateExpenseType(expense);
        m_expenses.setSelectedExpenseType(QString::fromLatin1(kEditMode), expense.id);
        break;
    case DeleteControl: {
        auto *dialog = new DeleteExpenseDialog(m_expenses, expense.id, window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialogparts::presentDismissible(dialog, this);
        break;
    }
    default:
        break;
    }
}

QRect ExpenseTable::controlRect(int row, Control control) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    // Icons hang on the date cell for cards and on the action cell otherwise. The result is in the
    // viewport's coordinates, and empty for the edit control without admin login.
    return controlsOf(m_view->visualRect(m_model->index(row, m_narrow ? DateColumn : ActionColumn)), m_narrow)[control];
}

}   // namespace expense
