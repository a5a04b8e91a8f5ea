/*
 * Shows the provider's coupons through one table view whose delegate paints either table cells or
 * whole cards, depending on m_narrow. The provider holds the data: its changed signal leads to
 * refresh, which copies the list into the model and picks the loader, empty or list page. Presses
 * come back from the delegate as a row and a control number, and pressed turns them into provider
 * calls, the form page or the delete dialog. relayout chooses between the two looks by window
 * width, and controlsOf gives painting and pressing the same rectangles.
 */
#include "admin_module/coupon_module/view/coupon_screen.h"

#include "admin_module/coupon_module/coupon_provider.h"
#include "admin_module/coupon_module/model/coupon_texts.h"
#include "admin_module/coupon_module/view/add_coupon_screen.h"
#include "admin_module/coupon_module/view/delete_coupon_dialog.h"
#include "core/di/service_registry.h"
#include "localization/app_localizations.h"
#include "shared/app_bars/chrome_context.h"
#include "shared/app_bars/custom_admin_appbar.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/navigation/navigator.h"
#include "shared/responsive.h"
#include "shared/svg_picture.h"
#include "shared/table/painted_delegate.h"
#include "shared/table/painted_rows.h"
#include "shared/table/record_table_model.h"
#include "shared/theme/app_style.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace coupon {

namespace {

using CouponTableModel = RecordTableModel<CouponModel>;

// Follows the order in which the constructor lists the captions and the model's columns; moving a
// column means changing all three, and kParts if their number changes.
enum Column { NameColumn, DescriptionColumn, CodeColumn, DiscountColumn, BillColumn, ActionColumn };
// The values are the positions of the rectangles in the list that controlsIn returns, so the two
// orders must stay the same.
enum Control { EditControl = 0, SwitchControl = 1, DeleteControl = 2 };

// One equal share for each of the six columns, matching the 1 given to each caption so that the
// headings stand over their cells.
constexpr std::array<int, 6> kParts = {1, 1, 1, 1, 1, 1};
constexpr int kIconSize = 35;
constexpr int kSwitchWidth = 40;
constexpr int kSwitchHeight = 24;
constexpr int kControlGap = 8;
// Two icons, the switch and the gaps between them: 2 * 35 + 40 + 2 * 8 = 126.
constexpr int kControlsWidth = 2 * kIconSize + kSwitchWidth + 2 * kControlGap;
constexpr int kRowHeight = 60;
// Must hold five text lines and the buttons. Even if the card fills all 200, the buttons start at
// 200 - 12 - 36 = 152 and the text at 8, which leaves 144, or at most 28 a line.
constexpr int kCardHeight = 200;
// The narrow card's lines and its two buttons at the foot.
constexpr int kCardPadding = 12;
constexpr int kCardButtonHeight = 36;
constexpr int kCardButtonGap = 10;

// The places of one coupon's three controls, in the same coordinates as the cell they were worked
// out from.
struct Controls {
    QRect edit;
    QRect toggle;
    QRect remove;
};

// Lays the controls out from left to right, centred on the height `middle`. QRect::right() is the
// last pixel inside the rectangle, hence the + 1 before each gap: with left 0 the edit icon covers
// 0 to 34, the switch 43 to 82 and the delete icon 91 to 125, which fills kControlsWidth exactly.
Controls controlsFrom(int left, int middle)
{
    Controls c;
    c.edit = QRect(left, middle - kIconSize / 2, kIconSize, kIconSize);
    c.toggle = QRect(c.edit.right() + 1 + kControlGap, middle - kSwitchHeight / 2, kSwitchWidth, kSwitchHeight);
    c.remove = QRect(c.toggle.right() + 1 + kControlGap, middle - kIconSize / 2, kIconSize, kIconSize);
    return c;
}

// Uses the font size that paint takes for cards. The switch position depends on it as well as the
// text, so a new card font has to be set in both places or the switch leaves its line.
int cardLineHeight()
{
    return QFontMetrics(AppTextStyles::body(14).font).height() + 4;
}

// Wide: centred in the action cell. Narrow: the switch at the end of the
// card's first line, the delete and edit buttons side by side at its foot.
Controls controlsOf(const QRect &cell, bool narrow)
{
    if (narrow) {
        const QRect card = paintedrows::cardRect(cell);
        Controls c;
        const int lineMiddle = card.top() + 8 + cardLineHeight() / 2;
        // The + 1 makes the switch's last pixel fall exactly kCardPadding before the card's last
        // one; the button top below is worked out the same way.
        c.toggle = QRect(card.right() - kCardPadding - kSwitchWidth + 1, lineMiddle - kSwitchHeight / 2, kSwitchWidth,
                         kSwitchHeight);
        // The two buttons share what the paddings and the gap leave: a card 334 wide gives (334 -
        // 24 - 10) / 2 = 150 each. An odd remainder loses one pixel at the right.
        const int half = (card.width() - 2 * kCardPadding - kCardButtonGap) / 2;
        const int top = card.bottom() - kCardPadding - kCardButtonHeight + 1;
        c.remove = QRect(card.left() + kCardPadding, top, half, kCardButtonHeight);
        c.edit = QRect(c.remove.right() + 1 + kCardButtonGap, top, half, kCardButtonHeight);
        return c;
    }
    return controlsFrom(cell.center().x() - kControlsWidth / 2, cell.center().y());
}

// Paints a coupon as a card or as separate cells and tells the base class where the controls lie.
// Both go through controlsOf, so what is drawn and what can be pressed move together.
class CouponDelegate : public paintedrows::PaintedDelegate {
public:
    CouponDelegate(const bool &narrow, Pressed pressed, QObject *parent)
        : PaintedDelegate(std::move(pressed), parent), m_narrow(narrow)
    {
    }

