/*
 * Supplies the shared controls of the link page editor: buttons, text fields, a status switch,
 * dialogs, a reorderable column and small layout helpers. The controls store no data of the
 * editor; they report a tap, a switch or a drop through a callback, and the holder answers by
 * calling back, for instance with set(), setBusy() or setRows(). The form helpers work the same
 * way: a form maker receives its parent and a callback that closes the screen or dialog around it.
 */
#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"

#include "localization/app_localizations.h"
#include "shared/app_bars/custom_mobile_app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/controls/busy_button.h"
#include "shared/controls/toggle_switch.h"
#include "shared/loader/common_loader.h"
#include "shared/svg_picture.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace biolink {

namespace {

// The colours that may be translucent are written with their alpha, which QColor's plain name()
// would drop. The disabled fill is the same colour at 60 percent: #E53935 becomes #99e53935.
QString buttonStyle(const QColor &fill, const QColor &text, const QColor &border)
{
    QColor faded = fill;
    faded.setAlphaF(0.6);
    return QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;border-radius:6px;padding:0 14px;"
                          "font-weight:600;}QPushButton:disabled{background:%4;}")
        .arg(fill.name(QColor::HexArgb), text.name(), border.name(QColor::HexArgb), faded.name(QColor::HexArgb));
}

}   // namespace

// The icon may be an asset path, drawn in white, or plain text set before the label: "+" and "Add"
// give "+ Add". An empty onTap gives a disabled button.
BusyButton *filledButton(const QString &label, const QColor &colour, std::function<void()> onTap, QWidget *parent,
                         const QString &icon)
{
    const bool picture = icon.startsWith(QLatin1String("assets/"));
    auto *button =
        new BusyButton(icon.isEmpty() || picture ? label : icon + QLatin1Char(' ') + label, QString(), parent);
    if (picture)
        button->setIcon(QIcon(svgPixmap(icon, QSize(16, 16), Qt::white)));
    button->setFixedHeight(35);
    button->setStyleSheet(buttonStyle(colour, Qt::white, colour));
    // Has to be asked before the connection moves onTap away.
    button->setEnabled(bool(onTap));
    if (onTap)
        QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
    return button;
}

QPushButton *outlineButton(const QString &label, std::function<void()> onTap, QWidget *parent, const QString &icon)
{
    const bool picture = icon.startsWith(QLatin1String("assets/"));
    auto *button = new QPushButton(icon.isEmpty() || picture ? label : icon + QLatin1Char(' ') + label, parent);
    if (picture)
        button->setIcon(QIcon(svgPixmap(icon, QSize(16, 16), Qt::black)));
    button->setFixedHeight(35);
    // The added rule has the same selector as the one in buttonStyle(), and the later one wins, so
    // a disabled button turns grey instead of faded white.
    button->setStyleSheet(buttonStyle(Qt::white, Qt::black, Qt::black)
                          + QStringLiteral("QPushButton:disabled{background:rgba(158,158,158,150);color:#616161;}"));
    button->setEnabled(bool(onTap));
    if (onTap)
        QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
    return button;
}

namespace {

// Unlike filledButton(), this connects onTap without testing it, so editButton(), deleteButton()
// and addActionCell() need a callable one. The fixed size of 30 matches the 15px radius in the
// callers' styles and makes the button a circle.
QPushButton *roundButton(const QString &icon, const QColor &tint, const QString &style, std::function<void()> onTap,
                         QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setIcon(QIcon(svgPixmap(icon, QSize(16, 16), tint)));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(30, 30);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(style);
    QObject::connect(button, &QPushButton::clicked, button, std::move(onTap));
    return button;
}

}   // namespace

QPushButton *editButton(std::function<void()> onTap, QWidget *parent)
{
    auto *button = roundButton(
        QStringLiteral("assets/bio_link/edit.svg"), Qt::black,
        QStringLiteral("QPushButton{background:#FAFAFA;border:1px solid #9E9E9E;border-radius:15px;padding:0;"
                       "color:black;font-size:14px;}"),
        std::move(onTap), parent);
    button->setObjectName(QStringLiteral("bioLinkEdit"));
    return button;
}

