/*
 * Builds the form that creates a choice group, the chips for its options, and the panel and dialog
 * that hold it. The typed options belong to the controller: the form passes additions and removals
 * to it, and its changed signal calls refresh(), which matches the chips to newOptions(). Saving
 * checks the name, hands over an option still in its field, then awaits addChoice() in a coroutine
 * that may outlive the form. Panel and dialog both wrap the form in a scroll area whose size hint
 * follows the wrapped height of its content.
 */
#include "admin_module/manage_menu/choices/view/choice_forms.h"

#include "admin_module/manage_menu/choices/state/manage_choice_controller.h"
#include "admin_module/manage_menu/shared/manage_menu_controls.h"
#include "admin_module/manage_menu/shared/manage_menu_icons.h"
#include "admin_module/manage_menu/shared/manage_menu_text_field.h"
#include "localization/app_localizations.h"
#include "shared/controls/wrap_layout.h"
#include "shared/dialogs/dialog_parts.h"
#include "shared/table/painted_rows.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace managechoice {

namespace {

// A bin outline in red, the chips' remove mark.
QIcon binIcon()
{
    // Drawn at 40 by 40 but shown at 20 by 20 on the chip, which leaves pixels to spare on dense
    // screens.
    QPixmap bin(40, 40);
    bin.fill(Qt::transparent);
    QPainter painter(&bin);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::color(theme::kFailureRed), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(QPointF(9, 11), QPointF(31, 11));
    painter.drawLine(QPointF(16, 7), QPointF(24, 7));
    QPainterPath body;
    body.moveTo(12, 11);
    body.lineTo(14, 33);
    body.lineTo(26, 33);
    body.lineTo(28, 11);
    painter.drawPath(body);
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(bin);
}

// A scroll area as tall as its content where there is room: the panel and
// the dialog fit the form and scroll only when it outgrows them.
class FittedScroll : public QScrollArea {
public:
    explicit FittedScroll(QWidget *content, QWidget *parent) : QScrollArea(parent)
    {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll area becomes the content's owner here, so callers may create the content
        // without a parent.
        setWidget(content);
        content->installEventFilter(this);
    }

    QSize sizeHint() const override
    {
        if (!widget())
            return {};
        QSize content = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
        // Wrapped texts and chips are as tall as the width they are given.
        const int width = viewport()->width() > 1 ? viewport()->width() : content.width();
        // The plain hint is too low once texts wrap: with a hint of 300 and 340 needed at the
        // present width, the height becomes 340. It never drops below the plain hint.
        if (widget()->hasHeightForWidth())
            content.setHeight(qMax(content.height(), widget()->heightForWidth(width)));
        // Room for the vertical bar is asked for up front, so the content need not get narrower
        // when the bar appears.
        return {content.width() + verticalScrollBar()->sizeHint().width(), content.height()};
    }
    // A layout short of room may shrink the frame to 80 high; the rest is then reached by
    // scrolling.
    QSize minimumSizeHint() const override { return {sizeHint().width(), 80}; }

protected:
    // The event carries the viewport's size, the same width sizeHint() measures with. A new width
    // can wrap the texts differently, so the parent layout is told to ask for the hint again. A
    // change of height alone is passed over, as the hint does not depend on it.
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // The height for the width it has now.
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // New chips make the form taller: the frame grows with it.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        // The base class watches its content through this filter too, so the event is handed on.
        return QScrollArea::eventFilter(watched, event);
    }
};

QScrollArea *scrolling(QWidget *content, QWidget *parent)
{
    return new FittedScroll(content, parent);
}

}   // namespace

// The label may show a shortened text, but m_text keeps it whole. removeRequested carries that
// full text, and the form passes it to the controller to name the option to remove.
ChoiceOptionChip::ChoiceOptionChip(const QString &text, QWidget *parent)
    : QWidget(parent), m_text(text), m_remove(new QToolButton(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(4);
    auto *label = new QLabel(this);
    AppTextStyles::poppins(theme::color(theme::kBlack), 14, QFont::Medium).applyTo(label);
    // Measured after the style is applied, so the cut at 180 pixels fits the font the label really
    // uses.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, 180));
    label->setToolTip(text);
    row->addWidget(label);
    m_remove->setObjectName(QStringLiteral("choiceChipRemove"));
    m_remove->setAutoRaise(true);
    m_remove->setIcon(binIcon());
    m_remove->setIconSize(QSize(20, 20));
    m_remove->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_remove);
    connect(m_remove, &QToolButton::clicked, this, [this] { emit removeRequested(m_text); });
}

void ChoiceOptionChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ground = theme::color(theme::kGrey500);
    ground.setAlphaF(0.2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    // Half the height gives fully round ends: a chip 36 high gets 18, one higher than 40 stays at
    // 20.
    const qreal radius = qMin(20.0, height() / 2.0);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

// The widgets are built first and refresh() runs last, because it needs the save button and the
// chip row. That first call also shows options the controller already holds. The controller is
// kept by reference and has to outlive the form.
AddChoiceForm::AddChoiceForm(ManageChoiceController &controller, std::function<void()> onSaved, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_onSaved(std::move(onSaved))
{
    setObjectName(QStringLiteral("addChoiceForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_name = new managemenu::ManageMenuTextField(l10n::tr("managemenu_choice_name"), this);
    m_name->setObjectName(QStringLiteral("choiceNameField"));
    column->addWidget(m_name);
    column->addSpacing(14);
    m_option = new managemenu::ManageMenuTextField(l10n::tr("managemenu_option_name"), this);
    m_option->setObjectName(QStringLiteral("choiceOptionField"));
    column->addWidget(m_option);
    column->addSpacing(10);

    managemenu::ManageMenuButton::Look outlined;
    outlined.outlined = true;
    outlined.height = 42;
    m_addMore =
        new managemenu::ManageMenuButton(l10n::tr("managemenu_add_more"), managemenu::plusIcon(), outlined, this);
    m_addMore->setObjectName(QStringLiteral("choiceAddMore"));
    m_addMore->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_addMore);

    // The typed options; with none only the gap stays.
    m_chipBox = new QWidget(this);
    m_chipFlow = new WrapLayout(8, 8, m_chipBox);
    m_chipFlow->setContentsMargins(0, 12, 0, 0);
    column->addWidget(m_chipBox);
    column->addSpacing(14);

    managemenu::ManageMenuButton::Look filled;
    filled.fontSize = 16;
    m_save = new managemenu::ManageMenuButton(l10n::tr("managemenu_save"), {}, filled, this);
    m_save->setObjectName(QStringLiteral("choiceSave"));
    m_save->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(m_save);
    column->addSpacing(4);
    auto *note = new QLabel(l10n::tr("managemenu_add_at_least_one_option_before_saving"), this);
    note->setWordWrap(true);
    AppTextStyles::body(11, theme::color(theme::kGrey500)).applyTo(note);
    column->addWidget(note);
    column->addStretch(1);

    connect(m_name, &managemenu::ManageMenuTextField::edited, this, [this] { m_name->setError(std::nullopt); });
    // Submitting the name moves on to the option field, and submitting there adds the option, so a
    // group can be typed in one run.
    connect(m_name, &managemenu::ManageMenuTextField::submitted, this, [this] { m_option->lineEdit()->setFocus(); });
    connect(m_option, &managemenu::ManageMenuTextField::submitted, this, &AddChoiceForm::addMore);
    connect(m_addMore, &QPushButton::clicked, this, &AddChoiceForm::addMore);
    connect(m_save, &QPushButton::clicked, this, &AddChoiceForm::save);
    connect(&m_controller, &ManageChoiceController::changed, this, &AddChoiceForm::refresh);
    refresh();
}

// m_shown limits the clearing to the first show, so a form hidden and shown again does not clear
// the options a second time. The clearing waits for the event loop, and the timer is bound to the
// form, so it does not fire once the form is destroyed.
void AddChoiceForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Every form opened starts without typed options.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            m_controller.clearDraftOptions();
    });
}

// Brings the chips in line with the controller's list while reusing those that still fit. With
// chips A, B, C and typed options A, C, D, chip B is deleted, A and C stay, and D is inserted at
// index 2.
void AddChoiceForm::refresh()
{
    // Set ahead of the early return, since the saving state can change while the options stay the
    // same.
    m_save->setBusy(m_controller.isSaving());
    const QStringList &typed = m_controller.newOptions();
    QStringList shown;
    for (const ChoiceOptionChip *chip : std::as_const(m_chips))
        shown << chip->text();
    if (shown == typed)
        return;
    // Chips keep their place while their text stays typed.
    for (int index = int(m_chips.size()) - 1; index >= 0; --index) {
        // The loop runs from the end, so taking a chip out does not shift the indexes still to be
        // visited.
        if (!typed.contains(m_chips.at(index)->text())) {
            delete m_chips.takeAt(index);
        }
    }
    for (int index = 0; index < typed.size(); ++index) {
        if (index < m_chips.size() && m_chips.at(index)->text() == typed.at(index))
            continue;
        auto *chip = new ChoiceOptionChip(typed.at(index), m_chipBox);
        connect(chip, &ChoiceOptionChip::removeRequested, this,
                [this](const QString &text) { m_controller.removeDraftOption(text); });
        // A changed order leaves chips over: A, B against typed B, A gets a new B in front, making
        // B, A, B. The trimming loop that follows then drops the last one.
        m_chips.insert(index, chip);
    }
    while (m_chips.size() > typed.size())
        delete m_chips.takeLast();
    // The layout follows the chips' order.
    while (m_chipFlow->count() > 0)
        delete m_chipFlow->takeAt(0);
    // Emptying the flow deleted its layout items, not the chips, so they can be added again in
    // list order.
    for (ChoiceOptionChip *chip : std::as_const(m_chips)) {
        m_chipFlow->addWidget(chip);
        // A child created under a parent already on screen starts hidden.
        chip->show();
    }
    m_chipBox->setVisible(!m_chips.isEmpty());
    m_chipBox->updateGeometry();
}

