#include "ordering_module/network_sync/view/lan_kit.h"

#include "localization/app_localizations.h"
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
#include <QStyle>

#include <QCoro/QCoroSignal>

namespace netsync {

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

QFont lanFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QString buttonStyle(const QString &background, const QString &border, const QString &text)
{
    return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3; border-radius: 8px;"
                          " padding: 0 18px; min-height: %4px; font-weight: 600; }"
                          " QPushButton:disabled { color: #6D6D6D; border-color: #D1D5DB; background: %5; }")
        .arg(background, border, text)
        .arg(LanStyles::kButtonHeight)
        .arg(background == QLatin1String("white") ? QStringLiteral("white") : QStringLiteral("#E5E7EB"));
}

} // namespace

const LanStyles &LanStyles::get()
{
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
        s.destructiveButton = buttonStyle(QStringLiteral("white"), QStringLiteral("#EF4444"), QStringLiteral("#EF4444"));
        return s;
    }();
    return styles;
}

void LanStyles::asMeta(QLabel *label)
{
    label->setFont(get().meta);
    label->setStyleSheet(QStringLiteral("color: #6D6D6D;"));
}

QPushButton *lanButton(const QString &text, const QString &style, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setStyleSheet(style);
    button->setMinimumHeight(LanStyles::kButtonHeight);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPixmap lanGlyph(LanGlyph glyph, const QColor &color, int size)
{
    static const QStyle::StandardPixmap kPixmaps[] = {
        QStyle::SP_DialogApplyButton, QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
        QStyle::SP_BrowserReload, QStyle::SP_DialogCancelButton, QStyle::SP_MediaStop, QStyle::SP_TrashIcon,
        QStyle::SP_DriveHDIcon, QStyle::SP_ComputerIcon, QStyle::SP_DriveNetIcon, QStyle::SP_DesktopIcon,
        QStyle::SP_ArrowDown,
    };
    QPixmap pixmap = QApplication::style()->standardIcon(kPixmaps[int(glyph)]).pixmap(size, size);
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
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
    m_errorLabel->setStyleSheet(QStringLiteral("color: #EF4444;"));
    m_errorLabel->setMaximumHeight(2 * QFontMetrics(LanStyles::get().meta).lineSpacing() + 2);
    m_errorLabel->hide();
    column->addWidget(m_errorLabel);
    restyle();
}

void LanInput::setErrorText(const std::optional<QString> &text)
{
    m_error = text;
    m_errorLabel->setText(text.value_or(QString()));
    m_errorLabel->setVisible(text.has_value());
    restyle();
}

void LanInput::setSuffix(QWidget *suffix)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    auto *column = static_cast<QVBoxLayout *>(layout());
    const int at = column->indexOf(m_field);
    column->removeWidget(m_field);
    row->addWidget(m_field, 1);
    suffix->setParent(this);
    row->addWidget(suffix);
    column->insertLayout(at, row);
}

void LanInput::restyle()
{
    const QString border = m_error ? QStringLiteral("#EF4444") : QStringLiteral("#D1D5DB");
    const QString focus = m_error ? QStringLiteral("#EF4444") : QStringLiteral("#0AA89E");
    m_field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 8px; padding: 0 10px;"
                                          " background: white; } QLineEdit:focus { border: 2px solid %2; }")
                               .arg(border, focus));
}

// ---- card, icon, chip ----

LanCard::LanCard(int inset, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("lanCard"));
    setStyleSheet(QStringLiteral("QFrame#lanCard { background: white; border: 1px solid #E5E7EB; border-radius: 12px; }"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_content = new QVBoxLayout(this);
    m_content->setContentsMargins(inset, inset, inset, inset);
    m_content->setSpacing(12);
}

LanSvgIcon::LanSvgIcon(const QString &assetPath, std::optional<QColor> color, std::optional<int> size, QWidget *parent)
    : QWidget(parent), m_asset(assetPath), m_color(std::move(color)), m_size(size)
{
    setFixedSize(sizeHint());
    // Decoration only: the text next to it says what it means.
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}

int LanSvgIcon::iconSize() const
{
    if (m_size)
        return *m_size;
    for (const QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        const QVariant ambient = up->property("lanIconSize");
        if (ambient.isValid())
            return ambient.toInt();
    }
    return 24;
}

QColor LanSvgIcon::iconColor() const
{
    if (m_color)
        return *m_color;
    for (const QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        const QVariant ambient = up->property("lanIconColor");
        if (ambient.isValid())
            return ambient.value<QColor>();
    }
    return LanStyles::darkText();
}

void LanSvgIcon::paintEvent(QPaintEvent *)
{
    const int side = iconSize();
    const QPixmap picture = svgPixmap(m_asset, QSize(side, side), iconColor(), devicePixelRatioF());
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, side, side), picture);
}

LanStatusChip::LanStatusChip(const QString &label, const QPixmap &icon, const QString &svgAsset, LanTone tone,
                             QWidget *parent)
    : QFrame(parent), m_label(label), m_tone(tone)
{
    setObjectName(QStringLiteral("lanStatusChip"));
    QColor back = lanToneColor(tone);
    back.setAlphaF(0.12);
    setStyleSheet(QStringLiteral("QFrame#lanStatusChip { background: %1; border-radius: 14px; }")
                      .arg(back.name(QColor::HexArgb)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(6);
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
    text->setStyleSheet(QStringLiteral("color: %1;").arg(lanToneColor(tone).name()));
    row->addWidget(text);
}

// ---- confirmation ----

namespace LanConfirmDialog {

QCoro::Task<bool> show(QWidget *context, QString title, QString message, QString confirmLabel)
{
    QPointer<QDialog> dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("LanConfirmDialog"));
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    dialog->setMaximumWidth(420);
    dialog->setStyleSheet(QStringLiteral("QDialog { background: white; }"));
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
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace LanConfirmDialog

// ---- labels ----

namespace LanRoleLabel {

QString label(std::optional<LanRole> role)
{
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

} // namespace LanRoleLabel

namespace PeerDisplayName {

QString displayName(const PeerInfo &peer)
{
    if (!peer.captainName.isEmpty())
        return peer.captainName;
    if (!peer.deviceName.isEmpty())
        return peer.deviceName;
    return LanRoleLabel::label(peer.role);
}

} // namespace PeerDisplayName

} // namespace netsync
