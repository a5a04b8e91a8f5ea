/*
 * Supplies the shared look and the small widgets of the sync screens. Fonts and button style
 * sheets come from one table built on first use, which the fields, chips, buttons and dialog draw
 * on. Widgets carry dynamic properties such as "tone", "role" and "invalid" that a style sheet can
 * select on, while icons are tinted in code and may take size and colour from an ancestor's
 * properties. The confirmation dialog is a coroutine that waits for the answer without blocking
 * the event loop. The last functions turn a role or a peer into display text.
 */
#include "ordering_module/network_sync/view/lan_kit.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_style.h"
#include "shared/svg_picture.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>

#include <QCoro/QCoroSignal>

namespace netsync {

QString lanToneName(LanTone tone)
{
    switch (tone) {
    case LanTone::teal:
        return QStringLiteral("teal");
    case LanTone::amber:
        return QStringLiteral("amber");
    case LanTone::green:
        return QStringLiteral("green");
    case LanTone::grey:
        return QStringLiteral("grey");
    case LanTone::red:
        return QStringLiteral("red");
    }
    // Reached only by a value outside the enum. Without a default label the compiler can warn when
    // a new tone is not handled above.
    return QStringLiteral("grey");
}

// Teal and red are also written out as #0AA89E and #EF4444 in the button styles of
// LanStyles::get(), so a change of either has to be made in both places.
QColor lanToneColor(LanTone tone)
{
    switch (tone) {
    case LanTone::teal:
        return QColor(0x0A, 0xA8, 0x9E);
    case LanTone::amber:
        return QColor(0xF5, 0x9E, 0x0B);
    case LanTone::green:
        return QColor(0x10, 0xB9, 0x81);
    case LanTone::grey:
        return QColor(0x6D, 0x6D, 0x6D);
    case LanTone::red:
        return QColor(0xEF, 0x44, 0x44);
    }
    return QColor(0x6D, 0x6D, 0x6D);
}

namespace {

// Starts from the application's font, so the family follows the application and only size and
// weight are set here. The size is in pixels, not points.
QFont lanFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QString buttonStyle(const QString &background, const QString &border, const QString &text)
{
    // The first arg() call fills %1 to %3 in one pass; each later call fills the lowest marker
    // left, so the height must come before the disabled background. A white button stays white
    // when disabled, and a filled one such as the teal primary turns #E5E7EB.
    return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3; border-radius: 8px;"
                          " padding: 0 18px; min-height: %4px; font-weight: 600; }"
                          " QPushButton:disabled { color: #6D6D6D; border-color: #D1D5DB; background: %5; }")
        .arg(background, border, text)
        .arg(LanStyles::kButtonHeight)
        .arg(background == QLatin1String("white") ? QStringLiteral("white") : QStringLiteral("#E5E7EB"));
}

}   // namespace

const LanStyles &LanStyles::get()
{
    // Built once, on the first call, and shared from then on. The fonts copy QApplication::font()
    // at that moment, so the application object must exist by then, and a later change of its font
    // does not reach these styles.
    static const LanStyles styles = [] {
        LanStyles s;
        s.sectionTitle = lanFont(18, QFont::Bold);
        s.cardTitle = lanFont(16, QFont::DemiBold);
        s.body = lanFont(14, QFont::Normal);
        s.bodyStrong = lanFont(14, QFont::DemiBold);
        s.meta = lanFont(12, QFont::Normal);
        s.label = lanFont(13, QFont::Medium);
        s.ipValue = lanFont(24, QFont::Bold);
        s.primaryButton = buttonStyle(QStringLiteral("#0AA89E"), QStringLiteral("#0AA89E"), QStringLiteral("white"));
        s.secondaryButton = buttonStyle(QStringLiteral("white"), QStringLiteral("#6D6D6D"), QStringLiteral("#1F2937"));
        s.destructiveButton =
            buttonStyle(QStringLiteral("white"), QStringLiteral("#EF4444"), QStringLiteral("#EF4444"));
        return s;
    }();
    return styles;
}

void LanStyles::asMeta(QLabel *label)
{
    label->setFont(get().meta);
    label->setProperty("role", "lanMeta");
}