    // In the narrow look any cell it is asked for becomes a whole card, whatever its column; in
    // the wide look the column decides between controls and text.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast is unchecked, so the view has to use the CouponTableModel directly; with a
        // proxy model in between, the index would belong to another type.
        const auto *model = static_cast<const CouponTableModel *>(index.model());
        const CouponModel &coupon = model->record(index.row());
        // Icons are rendered for the device's pixel ratio, so they stay sharp on scaled displays.
        const qreal ratio = painter->device()->devicePixelRatioF();
        // Pen and font change along the way; the restore at the end hands the painter back
        // unchanged for the next cell.
        painter->save();
        const QFont font = AppTextStyles::body(m_narrow ? 14 : 16).font;
        painter->setFont(font);
        painter->setPen(theme::color(theme::kTextPrimary));
        const QFontMetrics metrics(font);
        if (m_narrow) {
            const QRect card = paintedrows::cardRect(option.rect);
            paintedrows::paintCard(painter, card);
            const Controls controls = controlsOf(option.rect, true);
            // Each label with its value; the code's value in the brand colour.
            const std::array<std::pair<QString, QString>, 5> lines = {{
                {l10n::tr("coupon_name"), coupon.type},
                {l10n::tr("description"), coupon.description},
                {l10n::tr("discount"), discountText(coupon)},
                {l10n::tr("bill_amount"), billAmountText(coupon)},
                {l10n::tr("coupon_code"), coupon.couponCode},
            }};
            const int lineHeight = cardLineHeight();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // The first line stops 8 pixels short of the switch, the others run to the
                // padding. With card.right() at 387 the switch starts at 336, so the first line
                // ends at 328 and the rest at 375.
                const int right = i == 0 ? controls.toggle.left() - 8 : card.right() - kCardPadding;
                QRect line(card.left() + kCardPadding, card.top() + 8 + int(i) * lineHeight, 0, lineHeight);
                line.setRight(right);
                const QString label = lines[i].first + QStringLiteral(": ");
                painter->setPen(theme::color(theme::kTextPrimary));
                painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                                  metrics.elidedText(label, Qt::ElideRight, line.width()));
                // Moves only the left edge, so the value begins where the label ended. The min
                // covers a label wider than the line: the left edge then stops just past the right
                // one and the value's width is 0, not negative.
                line.setLeft(line.left() + std::min(line.width(), metrics.horizontalAdvance(label)));
                // Picks the coupon code by its place as the last entry, just as the first entry is
                // the one that makes room for the switch; reordering the lines moves both effects.
                if (i == lines.size() - 1)
                    painter->setPen(theme::color(theme::kBrandTeal));
                painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                                  metrics.elidedText(lines[i].second, Qt::ElideRight, line.width()));
            }
            // Status 0 is the switched-on state, here and in pressed.
            paintedrows::paintSwitch(painter, controls.toggle, coupon.status == 0);
            const QFont buttons = AppTextStyles::semiBold(14).font;
            paintedrows::paintButton(painter, controls.remove, l10n::tr("delete"), theme::color(theme::kFailureRed),
                                     false, buttons);
            paintedrows::paintButton(painter, controls.edit, l10n::tr("edit"), theme::color(theme::kBrandTeal), true,
                                     buttons);
        } else if (index.column() == ActionColumn) {
            paintControls(painter, controlsOf(option.rect, false), coupon, ratio);
        } else {
            if (index.column() == CodeColumn) {
                painter->setPen(theme::color(theme::kBrandTeal));
                painter->setFont(AppTextStyles::semiBold(16).font);
            }
            const QRect text = option.rect.adjusted(8, 4, -8, -4);
            // At most two lines, the second cut with an ellipsis.
            const QString shown = index.data().toString();
            // The text is cut to the length of two lines less one average character, because word
            // wrapping seldom fills the first line completely. For a text width of 184 and an
            // average character of 8 that is 368 - 8 = 360.
            const QString cut =
                metrics.elidedText(shown, Qt::ElideRight, text.width() * 2 - metrics.averageCharWidth());
            painter->drawText(text, Qt::AlignCenter | Qt::TextWordWrap, cut);
        }
        if (!m_narrow) {
            // Each cell draws its own piece along its bottom edge, and together the pieces make
            // the line under the row.
            painter->setPen(theme::color(theme::kGrey300));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        }
        painter->restore();
    }

