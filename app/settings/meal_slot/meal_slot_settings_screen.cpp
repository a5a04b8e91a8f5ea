/*
 * Builds the meal-slot page: a painted table of slots with a form beside it, or with dialogs in
 * place of the form at mobile width. The provider holds the data; its changed() signal runs
 * refresh(), which hands the slots to the table model and picks the loader, the empty text or the
 * list. Presses on the painted icons reach pressed() through SlotDelegate and start an edit or
 * open the deletion dialog. relayout() chooses the narrow or wide layout on each show and resize,
 * and the first show starts the loading.
 */
#include "settings/meal_slot/meal_slot_settings_screen.h"

#include "localization/app_localizations.h"
#include "settings/meal_slot/add_meal_slot_dialog.h"
#include "settings/meal_slot/delete_meal_slot_dialog.h"
#include "settings/meal_slot/meal_slot_form.h"
#include "settings/meal_slot/meal_slot_provider.h"
#include "settings/view/settings_app_bars.h"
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

namespace settings {

namespace {

using SlotModel = RecordTableModel<MealSlot>;

// These are the model's column positions, so they must follow the order of the column list given
// to SlotModel in the constructor.
enum Column { NameColumn = 0, StartColumn = 1, EndColumn = 2, ActionColumn = 3 };
// These match the order of the rectangles from actionRects() and controlsIn(). Swapping the icons
// there without changing this would make the edit icon delete.
enum Control { EditControl = 0, DeleteControl = 1 };

// Equal shares, the same as those in the caption band, so that each heading stands above its
// cells.
constexpr std::array<int, 4> kParts = {1, 1, 1, 1};
constexpr int kRowHeight = 52;
constexpr int kIconSize = 22;
constexpr int kIconGap = 14;

// Centres the pair of icons in the cell. A cell 100 wide and 52 high at the origin has its centre
// at (49, 25), which puts the icons at x 20 and x 56, both at y 14. Painting, press areas,
// editRect() and deleteRect() all use this function, so they stay in step.
std::array<QRect, 2> actionRects(const QRect &cell)
{
    const int top = cell.center().y() - kIconSize / 2;
    const int left = cell.center().x() - kIconSize - kIconGap / 2;
    return {QRect(left, top, kIconSize, kIconSize), QRect(left + kIconSize + kIconGap, top, kIconSize, kIconSize)};
}

class SlotDelegate : public paintedrows::PaintedDelegate {
public:
    using PaintedDelegate::PaintedDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The view uses one painter for many cells, so the font and pen set here are put back by
        // restore() at the end.
        painter->save();
        const QFont font = AppTextStyles::body(14).font;
        painter->setFont(font);
        if (index.column() == ActionColumn) {
            const std::array<QRect, 2> icons = actionRects(option.rect);
            // The icons are rendered at the device's pixel ratio, which keeps them sharp on
            // high-density screens.
            const qreal ratio = painter->device()->devicePixelRatioF();
            painter->drawPixmap(icons[0], svgPixmap(QStringLiteral("assets/settings/edit_outline.svg"), icons[0].size(),
                                                    theme::color(theme::kBrandTeal), ratio));
            painter->drawPixmap(icons[1], svgPixmap(QStringLiteral("assets/settings/delete_outline.svg"),
                                                    icons[1].size(), theme::color(theme::kFailureRed), ratio));
        } else {
            // Six pixels stay free on each side, and a longer text is cut with an ellipsis to fit
            // what is left.
            const QRect text = option.rect.adjusted(6, 0, -6, 0);
            painter->setPen(theme::color(theme::kTextPrimary));
            painter->drawText(text, Qt::AlignCenter,
                              QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
        }
        // Drawn along the bottom of each cell, so the pieces join into one line under the row.
        painter->setPen(theme::color(theme::kGrey300));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

protected:
    QList<QRect> controlsIn(const QRect &cell, const QModelIndex &index) const override
    {
        // Cells outside the action column have nothing to press.
        if (index.column() != ActionColumn)
            return {};
        // Six extra pixels per side make a 22-pixel icon a 34-pixel target. The gap of 14 then
        // still leaves 2 pixels between the two areas, so they do not overlap.
        const std::array<QRect, 2> icons = actionRects(cell);
        // A finger's room around each icon.
        return {icons[0].adjusted(-6, -6, 6, 6), icons[1].adjusted(-6, -6, 6, 6)};
    }
};

}   // namespace

MealSlotSettingsScreen::MealSlotSettingsScreen(MealSlotProvider &meals, QWidget *parent)
    : QWidget(parent), m_slots(meals)
{
    setObjectName(QStringLiteral("MealSlotSettingsScreen"));
    AppStyle::paintWhite(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SettingsAppBars::Options bars;
    bars.helpVideo = true;
    m_bars = std::make_unique<SettingsAppBars>(l10n::tr("setting_meal_slot_settings"), column, this, bars);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(12);

    auto *listPanel = new QWidget(this);
    auto *listColumn = new QVBoxLayout(listPanel);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(10);
    auto *heading = new QHBoxLayout;
    auto *title = new QLabel(l10n::tr("setting_meal_slots"), listPanel);
    AppTextStyles::semiBold(18).applyTo(title);
    heading->addWidget(title, 1);
    m_add = new QPushButton(QStringLiteral("+  ") + l10n::tr("add"), listPanel);
    m_add->setObjectName(QStringLiteral("addMealSlotButton"));
    m_add->setProperty("variant", QStringLiteral("primary"));
    m_add->setCursor(Qt::PointingHandCursor);
    m_add->setMinimumHeight(36);
    // The form lives in the provider and may still hold an edit. Cancelling it first empties the
    // form and makes the next save an addition, not an update of the earlier slot.
    connect(m_add, &QPushButton::clicked, this, [this] {
        m_slots.cancelEditing();
        AddMealSlotDialog::open(m_slots, this);
    });
    heading->addWidget(m_add);
    listColumn->addLayout(heading);

    auto *card = new QFrame(listPanel);
    card->setProperty("role", QStringLiteral("settingInlineCard"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(1, 1, 1, 1);
    cardColumn->setSpacing(0);
    m_captions = paintedrows::captionBand({{l10n::tr("setting_meal_name"), 1, Qt::AlignCenter},
                                           {l10n::tr("setting_start_time"), 1, Qt::AlignCenter},
                                           {l10n::tr("setting_end_time"), 1, Qt::AlignCenter},
                                           {l10n::tr("actions"), 1, Qt::AlignCenter}},
                                          card);
    // value(0) gives null when the band has no label, which is why relayout() tests the pointer
    // before using it.
    m_nameCaption = m_captions->findChildren<QLabel *>().value(0);
    // Always shown: the narrow list has the same four columns.
    m_captions->setFixedHeight(44);
    cardColumn->addWidget(m_captions);
    // The columns stand in the order of the Column enum. The last has no text because SlotDelegate
    // paints icons there. A slot without an id is identified by its joined fields, such as
    // "Lunch|12:00 PM|3:00 PM".
    m_model = new SlotModel(
        {
            {QStringLiteral("setting_meal_name"), [](const MealSlot &slot) { return slot.name; }},
            {QStringLiteral("setting_start_time"), [](const MealSlot &slot) { return slot.startTime; }},
            {QStringLiteral("setting_end_time"), [](const MealSlot &slot) { return slot.endTime; }},
            {QStringLiteral("actions"), [](const MealSlot &) { return QString(); }},
        },
        [](const MealSlot &slot) {
            return slot.id ? *slot.id : slot.name + QLatin1Char('|') + slot.startTime + QLatin1Char('|') + slot.endTime;
        },
        this);
    m_view = paintedrows::listView(
        m_model, kParts, [] { return false; }, card);
    m_view->setObjectName(QStringLiteral("mealSlotList"));
    m_view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // setItemDelegate() does not take ownership, so the view is also made the delegate's parent
    // and deletes it.
    m_view->setItemDelegate(new SlotDelegate([this](int row, int control) { pressed(row, control); }, m_view));
    auto *none = new QLabel(l10n::tr("setting_no_meal_slots_found"), card);
    none->setObjectName(QStringLiteral("noMealSlots"));
    none->setAlignment(Qt::AlignCenter);
    AppTextStyles::body(14, theme::color(theme::kGrey500)).applyTo(none);
    m_pages = paintedrows::listPages(m_view, none, card);
    cardColumn->addLayout(m_pages, 1);
    listColumn->addWidget(card, 1);
    // Stretch 3 against the form's 1. When relayout() hides the form panel, the list takes the
    // full width.
    body->addWidget(listPanel, 3);

    m_formPanel = new QFrame(this);
    m_formPanel->setProperty("role", QStringLiteral("settingInlineCard"));
    auto *formColumn = new QVBoxLayout(m_formPanel);
    formColumn->setContentsMargins(0, 0, 0, 12);
    m_form = new MealSlotForm(meals, MealSlotForm::Place::Panel, m_formPanel);
    formColumn->addWidget(m_form);
    body->addWidget(m_formPanel, 1);
    column->addLayout(body, 1);

    // Comes after the widgets are built, since relayout() and refresh() use them. The signal
    // covers later changes; the two direct calls set the first state.
    connect(&m_slots, &MealSlotProvider::changed, this, &MealSlotSettingsScreen::refresh);
    relayout();
    refresh();
}

// Defined here because the unique_ptr needs the complete SettingsAppBars type to delete it, and
// the header only declares that class.
MealSlotSettingsScreen::~MealSlotSettingsScreen() = default;

// Runs on each changed(), which the form setters emit too, so it is also called while the user
// fills in the form and should stay cheap.
void MealSlotSettingsScreen::refresh()
{
    m_model->replaceRecords(m_slots.mealSlots());
    paintedrows::showListPage(m_pages, m_slots.isLoading(), m_slots.mealSlots().isEmpty());
}

int MealSlotSettingsScreen::shownPage() const
{
    return m_pages->currentIndex();
}

void MealSlotSettingsScreen::pressed(int row, int control)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because startEditing() emits changed() and refresh() then replaces the model's
    // records while this function is still running.
    const MealSlot slot = m_model->record(row);
    if (control == EditControl) {
        m_slots.startEditing(slot);
        // On a wide screen the form panel is already visible beside the list, so only the narrow
        // layout needs the dialog.
        if (m_narrow)
            AddMealSlotDialog::open(m_slots, this);
    } else if (control == DeleteControl) {
        // The dialog belongs to the top-level window and deletes itself on closing, so no pointer
        // to it is kept.
        auto *dialog = new DeleteMealSlotDialog(m_slots, slot.id.value_or(QString()), window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialogparts::presentDismissible(dialog, this);
    }
}

QRect MealSlotSettingsScreen::editRect(int row) const
{
    // Without this check a row that is not listed would still give an icon-sized rectangle, worked
    // out from an empty cell.
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return actionRects(m_view->visualRect(m_model->index(row, ActionColumn)))[0];
}

QRect MealSlotSettingsScreen::deleteRect(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    return actionRects(m_view->visualRect(m_model->index(row, ActionColumn)))[1];
}

void MealSlotSettingsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    // A widget can be shown more than once, for instance after being hidden; only the first show
    // of this screen loads the slots.
    if (m_loaded)
        return;
    m_loaded = true;
    // The zero timer lets the show event finish before the request starts. The timer is dropped if
    // the screen goes first, but a request already sent is tied to the provider and runs on
    // without the screen.
    QTimer::singleShot(0, this, [this] { QCoro::connect(m_slots.getMealSlots(), &m_slots, [] {}); });
}

void MealSlotSettingsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void MealSlotSettingsScreen::relayout()
{
    // pressed() reads m_narrow to decide whether an edit needs a dialog, so the flag has to follow
    // the layout shown.
    m_narrow = Responsive::isMobileWidth(Responsive::windowWidth(this));
    m_bars->showFor(m_narrow);
    // The Add button and the form panel take turns: one of them is shown in either layout, so a
    // slot can be added at any width.
    m_add->setVisible(m_narrow);
    m_formPanel->setVisible(!m_narrow);
    if (m_nameCaption)
        m_nameCaption->setText(l10n::tr(m_narrow ? "name" : "setting_meal_name"));
}

}   // namespace settings