// The controller decides whether the option is taken. A refused text stays in the field to be
// corrected; an accepted one makes way for the next, with the focus kept there.
void AddChoiceForm::addMore()
{
    if (!m_controller.addDraftOption(m_option->text()))
        return;
    m_option->setText(QString());
    m_option->lineEdit()->setFocus();
}

void AddChoiceForm::save()
{
    // save() is public and can be called without a click, so the button's state is asked here as
    // well.
    if (!m_save->isUsable())
        return;
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_name->setError(l10n::tr("managemenu_enter_valid_choice_name"));
        return;
    }
    // The trimmed name is checked, the same value that goes to addChoice() later.
    if (m_controller.isDuplicateChoiceName(name)) {
        m_name->setError(l10n::tr("managemenu_choice_name_already_exists"));
        return;
    }
    m_name->setError(std::nullopt);
    // An option left in its field goes with the group; a refused one stays.
    if (!m_option->text().trimmed().isEmpty() && m_controller.addDraftOption(m_option->text()))
        m_option->setText(QString());
    // The form as context guards only the empty continuation. The coroutine itself runs on without
    // the form, which is why saving() is static and takes guarded pointers.
    QCoro::connect(saving(this, &m_controller, name), this, [] {});
}

// The arguments come by value, so the coroutine keeps its own copies across the wait and relies on
// neither `this` nor the caller's string. The form's pointer turns null if the form is deleted
// meanwhile and has to be tested again after the wait.
QCoro::Task<> AddChoiceForm::saving(QPointer<AddChoiceForm> form, QPointer<ManageChoiceController> controller,
                                    QString name)
{
    if (!controller)
        co_return;
    auto adding = controller->addChoice(name);
    const bool created = co_await std::move(adding);
    // Closed meanwhile: nothing more comes from the form.
    if (!created || !form || !form->isVisible())
        co_return;
    // Reached only after a creation, so a failed one leaves the fields as typed. The callback
    // comes last, because the dialog's one closes the window the form is in.
    form->m_name->setText(QString());
    form->m_option->setText(QString());
    if (form->m_onSaved)
        form->m_onSaved();
}

// The form gets no callback here: after a creation it empties its two fields and stays open for
// the next group.
AddChoicePanel::AddChoicePanel(ManageChoiceController &controller, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("addChoicePanel"));
    setProperty("role", "panel");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto *header = new QLabel(l10n::tr("managemenu_add_choice"), this);
    header->setObjectName(QStringLiteral("addChoicePanelTitle"));
    header->setAlignment(Qt::AlignCenter);
    header->setFixedHeight(50);
    header->setContentsMargins(12, 0, 12, 0);
    AppTextStyles::semiBold(16, theme::color(theme::kBlack)).applyTo(header);
    paintedrows::tintAsCaptionBand(header);
    column->addWidget(header);
    column->addWidget(dialogparts::divider(this));
    auto *content = new QWidget;
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(16, 16, 16, 16);
    m_form = new AddChoiceForm(controller, {}, content);
    inner->addWidget(m_form);
    column->addWidget(scrolling(content, this));
}

AddChoiceDialog::AddChoiceDialog(ManageChoiceController &controller, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("addChoiceDialog"));
    setWindowTitle(l10n::tr("managemenu_add_choice"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 8, 24, 20);
    column->setSpacing(12);
    // Ties the dialog to its layout's size hint, so it can follow the height the scroll area
    // reports as chips come and go.
    column->setSizeConstraint(QLayout::SetFixedSize);
    dialogparts::addTitleRow(this, column, l10n::tr("managemenu_add_choice"));
    auto *content = new QWidget;
    auto *inner = new QVBoxLayout(content);
    inner->setContentsMargins(0, 0, 0, 0);
    QPointer<AddChoiceDialog> self = this;
    // Only an open dialog answers: one closed while the request ran stays closed.
    m_form = new AddChoiceForm(
        controller,
        [self] {
            if (self && self->isVisible())
                self->accept();
        },
        content);
    // 360 wide, narrower on a phone too small for it.
    const int room = parent ? parent->window()->width() - 2 * 24 - 40 : 360;
    // The room is the window's width less 88: a window 400 wide gives 312, one 320 wide gives 232
    // and is raised to 240, and one 800 wide is held at 360.
    m_form->setFixedWidth(qBound(240, room, 360));
    inner->addWidget(m_form);
    column->addWidget(scrolling(content, this), 1);
}

}   // namespace managechoice