protected:
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        // In the table only the action cell has controls, so the other cells report none; a card
        // carries them itself.
        if (!m_narrow && index.column() != ActionColumn)
            return {};
        const Controls c = controlsOf(cell, m_narrow);
        return {c.edit, c.toggle, c.remove};
    }

private:
    static void paintControls(QPainter *painter, const Controls &c, const CouponModel &coupon, qreal ratio)
    {
        painter->drawPixmap(c.edit,
                            svgPixmap(QStringLiteral("assets/VectorEdit.svg"), c.edit.size(), std::nullopt, ratio));
        paintedrows::paintSwitch(painter, c.toggle, coupon.status == 0);
        painter->drawPixmap(c.remove, svgPixmap(QStringLiteral("assets/deleteAdditionalMenu.svg"), c.remove.size(),
                                                std::nullopt, ratio));
    }

    // A reference to the screen's own flag, so a change made by relayout reaches the next paint
    // without a setter. The constructor must therefore be given a variable that lives on, not a
    // temporary value.
    const bool &m_narrow;
};

}   // namespace

CustomMobileAppBar *CouponScreen::mobileBar(const QString &title, QWidget *parent)
{
    return CustomMobileAppBar::withHelpVideo(title, parent);
}

// Builds both headers, the captions, the view and the empty page once; later width changes only
// show, hide or resize them. relayout and refresh come last because they use the bars, captions,
// view, model and pages without null checks.
CouponScreen::CouponScreen(CouponProvider &coupons, QWidget *parent) : QWidget(parent), m_coupons(coupons)
{
    setObjectName(QStringLiteral("CouponScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ChromeContext chrome;
    // Without a registered context the admin bar gets a default one, so the screen can also be
    // built on its own.
    if (getIt().isRegistered<ChromeContext>())
        chrome = getIt().get<ChromeContext>();
    m_adminBar = new CustomAdminAppbar(CustomAdminAppbar::CloseScreen, l10n::tr("discount_coupon"), chrome, this);
    column->addWidget(m_adminBar);
    m_mobileBar = mobileBar(l10n::tr("discount_coupon"), this);
    column->addWidget(m_mobileBar);

    auto *content = new QVBoxLayout;
    content->setContentsMargins(16, 12, 16, 12);
    content->setSpacing(12);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("coupon"), this);
    title->setObjectName(QStringLiteral("couponTitle"));
    AppTextStyles::poppins(std::nullopt, 20, QFont::Bold).applyTo(title);
    header->addWidget(title, 1);
    m_add = new QPushButton(l10n::tr("add_new_coupon"), this);
    m_add->setObjectName(QStringLiteral("addNewCouponButton"));
    m_add->setProperty("variant", "primary");
    m_add->setIcon(svgPixmap(QStringLiteral("assets/void_reason/add_reason.svg"), QSize(16, 16), QColor(Qt::white),
                             devicePixelRatioF()));
    connect(m_add, &QPushButton::clicked, this, [this] {
        // The discount type, status and validity stay as they were left.
        m_coupons.clearEditData();
        // The form receives nothing but the provider, so the provider has to be out of edit mode
        // and reset before the page is created.
        m_coupons.setIsEditMode(false);
        m_coupons.setApplicableFor(1);
        m_coupons.clearMethod();
        navigatorKey().push(new AddCouponScreen(m_coupons));
    });
    header->addWidget(m_add);
    content->addLayout(header);

    QList<paintedrows::Caption> captions;
    for (const char *key : {"coupon_name", "description", "coupon_code", "discount", "bill_amount", "action"})
        captions.append({l10n::tr(key), 1, Qt::AlignCenter});
    m_captions = paintedrows::captionBand(captions, this);
    content->addWidget(m_captions);

    // The getters follow the Column order. The action column has no text, as the delegate paints
    // its controls, and the coupon's id serves as the record's key.
    m_model = new CouponTableModel(
        {
            {QStringLiteral("coupon_name"), [](const CouponModel &c) { return c.type; }},
            {QStringLiteral("description"), [](const CouponModel &c) { return c.description; }},
            {QStringLiteral("coupon_code"), [](const CouponModel &c) { return c.couponCode; }},
            {QStringLiteral("discount"), [](const CouponModel &c) { return discountText(c); }},
            {QStringLiteral("bill_amount"), [](const CouponModel &c) { return billAmountText(c); }},
            {QStringLiteral("action"), [](const CouponModel &) { return QString(); }},
        },
        [](const CouponModel &c) { return QString::number(c.id); }, this);
    m_view = paintedrows::listView(
        m_model, kParts, [this] { return m_narrow; }, this);
    m_view->setObjectName(QStringLiteral("couponListView"));
    // The flag is passed by reference, while presses return through the lambda to the screen,
    // which knows the provider.
    m_view->setItemDelegate(new CouponDelegate(
        m_narrow, [this](int row, int control) { pressed(row, control); }, m_view));

    auto *empty = new QWidget(this);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch(1);
    auto *picture = new QLabel(empty);
    picture->setObjectName(QStringLiteral("noCouponPicture"));
    picture->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(picture);
    auto *none = new QLabel(l10n::tr("no_coupon_added"), empty);
    none->setAlignment(Qt::AlignCenter);
    AppTextStyles::semiBold(15).applyTo(none);
    emptyColumn->addWidget(none);
    emptyColumn->addStretch(1);
    m_pages = paintedrows::listPages(m_view, empty, this);
    content->addLayout(m_pages, 1);
    column->addLayout(content, 1);

    // Every later change to the list or the loading state reaches the screen through this signal,
    // whether it began here, in the form or in the dialog.
    connect(&m_coupons, &CouponProvider::changed, this, &CouponScreen::refresh);
    relayout();
    refresh();
}

CouponScreen::~CouponScreen() = default;

// Lays out again, since the window's width may differ from what the constructor saw, and starts
// the fetch on the first showing only. Coming back to the same screen object does not fetch again.
void CouponScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    if (m_loaded)
        return;
    // Set before the timer runs, so a second show event in the meantime cannot queue another
    // fetch.
    m_loaded = true;
    // After the first frame.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_coupons.getCouponsByShopId(), &m_coupons, [] {}); });
}

void CouponScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Runs on every resize. Bars, captions and picture are dealt with each time, while the costlier
// switch of the view's look happens only when the width crosses the mobile limit.
void CouponScreen::relayout()
{
    const bool narrow = Responsive::isMobileWidth(Responsive::windowWidth(this));
    m_adminBar->setVisible(!narrow);
    m_mobileBar->setVisible(narrow);
    m_captions->setVisible(!narrow);
    const int side = narrow ? 100 : 150;
    // The label has no member and is found by the object name given in the constructor, so the two
    // strings must be changed together.
    if (auto *picture = findChild<QLabel *>(QStringLiteral("noCouponPicture")); picture && picture->width() != side) {
        picture->setPixmap(svgPixmap(QStringLiteral("assets/noCouponFound.svg"), QSize(side, side), std::nullopt,
                                     devicePixelRatioF()));
        picture->setFixedHeight(side);
    }
    // m_narrow starts as false, so a first wide layout would look like no change and the view
    // would never be set up; m_laidOut lets that first pass through.
    if (narrow == m_narrow && m_laidOut)
        return;
    m_laidOut = true;
    // Set before the view is rearranged, because the delegate and the view's lambda read this
    // flag.
    m_narrow = narrow;
    paintedrows::showNarrow(m_view, kParts, narrow, kCardHeight, kRowHeight);
    m_view->viewport()->update();
}

