/*
 * Builds the forms that add or rename extra categories and add or edit the extras inside them. The
 * category name form is shared by a dialog and a side panel, which differ in what they do once it
 * reports a save. The extra's dialog keeps its input in a separate state object: the fields write
 * into it, refresh() sets the widgets from it, and save() asks it for a finished model. Saves run
 * as coroutines on the shared controller, whose changed signal brings each view back to its
 * refresh step for busy markers and loading. The coroutines hold guarded pointers, because a form
 * can be gone before the answer arrives.
 */
#include "admin_module/manage_menu/extras/view/extra_forms.h"

#include "admin_module/manage_menu/extras/state/extra_item_form_controller.h"
#include "admin_module/manage_menu/extras/state/manage_extra_controller.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "admin_module/manage_menu/shared/manage_menu_text_field.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/loader/common_loader.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"
#include "shared/toast/custom_toast.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <variant>

namespace manageextra {

namespace {

constexpr QRgb kPillGreen = 0xFF15803D;
constexpr int kCategoryDialogWidth = 350;
// An upper bound: fitToWindow() narrows the extra's dialog when the host window has less room.
constexpr int kItemDialogWidth = 520;
constexpr int kSizeFieldWidth = 120;

// Draws the check mark of the update button in code, as a round-capped black line on a transparent
// pixmap. The painter is ended before the icon takes the pixmap, so the drawing is complete when
// it is shared.
QIcon tick()
{
    QPixmap mark(36, 36);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(7, 19), QPointF(15, 27), QPointF(29, 10)}));
    painter.end();
    return QIcon(mark);
}