QPushButton *deleteButton(std::function<void()> onTap, QWidget *parent)
{
    auto *button =
        roundButton(QStringLiteral("assets/bio_link/delete.svg"), Qt::white,
                    QStringLiteral("QPushButton{background:#E53935;border:none;border-radius:15px;padding:0;}"),
                    std::move(onTap), parent);
    button->setObjectName(QStringLiteral("bioLinkDelete"));
    return button;
}

QWidget *heading(const QString &text, QWidget *parent, int size)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight:600;font-size:%1px;color:black;").arg(size));
    return label;
}

QFrame *divider(QWidget *parent, bool vertical)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:#E0E0E0;"));
    return line;
}

// Creates exactly one editor, a QLineEdit for up to one line and a QPlainTextEdit for more. The
// other methods tell the two apart by whether m_line is set. The numeric limit applies to the
// single line alone.
BioLinkCustomTextfield::BioLinkCustomTextfield(const QString &label, int lines, QWidget *parent, const QString &hint,
                                               bool numeric)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, this);
        caption->setStyleSheet(QStringLiteral("font-weight:600;color:rgba(0,0,0,153);"));
        column->addWidget(caption);
    }
    // Nothing is put between the translated word and the label, so a space has to come from the
    // translation itself.
    const QString shownHint = hint.isEmpty() ? l10n::tr("bio_link_enter") + label : hint;
    const QString style = QStringLiteral("border:1px solid #E0E0E0;border-radius:6px;padding:6px;background:white;");
    if (lines <= 1) {
        m_line = new QLineEdit(this);
        m_line->setPlaceholderText(shownHint);
        m_line->setStyleSheet(QStringLiteral("QLineEdit{") + style
                              + QStringLiteral("}QLineEdit:focus{border:1.5px solid #0AA89E;}"));
        // Restrains typing, not setText(), and an empty field remains possible, so text() need not
        // hold a number.
        if (numeric)
            m_line->setValidator(new QIntValidator(0, 999999999, m_line));
        column->addWidget(m_line);
    } else {
        m_area = new QPlainTextEdit(this);
        m_area->setPlaceholderText(shownHint);
        m_area->setStyleSheet(QStringLiteral("QPlainTextEdit{") + style
                              + QStringLiteral("}QPlainTextEdit:focus{border:1.5px solid #0AA89E;}"));
        // Room for the wanted lines plus 20 pixels for padding and frame: 4 lines at a spacing of
        // 17 give 88.
        m_area->setFixedHeight(m_area->fontMetrics().lineSpacing() * lines + 20);
        column->addWidget(m_area);
    }
}

QString BioLinkCustomTextfield::text() const
{
    return m_line ? m_line->text() : m_area->toPlainText();
}

void BioLinkCustomTextfield::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_area->setPlainText(text);
}

// Turns the field into a tappable one when onTap is given, for example to open a chooser. That
// works for the single-line editor only. A call without onTap drops the earlier callback.
void BioLinkCustomTextfield::setReadOnly(bool readOnly, std::function<void()> onTap)
{
    if (m_line)
        m_line->setReadOnly(readOnly);
    else
        m_area->setReadOnly(readOnly);
    m_onTap = std::move(onTap);
    if (m_onTap && m_line) {
        // Repeated calls are harmless: Qt keeps one installation of the same filter object.
        m_line->installEventFilter(this);
        m_line->setCursor(Qt::PointingHandCursor);
    }
}

