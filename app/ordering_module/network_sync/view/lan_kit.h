#pragma once

#include "ordering_module/network_sync/lan_models.h"

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace netsync {

// The tones of the sync screens; each carries one meaning throughout.
enum class LanTone { teal, amber, green, grey, red };
QColor lanToneColor(LanTone tone);
// The tone as the style sheet's "tone" property reads it.
QString lanToneName(LanTone tone);

// The text, button and field styles of the sync screens, made once.
struct LanStyles {
    QFont sectionTitle;
    QFont cardTitle;
    QFont body;
    QFont bodyStrong;
    QFont meta;
    QFont label;
    QFont ipValue;
    QString primaryButton;
    QString secondaryButton;
    QString destructiveButton;

    static const LanStyles &get();
    static constexpr int kButtonHeight = 48;
    static QColor darkText() { return QColor(0x1F, 0x29, 0x37); }
    // Styles a label in the grey of secondary text.
    static void asMeta(QLabel *label);
};

// A labelled text field that outlines itself in teal when focused and in
// red with its error text (at most two lines) under it.
class LanInput : public QWidget {
    Q_OBJECT

public:
    LanInput(const QString &label, const QString &hint, const QPixmap &prefixIcon, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    void setErrorText(const std::optional<QString> &text);
    std::optional<QString> errorText() const { return m_error; }
    // A button at the end of the field; the input takes it over.
    void setSuffix(QWidget *suffix);

private:
    void restyle();

    QLineEdit *m_field;
    QLabel *m_errorLabel;
    std::optional<QString> m_error;
};

// A full-width outlined white card around its child.
class LanCard : public QFrame {
    Q_OBJECT

public:
    explicit LanCard(int inset = 16, QWidget *parent = nullptr);
    QVBoxLayout *content() const { return m_content; }

private:
    QVBoxLayout *m_content;
};

// An SVG asset in one colour, fitted to a square. Size and colour default
// to the nearest ancestor's "lanIconSize" / "lanIconColor" properties, else
// 24 pixels in dark text.
class LanSvgIcon : public QWidget {
    Q_OBJECT

public:
    LanSvgIcon(const QString &assetPath, std::optional<QColor> color = std::nullopt,
               std::optional<int> size = std::nullopt, QWidget *parent = nullptr);

    QString assetPath() const { return m_asset; }
    int iconSize() const;
    QColor iconColor() const;
    QSize sizeHint() const override { return QSize(iconSize(), iconSize()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_asset;
    std::optional<QColor> m_color;
    std::optional<int> m_size;
};

// A label with an icon, on the tone at low opacity. An SVG asset, when
// given, is shown in place of the icon.
class LanStatusChip : public QFrame {
    Q_OBJECT

public:
    LanStatusChip(const QString &label, const QPixmap &icon, const QString &svgAsset, LanTone tone,
                  QWidget *parent = nullptr);

    QString label() const { return m_label; }
    LanTone tone() const { return m_tone; }
    // The asset drawn; empty when the plain icon is.
    QString shownAsset() const { return m_shownAsset; }

private:
    QString m_label;
    LanTone m_tone;
    QString m_shownAsset;
};

// A small icon of the style, in one colour; the sync screens have no icon
// font of their own.
enum class LanGlyph {
    check,
    warning,
    error,
    sync,
    brokenLink,
    power,
    bin,
    server,
    terminal,
    router,
    devices,
    dropDown
};
QPixmap lanGlyph(LanGlyph glyph, const QColor &color, int size = 18);

QPushButton *lanButton(const QString &text, const QString &style, QWidget *parent);

namespace LanConfirmDialog {
// True only when the confirm button was tapped; cancel and any other close
// give false.
QCoro::Task<bool> show(QWidget *context, QString title, QString message, QString confirmLabel);
}   // namespace LanConfirmDialog

namespace LanRoleLabel {
QString label(std::optional<LanRole> role);
}   // namespace LanRoleLabel

namespace PeerDisplayName {
// Empty when the peer has no name and no role; callers show its address.
QString displayName(const PeerInfo &peer);
}   // namespace PeerDisplayName

}   // namespace netsync