// Veg or non-veg: a mark and the label, tinted while chosen.
class FoodTypePill : public QAbstractButton {
public:
    FoodTypePill(const QString &label, QColor colour, QWidget *parent) : QAbstractButton(parent), m_colour(colour)
    {
        setText(label);
        setCheckable(true);
        // The pills do not switch each other off. A click flips the clicked pill alone, and the
        // dialog's refresh() then sets both from the form state.
        setAutoExclusive(false);
        setFixedHeight(46);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {120, 46}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool selected = isChecked();
        QColor fill = selected ? m_colour : QColor(Qt::white);
        // The chosen pill is filled with its own colour at a tenth of full strength, so the mark
        // and label drawn over it in the full colour stay readable.
        if (selected)
            fill.setAlphaF(0.1);
        painter.setPen(selected ? QPen(m_colour, 1.5) : QPen(theme::color(theme::kGrey300), 1));
        painter.setBrush(fill);
        // Inset by one pixel because the pen is centred on the path: half of the 1.5 wide outline
        // falls outside it and would be cut at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(text());
        // Centres mark and label as one block; 22 is the 14 wide mark plus a gap of 8. With a
        // width of 120 and a label of 40, left is (120 - 40 - 22) / 2 = 29, the mark ends at 43
        // and the label starts at 51.
        const int left = (width() - textWidth - 22) / 2;
        const QRectF mark(left, (height() - 14) / 2.0, 14, 14);
        painter.setPen(QPen(m_colour, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(mark, 2, 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawEllipse(mark.center(), 3.5, 3.5);
        painter.setPen(selected ? m_colour : theme::color(theme::kBlack));
        painter.drawText(QRect(left + 22, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QColor m_colour;
};

// The Ignored width policy keeps a long title from widening the dialog: the label takes the space
// its row gives it, and the tooltip holds the full text.
QLabel *fixedTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(parent);
    AppTextStyles::semiBold(16, theme::color(theme::kTextPrimary)).applyTo(title);
    title->setText(text);
    title->setToolTip(text);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return title;
}

}   // namespace

ExtraCategoryNameForm::ExtraCategoryNameForm(ManageExtraController &controller, const QString &label, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_field(new managemenu::ManageMenuTextField(label, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_field->setObjectName(QStringLiteral("extraCategoryNameField"));
    column->addWidget(m_field);
    // Return goes through the same submit() as the buttons. The error is cleared on textEdited,
    // which fires for typing but not for setText, so code that fills the field has to clear an old
    // error itself.
    connect(m_field->lineEdit(), &QLineEdit::returnPressed, this, &ExtraCategoryNameForm::submit);
    connect(m_field->lineEdit(), &QLineEdit::textEdited, this, [this] { m_field->setError(std::nullopt); });
}

// Records which category a submit will rename, or none for an add. The field's text is left alone,
// so the dialog and the panel fill it themselves.
void ExtraCategoryNameForm::setCategory(const std::optional<ManageExtraCategoryModel> &category)
{
    m_category = category;
}

// Checks run from cheap to specific and stop at the first failure, leaving its message at the
// field. An input of spaces trims to nothing and counts as empty. The id travels with the name
// into the duplicate check and the save; without a category it is unset, which marks an add.
void ExtraCategoryNameForm::submit()
{
    const QString name = m_field->text().trimmed();
    const std::optional<qint64> id =
        m_category ? std::optional<qint64>(m_category->customCatId) : std::optional<qint64>();
    if (name.isEmpty()) {
        m_field->setError(l10n::tr("managemenu_please_enter_category_name"));
        return;
    }
    if (m_controller.isDuplicateCategoryName(name, id)) {
        m_field->setError(l10n::tr("managemenu_category_already_available"));
        return;
    }
    m_field->setError(std::nullopt);
    // The form is passed as a guarded pointer and also serves as the context of the connection.
    // The empty callback is there because the follow-up work happens inside the coroutine.
    QCoro::connect(saving(this, &m_controller, id, name), this, [] {});
}

// Static and fed by value, so the coroutine's frame owns all it needs after the wait and does not
// touch a destroyed form through this. The controller is used before the wait, the form after it,
// and then only once its pointer has been checked.
QCoro::Task<> ExtraCategoryNameForm::saving(QPointer<ExtraCategoryNameForm> form,
                                            QPointer<ManageExtraController> controller, std::optional<qint64> id,
                                            QString name)
{
    auto task = controller->saveCategory(id, std::move(name));
    const bool saved = co_await std::move(task);
    // Closed meanwhile: nothing is left to change.
    if (!saved || !form || !form->isVisible())
        co_return;
    // Reached after a successful save with the form still visible. A failed save leaves the text
    // in place for another try.
    if (form->m_onSaved)
        form->m_onSaved();
}

ExtraCategoryFormDialog::ExtraCategoryFormDialog(ManageExtraController &controller,
                                                 std::optional<ManageExtraCategoryModel> category, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("extraCategoryFormDialog"));
    setProperty("role", "menuDialog");
    setFixedWidth(kCategoryDialogWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(14);
    const bool renaming = category.has_value();
    dialogparts::addTitleRow(this, column,
                             l10n::tr(renaming ? "managemenu_edit_extra_category" : "managemenu_add_extra_category"));
    m_form = new ExtraCategoryNameForm(controller, l10n::tr("managemenu_extra_category_name_1"), this);
    m_form->setCategory(category);
    // Setting the category does not fill the field, so the current name is put in here for a
    // rename.
    if (category)
        m_form->field()->setText(category->customCatName);
    m_form->setOnSaved([this] { accept(); });
    column->addWidget(m_form);
    m_save = new managemenu::ManageMenuButton(l10n::tr(renaming ? "managemenu_update" : "managemenu_save"), {},
                                              managemenu::ManageMenuButton::Look{}, this);
    m_save->setObjectName(QStringLiteral("extraCategorySave"));
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_save);
    connect(m_save, &QPushButton::clicked, m_form, &ExtraCategoryNameForm::submit);
    // Run once by hand below as well, so a dialog opened while a category save is under way starts
    // with a busy button. The connection has the dialog as its context and ends with it.
    auto busy = [this, &controller] { m_save->setBusy(controller.isSavingCategory()); };
    connect(&controller, &ManageExtraController::changed, this, busy);
    busy();
    m_form->field()->lineEdit()->setFocus();
    // Asks for focus again from the event loop, by which time a dialog shown straight after
    // construction is on screen. The line edit is the timer's context, so nothing runs if it is
    // destroyed first.
    QTimer::singleShot(0, m_form->field()->lineEdit(), qOverload<>(&QWidget::setFocus));
}

ExtraCategoryFormPanel::ExtraCategoryFormPanel(ManageExtraController &controller, std::function<void()> onCancel,
                                               QWidget *parent)
    : QFrame(parent), m_controller(controller), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("extraCategoryFormPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(14);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("extraCategoryPanelTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFixedHeight(52);
    AppTextStyles::semiBold(16, theme::color(theme::kTextPrimary)).applyTo(m_title);
    column->addWidget(m_title);

    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(16, 0, 16, 0);
    inner->setSpacing(14);
    m_form = new ExtraCategoryNameForm(controller, l10n::tr("managemenu_extras_category_name"), this);
    m_form->setOnSaved([this] {
        // A rename ends the edit mode; an add leaves the field empty for the next.
        if (isEditing()) {
            // Ending a rename uses the same callback as the cancel button. The panel does not drop
            // its category itself: it stays in edit mode until the form is given no category.
            if (m_onCancel)
                m_onCancel();
        } else {
            m_form->field()->setText(QString());
        }
    });
    inner->addWidget(m_form);

    m_add = new managemenu::ManageMenuButton(l10n::tr("managemenu_add"), managemenu::plusIcon(),
                                             managemenu::ManageMenuButton::Look{}, this);
    m_add->setObjectName(QStringLiteral("extraCategoryPanelAdd"));
    m_add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_add, &QPushButton::clicked, m_form, &ExtraCategoryNameForm::submit);
    inner->addWidget(m_add);

    // The add button and this cancel and update pair share one place in the column; refresh()
    // shows one or the other.
    m_editButtons = new QWidget(this);
    auto *pair = new QHBoxLayout(m_editButtons);
    pair->setContentsMargins(0, 0, 0, 0);
    pair->setSpacing(10);
    managemenu::ManageMenuButton::Look outlined;
    outlined.outlined = true;
    m_cancel = new managemenu::ManageMenuButton(l10n::tr("managemenu_cancel"), {}, outlined, m_editButtons);
    m_cancel->setObjectName(QStringLiteral("extraCategoryPanelCancel"));
    m_cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_update = new managemenu::ManageMenuButton(l10n::tr("managemenu_update"), tick(),
                                                managemenu::ManageMenuButton::Look{}, m_editButtons);
    m_update->setObjectName(QStringLiteral("extraCategoryPanelUpdate"));
    m_update->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    pair->addWidget(m_cancel, 1);
    pair->addWidget(m_update, 1);
    inner->addWidget(m_editButtons);
    column->addLayout(inner);
    connect(m_update, &QPushButton::clicked, m_form, &ExtraCategoryNameForm::submit);
    // Ignored while a save runs, so edit mode is not left with its outcome still open. Otherwise
    // the error is cleared before the owner is told; the typed text is dealt with when
    // setCategory() brings a different category or none.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_controller.isSavingCategory())
            return;
        m_form->field()->lineEdit()->clearFocus();
        m_form->field()->setError(std::nullopt);
        if (m_onCancel)
            m_onCancel();
    });
    // Connected and called after the title and buttons exist, since refresh() uses them without
    // null checks.
    connect(&controller, &ManageExtraController::changed, this, &ExtraCategoryFormPanel::refresh);
    refresh();
}

// Read from the form's category rather than from a flag of its own, so the mode shown and the id
// that submit() sends cannot disagree.
bool ExtraCategoryFormPanel::isEditing() const
{
    return m_form->category().has_value();
}

void ExtraCategoryFormPanel::setCategory(const std::optional<ManageExtraCategoryModel> &category)
{
    // Taken before the form gets the new category, because isEditing() and the old id are read
    // from the form. Comparing ids afterwards would find them equal and the field would keep the
    // previous name.
    const std::optional<qint64> was =
        isEditing() ? std::optional<qint64>(m_form->category()->customCatId) : std::optional<qint64>();
    const std::optional<qint64> now = category ? std::optional<qint64>(category->customCatId) : std::optional<qint64>();
    // Done even when the id is unchanged, so the form holds the latest data. With category 7 being
    // edited and 7 arriving again, the record is replaced but the text stays; going from 7 to none
    // empties the field, and none to none keeps a half-typed new name.
    m_form->setCategory(category);
    // The same category again keeps what was typed.
    if (was != now) {
        QLineEdit *line = m_form->field()->lineEdit();
        line->setText(category ? category->customCatName : QString());
        // Puts the cursor behind the name without selecting it, so typing adds to the name instead
        // of replacing it.
        line->end(false);
        m_form->field()->setError(std::nullopt);
        if (category)
            line->setFocus();
    }
    refresh();
}

void ExtraCategoryFormPanel::refresh()
{
    const bool editing = isEditing();
    m_title->setText(l10n::tr(editing ? "managemenu_edit_extras_category" : "managemenu_add_extras_category"));
    m_add->setVisible(!editing);
    m_editButtons->setVisible(editing);
    const bool saving = m_controller.isSavingCategory();
    m_add->setBusy(saving);
    m_update->setBusy(saving);
    // The frame and band are painted by hand and depend on the mode, so a change of mode needs a
    // repaint of the panel itself.
    update();
}

void ExtraCategoryFormPanel::paintEvent(QPaintEvent *)
{
    // Edit mode is framed and banded in the accent colour so it cannot be
    // taken for adding.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool editing = isEditing();
    const qreal border = editing ? 1.5 : 1.0;
    // Moved in by half the pen's width, so the whole outline lies inside the widget: 0.75 on each
    // side while editing, 0.5 otherwise.
    const QRectF frame = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(frame, 12, 12);
    QColor band = theme::color(theme::kBrandTeal);
    band.setAlphaF(editing ? 0.16 : 0.06);
    painter.save();
    // The band is the full rounded frame clipped to the title's height of 52, which gives it round
    // corners on top and a straight lower edge. The restore lifts the clip, so the outline, drawn
    // last, runs all the way round.
    painter.setClipRect(QRectF(0, 0, width(), 52));
    painter.setBrush(band);
    painter.drawRoundedRect(frame, 12, 12);
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(editing ? theme::color(theme::kBrandTeal) : theme::color(theme::kGrey300), border));
    painter.drawRoundedRect(frame, 12, 12);
}

// Sets up the header and the loader page; the form page is left to refresh(), which builds it at
// once unless sizes are being loaded and none are known.
ExtraItemFormDialog::ExtraItemFormDialog(ManageExtraController &controller, qint64 categoryId,
                                         const QString &categoryName, std::optional<ManageExtraItemModel> item,
                                         QWidget *parent)
    : QDialog(parent), m_controller(controller), m_categoryId(categoryId), m_item(std::move(item))
{
    setObjectName(QStringLiteral("extraItemFormDialog"));
    setProperty("role", "menuDialog");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    header->setFixedHeight(50);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 0, 12, 0);
    const QString title = l10n::tr(m_item ? "managemenu_edit_extra" : "managemenu_add_extra_1") + QStringLiteral(" (")
                          + categoryName + QStringLiteral(")");
    auto *titleLabel = fixedTitle(title, header);
    titleLabel->setObjectName(QStringLiteral("extraItemFormTitle"));
    headerRow->addWidget(titleLabel, 1);
    QToolButton *close = dialogparts::circleCloseButton(header);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    headerRow->addWidget(close);
    column->addWidget(header);
    column->addWidget(dialogparts::divider(this));