bool BioLinkCustomTextfield::eventFilter(QObject *watched, QEvent *event)
{
    // Testing m_onTap matters because the filter stays installed after the callback was cleared;
    // releases then reach the editor as usual.
    if (watched == m_line && event->type() == QEvent::MouseButtonRelease && m_onTap) {
        m_onTap();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

BioLinkStatusSwitch::BioLinkStatusSwitch(QWidget *parent) : QWidget(parent)
{
    m_stack = new QStackedLayout(this);
    m_toggle = new ToggleSwitch(this);
    m_toggle->setObjectName(QStringLiteral("bioLinkStatusSwitch"));
    m_spinner = new ProgressSpinner(24, kBrandTeal, this);
    m_stack->addWidget(m_toggle);
    m_stack->addWidget(m_spinner);
    setFixedSize(52, 30);
    // The switch shows the holder's state, not the gesture.
    QObject::connect(m_toggle, &QAbstractButton::clicked, this, [this](bool checked) {
        // Qt has already flipped the switch when clicked arrives, so this flips it back. A tap on
        // an off switch gives checked = true, returns it to off and reports true; it turns on once
        // the holder calls set(true, false). setChecked() does not emit clicked, so nothing loops.
        m_toggle->setChecked(!checked);
        if (m_change)
            m_change(checked);
    });
}

// While busy the spinner replaces the switch, so no second tap can arrive. Setting the state here
// does not call m_change.
void BioLinkStatusSwitch::set(bool on, bool busy)
{
    m_toggle->setChecked(on);
    m_stack->setCurrentWidget(busy ? static_cast<QWidget *>(m_spinner) : m_toggle);
}

BioLinkDialog::BioLinkDialog(const QString &title, int width, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BioLinkDialog"));
    setWindowTitle(title);
    setMaximumWidth(width);
    // Leaves 40 pixels of the parent's window free but asks for at least 320, and never exceeds
    // width. With width 600, a 500 pixel window gives 460, a 300 pixel one 320 and a 1200 pixel
    // one 600. The height of 10 is a mere start, which the layout's minimum raises.
    resize(std::min(width, parent ? std::max(320, parent->window()->width() - 40) : width), 10);
    setStyleSheet(QStringLiteral("#BioLinkDialog{background:white;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    auto *header = new QHBoxLayout;
    header->addWidget(heading(title, this), 1);
    m_close = new QPushButton(this);
    m_close->setIcon(
        QIcon(svgPixmap(QStringLiteral("assets/bio_link/close.svg"), QSize(14, 14), QColor(0x42, 0x42, 0x42))));
    m_close->setObjectName(QStringLiteral("bioLinkDialogClose"));
    m_close->setFixedSize(28, 28);
    m_close->setStyleSheet(QStringLiteral("QPushButton{background:#EEEEEE;border-radius:14px;border:none;}"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(m_close);
    column->addLayout(header);
    column->addWidget(divider(this));
    m_body = new QVBoxLayout;
    m_body->setSpacing(12);
    column->addLayout(m_body, 1);
}

// Runs the given action when the user confirms and accepts once it has finished. The dialog does
// not mark itself busy: the holder calls setBusy() around its work.
BioLinkDeleteConfirmDialog::BioLinkDeleteConfirmDialog(const QString &title, const QString &message,
                                                       std::function<QCoro::Task<>()> confirm, QWidget *parent)
    : QDialog(parent), m_confirmAction(std::move(confirm))
{
    setObjectName(QStringLiteral("BioLinkDeleteConfirmDialog"));
    setWindowTitle(title);
    setFixedWidth(400);
    setStyleSheet(QStringLiteral("#BioLinkDeleteConfirmDialog{background:white;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(svgPixmap(QStringLiteral("assets/bio_link/delete.svg"), QSize(28, 28), kDeleteRed));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(64, 64);
    icon->setStyleSheet(QStringLiteral("background:#FDECEA;border-radius:32px;color:#E53935;font-size:28px;"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setStyleSheet(QStringLiteral("font-size:18px;font-weight:600;"));
    column->addWidget(titleLabel);
    auto *text = new QLabel(message, this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    m_cancel = outlineButton(
        l10n::tr("cancel"), [this] { reject(); }, this);
    m_confirm = filledButton(l10n::tr("delete"), kDeleteRed, {}, this);
    // filledButton() disables a button without a callback; the handler is connected below because
    // it needs m_confirm itself.
    m_confirm->setEnabled(true);
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        // Ignores further clicks while the action runs, provided the holder has called
        // setBusy(true).
        if (m_confirm->isBusy())
            return;
        const QPointer<BioLinkDeleteConfirmDialog> alive(this);
        // The lambda captures nothing on purpose: it is destroyed when this handler returns, while
        // the coroutine may still be waiting. Parameters are copied into the coroutine's own frame
        // and stay valid.
        auto run = [](QPointer<BioLinkDeleteConfirmDialog> dialog,
                      std::function<QCoro::Task<>()> action) -> QCoro::Task<> {
            if (action) {
                auto acting = action();
                co_await std::move(acting);
            }
            // The dialog can be gone by now, as cancel stays usable during the action. If the
            // action throws, this is not reached and the dialog is not accepted.
            if (dialog)
                dialog->accept();
        };
        auto running = run(alive, m_confirmAction);
        Q_UNUSED(running);
    });
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_confirm, 1);
    column->addLayout(buttons);
}

void BioLinkDeleteConfirmDialog::setBusy(bool busy)
{
    m_confirm->setBusy(busy);
}

QPushButton *BioLinkDeleteConfirmDialog::confirmButton() const
{
    return m_confirm;
}

BioLinkReorderColumn::BioLinkReorderColumn(QWidget *parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
}

// Replaces the rows. Handles must be in the same order as the rows and no more numerous, since a
// handle's index is used to find its row. Pass newly made widgets: the old rows are deleted, so a
// reused one would vanish. Deleting them later lets the move callback call this while the old
// handle is still handling its event.
void BioLinkReorderColumn::setRows(const QList<QWidget *> &rows, const QList<QWidget *> &handles)
{
    for (QWidget *row : std::as_const(m_rows))
        row->deleteLater();
    m_rows = rows;
    m_handles = handles;
    m_dragging = -1;
    for (QWidget *row : rows)
        m_column->addWidget(row);
    for (QWidget *handle : handles) {
        handle->installEventFilter(this);
        handle->setCursor(Qt::OpenHandCursor);
    }
}

// Gives the index the row has after the move, as QList::move() expects it. With row middles at 20,
// 60, 100 and 140, row 0 dropped at 110 has passed 60 and 100 and gets 2; row 3 dropped at 50 gets
// 1. A drop exactly on a middle does not count as passed.
int BioLinkReorderColumn::targetFor(int from, int y) const
{
    // The row whose middle the drop passed, counted without the dragged one.
    int target = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (i == from)
            continue;
        const QRect box = m_rows[i]->geometry();
        if (y > box.center().y())
            ++target;
    }
    return target;
}

// Follows a drag from the press on a handle to the release. Rows are not moved here: the holder
// reorders its data in the callback and hands in new rows.
bool BioLinkReorderColumn::eventFilter(QObject *watched, QEvent *event)
{
    // Gives -1 for a widget that is not a handle; the cast serves the comparison only.
    const int index = int(m_handles.indexOf(static_cast<QWidget *>(watched)));
    if (index >= 0 && event->type() == QEvent::MouseButtonPress) {
        m_dragging = index;
        m_rows[index]->setStyleSheet(m_rows[index]->styleSheet());
        m_rows[index]->raise();
        return true;
    }
    if (m_dragging >= 0 && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int from = m_dragging;
        // Cleared before the callback, which may replace the rows through setRows().
        m_dragging = -1;
        // The event's own position is relative to the handle, while the row geometries are in this
        // column's coordinates, hence the way through global ones.
        const int to = targetFor(from, mapFromGlobal(mouse->globalPosition().toPoint()).y());
        if (m_move && to != from)
            m_move(from, to);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The scroll area takes ownership of inner and keeps it as wide as the view, so content scrolls
// instead of being squeezed.
QScrollArea *scrollingArea(QWidget *inner, QWidget *parent)
{
    auto *scroller = new QScrollArea(parent);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(inner);
    return scroller;
}

// The equal stretches above and below centre the block. It is appended to what the layout already
// holds, so clear that first.
void addEmptyState(QVBoxLayout *layout, const QString &picture, int size, const QString &text, QWidget *parent)
{
    layout->addStretch(1);
    if (!picture.isEmpty()) {
        auto *shown = new QLabel(parent);
        shown->setPixmap(svgPixmap(picture, QSize(size, size)));
        shown->setAlignment(Qt::AlignCenter);
        layout->addWidget(shown);
    }
    auto *words = new QLabel(text, parent);
    words->setAlignment(Qt::AlignCenter);
    layout->addWidget(words);
    layout->addStretch(1);
}

QLabel *chip(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("background:#F5F5F5;border-radius:10px;padding:4px 10px;"));
    return label;
}

// Shows the first letter in upper case, ignoring outer spaces: " anna" gives "A". A blank name
// shows the fallback text unchanged.
QLabel *avatar(const QString &name, const QString &fallback, QWidget *parent)
{
    const QString trimmed = name.trimmed();
    auto *circle = new QLabel(trimmed.isEmpty() ? fallback : trimmed.left(1).toUpper(), parent);
    circle->setFixedSize(40, 40);
    circle->setAlignment(Qt::AlignCenter);
    circle->setStyleSheet(QStringLiteral("background:#E0F2F1;color:#0AA89E;border-radius:20px;font-weight:700;"));
    return circle;
}

// Occupies grid row 0, so data rows start at 1. Columns without a flex value get 1: three titles
// with {2, 3} stretch as 2, 3 and 1.
void addTableHeader(QGridLayout *grid, const QStringList &titles, const QList<int> &flex, QWidget *parent)
{
    for (int c = 0; c < titles.size(); ++c) {
        auto *title = new QLabel(titles[c], parent);
        title->setStyleSheet(QStringLiteral("background:rgba(59,185,177,77);font-weight:600;padding:14px 8px;"));
        grid->addWidget(title, 0, c);
        grid->setColumnStretch(c, flex.value(c, 1));
    }
}

QFrame *outlinedCard(const QString &objectName, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    // The selector names the card itself, so the border is not inherited by the widgets inside it;
    // this needs a non-empty object name.
    card->setStyleSheet(QStringLiteral("#%1{border:1px solid #E0E0E0;border-radius:10px;}").arg(objectName));
    return card;
}

// The returned layout has no parent yet, so the caller must add it to one. An empty callback
// leaves its button disabled.
QHBoxLayout *cardButtons(const QString &editLabel, const QString &deleteLabel, std::function<void()> edit,
                         std::function<void()> remove, QWidget *parent)
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(outlineButton(editLabel, std::move(edit), parent, QStringLiteral("assets/bio_link/edit.svg")),
                       1);
    buttons->addWidget(
        filledButton(deleteLabel, kDeleteRed, std::move(remove), parent, QStringLiteral("assets/bio_link/delete.svg")),
        1);
    return buttons;
}

void addActionCell(QGridLayout *grid, int row, int column, std::function<void()> edit, QWidget *status,
                   std::function<void()> remove, QWidget *parent)
{
    auto *actions = new QHBoxLayout;
    actions->addWidget(editButton(std::move(edit), parent));
    actions->addWidget(status);
    actions->addWidget(deleteButton(std::move(remove), parent));
    grid->addLayout(actions, row, column, Qt::AlignCenter);
}

// The screen is created without a parent and belongs to the caller until it is handed on, as
// pushFormScreen() does. Content goes into the returned column, below the bar.
AppBarScreen appBarScreen(const QString &title, const QString &objectName)
{
    auto *screen = new QWidget;
    if (!objectName.isEmpty())
        screen->setObjectName(objectName);
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    MobileAppBarOptions options;
    options.title = title;
    column->addWidget(new CustomMobileAppBar(options, {}, screen));
    return {screen, column};
}

// The form is built completely before the screen is pushed. Its closing callback pops the
// navigator without naming this screen, so it should be called while the screen is on top.
void pushFormScreen(const QString &title, const QString &objectName, const FormMaker &makeForm)
{
    const AppBarScreen place = appBarScreen(title, objectName);
    QWidget *form = makeForm(place.screen, [] { navigatorKey().pop(); });
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(16, 16, 16, 16);
    inner->addWidget(form);
    inner->addStretch(1);
    place.column->addLayout(inner, 1);
    navigatorKey().push(place.screen);
}

// Returns the dialog unopened; openDialog() can show it. The form's closing callback holds a plain
// pointer to the dialog and must not be called after the dialog is deleted.
BioLinkDialog *formDialog(const QString &title, int width, const QString &objectName, QWidget *parent,
                          const FormMaker &makeForm)
{
    auto *dialog = new BioLinkDialog(title, width, parent);
    dialog->setObjectName(objectName);
    dialog->body()->addWidget(makeForm(dialog, [dialog] { dialog->accept(); }));
    return dialog;
}

// Returns at once, and the dialog deletes itself when closed. It must therefore be created with
// new, and a caller that keeps it needs a QPointer.
void openDialog(QDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->open();
}

}   // namespace biolink