QPushButton *lanButton(const QString &text, const QString &style, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setStyleSheet(style);
    button->setMinimumHeight(LanStyles::kButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

namespace {

// Drawn on a 24-unit square, stroked or filled in black and tinted after.
const char *glyphSvg(LanGlyph glyph)
{
    switch (glyph) {
    case LanGlyph::check:
        return R"(<path d="M5 12.5l4.5 4.5L19 7.5" fill="none" stroke="#000" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>)";
    case LanGlyph::warning:
        return R"(<path d="M12 2.5L1.5 21h21z" fill="#000"/><rect x="11" y="9" width="2" height="6.5" fill="#fff"/><rect x="11" y="17" width="2" height="2" fill="#fff"/>)";
    case LanGlyph::error:
        return R"(<circle cx="12" cy="12" r="10" fill="#000"/><rect x="11" y="6.5" width="2" height="7.5" fill="#fff"/><rect x="11" y="15.5" width="2" height="2" fill="#fff"/>)";
    case LanGlyph::sync:
        return R"(<path fill="#000" d="M12 4V1L8 5l4 4V6c3.3 0 6 2.7 6 6 0 1-.25 1.97-.7 2.8l1.46 1.46A7.93 7.93 0 0 0 20 12c0-4.42-3.58-8-8-8zm0 14c-3.3 0-6-2.7-6-6 0-1 .25-1.97.7-2.8L5.24 7.74A7.93 7.93 0 0 0 4 12c0 4.42 3.58 8 8 8v3l4-4-4-4v3z"/>)";
    case LanGlyph::brokenLink:
        return R"(<g fill="none" stroke="#000" stroke-width="2.2" stroke-linecap="round"><path d="M10 7H7a5 5 0 0 0 0 10h3"/><path d="M14 7h3a5 5 0 0 1 0 10h-3"/><path d="M3 3l18 18"/></g>)";
    case LanGlyph::power:
        return R"(<g fill="none" stroke="#000" stroke-width="2.4" stroke-linecap="round"><path d="M12 3v9"/><path d="M7 6.3a7.5 7.5 0 1 0 10 0"/></g>)";
    case LanGlyph::bin:
        return R"(<path fill="#000" d="M9 3h6l1 1h4v2H4V4h4zM6 8h12l-1 13H7z"/>)";
    case LanGlyph::server:
        return R"(<rect x="3" y="3" width="18" height="7" rx="1.5" fill="#000"/><rect x="3" y="14" width="18" height="7" rx="1.5" fill="#000"/><circle cx="7" cy="6.5" r="1.3" fill="#fff"/><circle cx="7" cy="17.5" r="1.3" fill="#fff"/>)";
    case LanGlyph::terminal:
        return R"(<rect x="2" y="3" width="15" height="11" rx="1.5" fill="#000"/><rect x="8" y="14" width="3" height="4" fill="#000"/><rect x="5" y="18" width="9" height="2" fill="#000"/><rect x="18" y="7" width="4" height="13" rx="1" fill="#000"/>)";
    case LanGlyph::router:
        return R"(<rect x="2" y="13" width="20" height="7" rx="1.5" fill="#000"/><circle cx="6" cy="16.5" r="1.2" fill="#fff"/><circle cx="10" cy="16.5" r="1.2" fill="#fff"/><path d="M17 13V5M14 8a4 4 0 0 1 6 0" fill="none" stroke="#000" stroke-width="2" stroke-linecap="round"/>)";
    case LanGlyph::devices:
        return R"(<rect x="1.5" y="4" width="15" height="11" rx="1.5" fill="#000"/><rect x="4" y="17" width="10" height="2" fill="#000"/><rect x="17" y="8" width="5.5" height="12" rx="1" fill="#000"/>)";
    case LanGlyph::dropDown:
        return R"(<path d="M6 9l6 7 6-7z" fill="#000"/>)";
    }
    // A value outside the enum adds no shapes, so lanGlyph() returns a fully transparent pixmap.
    return "";
}

}   // namespace

QPixmap lanGlyph(LanGlyph glyph, const QColor &color, int size)
{
    // The shapes above are bare fragments; this wrapper gives them the 24-unit coordinate space
    // they are drawn in. At the default size of 18, one unit becomes 0.75 pixels.
    const QByteArray svg = QByteArrayLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)")
                           + glyphSvg(glyph) + QByteArrayLiteral("</svg>");
    QSvgRenderer renderer(svg);
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined, and the tinting below relies on the alpha being zero
    // wherever the glyph draws nothing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // SourceIn paints `color` in proportion to the alpha already in the pixmap: the background
    // stays clear and smoothed edges stay smooth. It must therefore be set after the glyph is
    // rendered.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

// ---- field ----

LanInput::LanInput(const QString &label, const QString &hint, const QPixmap &prefixIcon, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = new QLabel(label, this);
    caption->setFont(LanStyles::get().label);
    column->addWidget(caption);
    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(hint);
    m_field->setMinimumHeight(44);
    if (!prefixIcon.isNull())
        m_field->addAction(QIcon(prefixIcon), QLineEdit::LeadingPosition);
    column->addWidget(m_field);
    m_errorLabel = new QLabel(this);
    m_errorLabel->setObjectName(QStringLiteral("lanInputError"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setFont(LanStyles::get().meta);
    m_errorLabel->setProperty("role", "lanError");
    // Room for two lines of the small font plus 2 pixels: with a line spacing of 15 that is 32.
    // Longer text is cut off instead of pushing the form down.
    m_errorLabel->setMaximumHeight(2 * QFontMetrics(LanStyles::get().meta).lineSpacing() + 2);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);
    // Comes last because it works on m_field; it gives the field its variant and the valid look
    // from the start.
    restyle();
}

// Presence of a value, not its content, marks the error: nullopt hides the label and clears the
// invalid look, while an empty string still shows the label and marks the field.
void LanInput::setErrorText(const std::optional<QString> &text)
{
    m_error = text;
    m_errorLabel->setText(text.value_or(QString()));
    m_errorLabel->setVisible(text.has_value());
    restyle();
}

// Replaces the field in the column by a row holding the field and the suffix. Call it once for an
// input: afterwards the field is no longer a direct item of the column, and its position could not
// be found again.
void LanInput::setSuffix(QWidget *suffix)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto *column = static_cast<QVBoxLayout *>(layout());
    // The position has to be read before the field is taken out. The caption is at 0 and the field
    // at 1, so the row goes in at 1 and the error label stays below it.
    const int at = column->indexOf(m_field);
    column->removeWidget(m_field);
    // Stretch 1 gives the field all the spare width; the suffix keeps its own.
    row->addWidget(m_field, 1);
    suffix->setParent(this);
    row->addWidget(suffix);
    column->insertLayout(at, row);
}

void LanInput::restyle()
{
    // The variant never changes; only the "invalid" look follows m_error, which is why
    // setErrorText() stores the text before it calls this.
    m_field->setProperty("variant", "lanField");
    AppStyle::setLook(m_field, "invalid", static_cast<bool>(m_error));
}

// ---- card, icon, chip ----

LanCard::LanCard(int inset, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("lanCard"));
    // Takes the width its parent offers, while the height follows the content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_content = new QVBoxLayout(this);
    m_content->setContentsMargins(inset, inset, inset, inset);
    m_content->setSpacing(12);
}

namespace {

// The nearest ancestor's value of a property; invalid when none sets it.
QVariant ambientProperty(const QWidget *widget, const char *name)
{
    // The search begins at the parent, so a property set on the widget itself is not seen. A
    // property that was never set reads as an invalid QVariant, which lets the search go on
    // upwards.
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        const QVariant value = up->property(name);
        if (value.isValid())
            return value;
    }
    return {};
}

}   // namespace