    m_pages = new QStackedLayout;
    auto *loader = commonLoader(this);
    loader->setFixedHeight(180);
    // The loader has to be the first page: refresh() and isLoaderShown() both address it as index
    // 0.
    m_pages->addWidget(loader);
    column->addLayout(m_pages, 1);

    connect(&m_controller, &ManageExtraController::changed, this, &ExtraItemFormDialog::refresh);
    refresh();
}

// Defined here because the header only declares the form state's class, and the unique_ptr needs
// the complete type to delete it.
ExtraItemFormDialog::~ExtraItemFormDialog() = default;

bool ExtraItemFormDialog::isLoaderShown() const
{
    return m_pages->currentIndex() == 0;
}

void ExtraItemFormDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Fitted at every showing, as the host window may have changed size, and before refresh(),
    // which works with the width and maximum height set here. The sizes are asked for at the first
    // showing only.
    fitToWindow();
    if (m_started)
        return;
    m_started = true;
    QCoro::connect(m_controller.loadSizesIfNeeded(), this, [] {});
    refresh();
}

// Leaves a margin of 32 in the host window but keeps a minimum width. A host 400 wide gives
// min(520, 368) = 368; one 200 wide gives 168, raised to 200. A host 600 high leaves room for 568,
// so the height limit is 539. Without a parent nothing is limited.
void ExtraItemFormDialog::fitToWindow()
{
    const QWidget *host = parentWidget() ? parentWidget()->window() : nullptr;
    if (!host)
        return;
    const int width = qMin(kItemDialogWidth, host->width() - 32);
    setFixedWidth(qMax(200, width));
    const int room = qMax(160, host->height() - 32);
    setMaximumHeight(int(room * 0.95));
}