// Replaces all records rather than merging them, then chooses the page from the loading state and
// from whether the list is empty.
void CouponScreen::refresh()
{
    m_model->replaceRecords(m_coupons.coupons());
    m_view->viewport()->update();
    paintedrows::showListPage(m_pages, m_coupons.isLoading(), m_coupons.coupons().isEmpty());
}

int CouponScreen::shownPage() const
{
    return m_pages->currentIndex();
}

void CouponScreen::pressed(int row, int control)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because a provider call below may emit changed, and refresh would then replace the
    // model's records while the coupon is still in use.
    const CouponModel coupon = m_model->record(row);
    switch (control) {
    case EditControl:
        // As with a new coupon, mode and data go into the provider before the form is built, since
        // the form gets no coupon of its own.
        m_coupons.setIsEditMode(true);
        m_coupons.setEditingCoupon(coupon);
        navigatorKey().push(new AddCouponScreen(m_coupons));
        break;
    case SwitchControl: {
        // The switch shows the coupon's status until the back end took the change.
        auto switching = m_coupons.updateCouponStatus(coupon.id, coupon.status == 0 ? 1 : 0);
        QCoro::connect(std::move(switching), &m_coupons, [] {});
        break;
    }
    case DeleteControl: {
        auto *dialog = new DeleteCouponDialog(m_coupons, coupon.id, window());
        // Nothing here keeps the dialog, so it frees itself when it closes.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialogparts::presentDismissible(dialog, this);
        break;
    }
    default:
        break;
    }
}

// Finds a control from outside the delegate through the same controlsOf, using the first column's
// cell for a card and the action cell for the table. A row out of range gives an empty rectangle.
QRect CouponScreen::controlRect(int row, int control) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const Controls c =
        controlsOf(m_view->visualRect(m_model->index(row, m_narrow ? NameColumn : ActionColumn)), m_narrow);
    return control == EditControl ? c.edit : control == SwitchControl ? c.toggle : c.remove;
}

QRect CouponScreen::editRect(int row) const
{
    return controlRect(row, EditControl);
}

QRect CouponScreen::switchRect(int row) const
{
    return controlRect(row, SwitchControl);
}

QRect CouponScreen::deleteRect(int row) const
{
    return controlRect(row, DeleteControl);
}

}   // namespace coupon