LanSvgIcon::LanSvgIcon(const QString &assetPath, std::optional<QColor> color, std::optional<int> size, QWidget *parent)
    : QWidget(parent), m_asset(assetPath), m_color(std::move(color)), m_size(size)
{
    // The size is fixed once, from the ancestors known now. An ancestor's "lanIconSize" must be
    // set before the icon is created under it, otherwise the widget keeps the 24-pixel default as
    // its size.
    setFixedSize(sizeHint());
    // Decoration only: the text next to it says what it means.
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

int LanSvgIcon::iconSize() const
{
    // An explicit size wins, then the nearest ancestor's, then 24. The chip below passes 16, so
    // its icon ignores the surroundings.
    if (m_size)
        return *m_size;
    const QVariant ambient = ambientProperty(this, "lanIconSize");
    return ambient.isValid() ? ambient.toInt() : 24;
}

// Looked up at each paint, unlike the widget's fixed size, so a changed ancestor colour shows with
// the next repaint.
QColor LanSvgIcon::iconColor() const
{
    if (m_color)
        return *m_color;
    const QVariant ambient = ambientProperty(this, "lanIconColor");
    return ambient.isValid() ? ambient.value<QColor>() : LanStyles::darkText();
}

void LanSvgIcon::paintEvent(QPaintEvent *)
{
    const int side = iconSize();
    const QPixmap picture = svgPixmap(m_asset, QSize(side, side), iconColor(), devicePixelRatioF());
    // Without a picture nothing is drawn, but the widget still takes up its square in the layout.
    if (picture.isNull())
        return;
    QPainter painter(this);
    // The target is in logical pixels, so the picture fills the square whatever its own pixel
    // count on a high-density screen.
    painter.drawPixmap(QRect(0, 0, side, side), picture);
}

LanStatusChip::LanStatusChip(const QString &label, const QPixmap &icon, const QString &svgAsset, LanTone tone,
                             QWidget *parent)
    : QFrame(parent), m_label(label), m_tone(tone)
{
    setObjectName(QStringLiteral("lanStatusChip"));
    setProperty("tone", lanToneName(tone));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
    // The asset wins when both are given, and m_shownAsset is set only then. With neither, the
    // chip is text alone. The asset is tinted in the tone here, whereas a pixmap is shown as it
    // comes, so the caller has to colour it, for example with lanGlyph().
    if (!svgAsset.isEmpty()) {
        m_shownAsset = svgAsset;
        row->addWidget(new LanSvgIcon(svgAsset, lanToneColor(tone), 16, this));
    } else if (!icon.isNull()) {
        auto *picture = new QLabel(this);
        picture->setPixmap(icon);
        row->addWidget(picture);
    }
    auto *text = new QLabel(label, this);
    text->setObjectName(QStringLiteral("lanChipText"));
    text->setFont(LanStyles::get().bodyStrong);
    // The label carries the tone as well as the frame, so that a style rule can select either one
    // by its own property.
    text->setProperty("tone", lanToneName(tone));
    row->addWidget(text);
}

// ---- confirmation ----

namespace LanConfirmDialog {

QCoro::Task<bool> show(QWidget *context, QString title, QString message, QString confirmLabel)
{
    // The dialog is a child of `context` and may be destroyed with it during the wait. The guarded
    // pointer then becomes null, which the check after the wait relies on.
    QPointer<QDialog> dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("LanConfirmDialog"));
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    dialog->setMaximumWidth(420);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    auto *heading = new QLabel(title, dialog);
    heading->setFont(LanStyles::get().cardTitle);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto *body = new QLabel(message, dialog);
    body->setFont(LanStyles::get().body);
    body->setWordWrap(true);
    column->addWidget(body);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = lanButton(l10n::tr("cancel"), LanStyles::get().secondaryButton, dialog);
    cancel->setObjectName(QStringLiteral("lanCancel"));
    QPushButton *confirm = lanButton(confirmLabel, LanStyles::get().destructiveButton, dialog);
    confirm->setObjectName(QStringLiteral("lanConfirm"));
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    // Both buttons end the dialog through QDialog's own results, so each leads to finished(), as
    // Escape does with Rejected.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // open() returns at once, without a nested event loop. Nothing can end the dialog before the
    // wait below starts, because control does not go back to the event loop in between.
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // Deletion is deferred because this code may be running inside the dialog's own finished()
    // signal.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

}   // namespace LanConfirmDialog

// ---- labels ----

namespace LanRoleLabel {

QString label(std::optional<LanRole> role)
{
    // A peer whose role is not known gets an empty label, which displayName() passes on to its
    // caller.
    if (!role)
        return {};
    switch (*role) {
    case LanRole::main:
        return l10n::tr("local_server_role_main");
    case LanRole::posTerminal:
        return l10n::tr("local_server_role_terminal");
    case LanRole::captain:
        return l10n::tr("local_server_role_captain");
    }
    return {};
}

}   // namespace LanRoleLabel

namespace PeerDisplayName {

// The captain's name comes first, then the device's, then the role's label. With no captain name
// and the device name "Bar 2", the result is "Bar 2".
QString displayName(const PeerInfo &peer)
{
    if (!peer.captainName.isEmpty())
        return peer.captainName;
    if (!peer.deviceName.isEmpty())
        return peer.deviceName;
    return LanRoleLabel::label(peer.role);
}

}   // namespace PeerDisplayName

}   // namespace netsync