void ExtraItemFormDialog::refresh()
{
    // The button does not exist until the first form is built, and refresh() already runs from the
    // constructor.
    if (m_save)
        m_save->setBusy(m_controller.isSavingItem());
    // A reload while some sizes are known does not count, so a form in use is not replaced by the
    // loader.
    const bool loading = m_controller.isLoadingSizes() && m_controller.sizes().isEmpty();
    if (loading) {
        // The form made before the sizes came is made again from them.
        m_stale = m_state != nullptr;
        m_pages->setCurrentIndex(0);
        return;
    }
    if (!m_state || m_stale) {
        // showForm() ends by calling refresh() again. By then the state exists and the stale mark
        // is cleared, so that inner call goes on to the part below and does not come back here.
        showForm();
        return;
    }
    m_pages->setCurrentWidget(m_formPage);
    // The form's parts follow its state.
    const QSignalBlocker quiet(m_hasSizes);
    // The toggle's signals are blocked because its handler writes to the state on toggled, which
    // setChecked would emit. The pills and size boxes need no blocking: they listen to clicked,
    // which setChecked does not emit.
    m_hasSizes->setChecked(m_state->hasSizes());
    m_veg->setChecked(m_state->isVeg());
    m_nonVeg->setChecked(!m_state->isVeg());
    m_price->setVisible(!m_state->hasSizes());
    m_sizeList->setVisible(m_state->hasSizes());
    for (auto it = m_sizeChecks.cbegin(); it != m_sizeChecks.cend(); ++it) {
        const bool on = m_state->isSizeSelected(it.key());
        it.value()->setChecked(on);
        // Both hashes are filled together with the same ids, so each box has its price field.
        // Unticking a size dims and disables the field but leaves its text.
        managemenu::ManageMenuTextField *field = m_sizePrices.value(it.key());
        field->setEnabled(on);
        // The cast relies on showForm() having given each size price field an opacity effect;
        // another kind of effect there would break it.
        static_cast<QGraphicsOpacityEffect *>(field->graphicsEffect())->setOpacity(on ? 1.0 : 0.45);
    }
    // As tall as the form, up to the room the window leaves; beyond that it scrolls.
    QWidget *form = static_cast<QScrollArea *>(m_formPage)->widget();
    // Parts were just shown or hidden, so the layout is brought up to date before its size hint is
    // read. 51 covers the header, 50 high, and the divider. With a limit of 539, a form of 300
    // gives a dialog of 351, while one of 700 is held at 539 and scrolls.
    form->layout()->activate();
    const int wanted = 51 + form->sizeHint().height();
    resize(width(), qMin(wanted, maximumHeight()));
    // A taller form keeps the dialog centred, so its save button stays on screen.
    if (const QWidget *host = parentWidget() ? parentWidget()->window() : nullptr)
        move(host->geometry().center() - QPoint(width() / 2, height() / 2));
}

// Builds the form page with a new state from the extra being edited and the sizes known now. A
// rebuild replaces page and state together, so the fields start again from m_item.
void ExtraItemFormDialog::showForm()
{
    m_stale = false;
    if (m_formPage) {
        m_pages->removeWidget(m_formPage);
        // Deletion is deferred because a rebuild can be started by a signal that is still being
        // delivered. The hashes are emptied next, so no pointer to a widget of the old page
        // remains in them.
        m_formPage->deleteLater();
    }
    m_sizePrices.clear();
    m_sizeChecks.clear();
    m_state = std::make_unique<ExtraItemFormController>(m_item, m_controller.sizes());
    // The handlers below capture this pointer, which ties the widgets of this page to the state
    // made for it.
    ExtraItemFormController *state = m_state.get();

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(14);

    m_name = new managemenu::ManageMenuTextField(l10n::tr("managemenu_extra_name_1"), body);
    m_name->setObjectName(QStringLiteral("extraNameField"));
    // Filled before the connection is made, so the first text is not written back. textChanged
    // also fires for a later setText, which keeps the state in step with the field however it
    // changes.
    m_name->setText(state->name);
    connect(m_name->lineEdit(), &QLineEdit::textChanged, this, [state](const QString &text) { state->name = text; });
    column->addWidget(m_name);

    auto *pills = new QHBoxLayout;
    pills->setSpacing(12);
    m_veg = new FoodTypePill(l10n::tr("managemenu_veg"), theme::color(kPillGreen), body);
    m_veg->setObjectName(QStringLiteral("extraVegPill"));
    m_nonVeg = new FoodTypePill(l10n::tr("managemenu_non_veg"), theme::color(theme::kFailureRed), body);
    m_nonVeg->setObjectName(QStringLiteral("extraNonVegPill"));
    // A click on the pill already chosen unchecks it first. Setting the state and refreshing
    // checks it again, so exactly one pill ends up marked.
    connect(m_veg, &QAbstractButton::clicked, this, [this, state] {
        state->setVeg(true);
        refresh();
    });
    connect(m_nonVeg, &QAbstractButton::clicked, this, [this, state] {
        state->setVeg(false);
        refresh();
    });
    pills->addWidget(m_veg, 1);
    pills->addWidget(m_nonVeg, 1);
    column->addLayout(pills);

    m_hasSizes = new QCheckBox(l10n::tr("managemenu_is_extra_contains_size"), body);
    m_hasSizes->setObjectName(QStringLiteral("extraSizesToggle"));
    connect(m_hasSizes, &QCheckBox::toggled, this, [state](bool on) { state->setHasSizes(on); });
    column->addWidget(m_hasSizes);

    m_price = new managemenu::ManageMenuTextField(l10n::tr("managemenu_price_1"), body);
    m_price->setObjectName(QStringLiteral("extraPriceField"));
    // A hint for on-screen keyboards and not a filter: other characters can still be typed, and
    // the price reaches the state as plain text.
    m_price->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_price->setText(state->price);
    connect(m_price->lineEdit(), &QLineEdit::textChanged, this, [state](const QString &text) { state->price = text; });
    connect(m_price->lineEdit(), &QLineEdit::returnPressed, this, &ExtraItemFormDialog::save);
    column->addWidget(m_price);

    // Made even when there are no sizes, since refresh() shows or hides it by the toggle; it then
    // holds a notice instead of rows.
    m_sizeList = new QWidget(body);
    auto *sizes = new QVBoxLayout(m_sizeList);
    sizes->setContentsMargins(0, 0, 0, 0);
    sizes->setSpacing(8);
    if (state->sizes().isEmpty()) {
        auto *none = new QLabel(l10n::tr("managemenu_no_sizes_yet_add_from_variant_tab"), m_sizeList);
        none->setObjectName(QStringLiteral("extraNoSizes"));
        none->setProperty("role", "panel");
        none->setAlignment(Qt::AlignCenter);
        none->setWordWrap(true);
        none->setContentsMargins(12, 16, 12, 16);
        AppTextStyles::body(13, theme::color(theme::kGrey500)).applyTo(none);
        sizes->addWidget(none);
    } else {
        auto *caption = new QLabel(l10n::tr("managemenu_sizes_and_prices"), m_sizeList);
        AppTextStyles::semiBold(14, theme::color(theme::kTextPrimary)).applyTo(caption);
        sizes->addWidget(caption);
        for (const ExtraSize &size : state->sizes()) {
            auto *line = new QHBoxLayout;
            line->setSpacing(10);
            auto *check = new QCheckBox(size.name, m_sizeList);
            check->setObjectName(QStringLiteral("extraSizeCheck"));
            // Copied so the handlers can capture the id by value; the loop's reference is gone by
            // the time they run.
            const qint64 id = size.id;
            // Uses clicked, not toggled: refresh() sets these boxes from the state, and reacting
            // to that would flip the size back.
            connect(check, &QCheckBox::clicked, this, [this, state, id] {
                state->toggleSize(id);
                refresh();
            });
            line->addWidget(check, 1);
            auto *field = new managemenu::ManageMenuTextField(l10n::tr("managemenu_price_1"), m_sizeList);
            field->setObjectName(QStringLiteral("extraSizePriceField"));
            field->setFixedWidth(kSizeFieldWidth);
            // A size without a stored price gives an empty text, and reading it this way adds no
            // entry for it.
            field->setText(state->sizePrices.value(id));
            field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            field->setGraphicsEffect(new QGraphicsOpacityEffect(field));
            connect(field->lineEdit(), &QLineEdit::textChanged, this,
                    [state, id](const QString &text) { state->sizePrices[id] = text; });
            connect(field->lineEdit(), &QLineEdit::returnPressed, this, &ExtraItemFormDialog::save);
            line->addWidget(field);
            sizes->addLayout(line);
            m_sizeChecks.insert(id, check);
            m_sizePrices.insert(id, field);
        }
    }
    column->addWidget(m_sizeList);
    column->addStretch(1);

    managemenu::ManageMenuButton::Look look;
    look.height = 46;
    look.radius = 8;
    look.fontSize = 16;
    m_save =
        new managemenu::ManageMenuButton(l10n::tr(m_item ? "managemenu_update" : "managemenu_save"), {}, look, body);
    m_save->setObjectName(QStringLiteral("extraItemSave"));
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_save, &QPushButton::clicked, this, &ExtraItemFormDialog::save);
    column->addWidget(m_save);

    // The scroll area must have its content before refresh() runs, which measures that widget's
    // layout.
    scroll->setWidget(body);
    m_formPage = scroll;
    m_pages->addWidget(scroll);
    m_pages->setCurrentWidget(scroll);
    // The connection goes away with the state it listens to, so a rebuild leaves a single one in
    // place.
    connect(state, &ExtraItemFormController::changed, this, &ExtraItemFormDialog::refresh);
    refresh();
    m_name->lineEdit()->setFocus();
}

// Also reached by Return in a price field, so the busy check is needed here and not just on the
// button. build() gives either an error text, shown as a toast with the dialog left open, or the
// model to save.
void ExtraItemFormDialog::save()
{
    if (!m_state || (m_save && m_save->isBusy()))
        return;
    const auto built = m_state->build();
    if (const QString *error = std::get_if<QString>(&built)) {
        CustomToast::showFailedCustomToast(*error);
        return;
    }
    QCoro::connect(saving(this, &m_controller, m_categoryId, std::get<ManageExtraItemModel>(built)), this, [] {});
}

// Works on copies and guarded pointers, so it can finish after the dialog is gone; the pointer is
// then null and nothing is accepted. When the save fails, the dialog stays open with its input.
QCoro::Task<> ExtraItemFormDialog::saving(QPointer<ExtraItemFormDialog> dialog,
                                          QPointer<ManageExtraController> controller, qint64 categoryId,
                                          ManageExtraItemModel item)
{
    auto task = controller->saveItem(categoryId, std::move(item));
    const bool saved = co_await std::move(task);
    if (saved && dialog)
        dialog->accept();
}

}   // namespace manageextra
