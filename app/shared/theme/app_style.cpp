#include "shared/theme/app_style.h"

#include "shared/dialogs/modal_backdrop.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QApplication>

namespace {

QString hex(QRgb rgba)
{
    return theme::color(rgba).name(QColor::HexRgb);
}

} // namespace

QPalette AppStyle::palette()
{
    QPalette p;
    const QColor teal = theme::color(theme::kBrandTeal);
    p.setColor(QPalette::Window, theme::color(theme::kWhite));
    p.setColor(QPalette::Base, theme::color(theme::kWhite));
    p.setColor(QPalette::AlternateBase, theme::color(theme::kGrey100));
    p.setColor(QPalette::WindowText, theme::color(theme::kTextPrimary));
    p.setColor(QPalette::Text, theme::color(theme::kTextPrimary));
    p.setColor(QPalette::ButtonText, theme::color(theme::kTextPrimary));
    p.setColor(QPalette::Button, theme::color(theme::kWhite));
    p.setColor(QPalette::Highlight, teal);
    p.setColor(QPalette::HighlightedText, theme::color(theme::kWhite));
    p.setColor(QPalette::Link, teal);
    p.setColor(QPalette::PlaceholderText, theme::color(theme::kGrey500));
    p.setColor(QPalette::Disabled, QPalette::Text, theme::color(theme::kGrey500));
    p.setColor(QPalette::Disabled, QPalette::WindowText, theme::color(theme::kGrey500));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, theme::color(theme::kGrey500));
    p.setColor(QPalette::Disabled, QPalette::Button, theme::color(theme::kGrey100));
    return p;
}

QString AppStyle::styleSheet()
{
    const QString teal = hex(theme::kBrandTeal);
    const QString red = hex(theme::kFailureRed);
    const QString grey500 = hex(theme::kGrey500);
    const QString grey300 = hex(theme::kGrey300);
    const QString grey100 = hex(theme::kGrey100);
    const QString radius = QString::number(theme::kCornerRadius);
    // Object names and dynamic properties select the shared variants.
    return QStringLiteral(R"(
QLineEdit, QPlainTextEdit, QTextEdit {
    background: white; border: 1px solid %4; border-radius: %6px; padding: 4px 8px;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 1px solid %1; }
QLineEdit[invalid="true"] { border: 1px solid %2; }
QPushButton {
    border: 1px solid %4; border-radius: %6px; padding: 6px 14px; background: white;
}
QPushButton:hover { border-color: %1; }
QPushButton[variant="primary"] { background: %1; border: 1px solid %1; color: white; }
QPushButton[variant="danger"] { background: %2; border: 1px solid %2; color: white; }
QPushButton[variant="outlined"] { background: transparent; border: 1px solid %1; color: %1; }
QPushButton[variant="outlinedDanger"] { background: transparent; border: 1px solid %2; color: %2; padding: 6px 16px; }
QPushButton:disabled { background: %5; border-color: %4; color: %3; }
QPushButton[variant="link"] { border: none; background: transparent; color: %1; padding: 2px; }
QPushButton[variant="link"]:disabled { background: transparent; color: %3; }
QPushButton[variant="linkDanger"] { border: none; background: transparent; color: %2; padding: 2px; }
QPushButton[variant="symbol"] { border: none; background: transparent; padding: 0px; }
QToolButton[variant="circleClose"] {
    border: 1px solid %4; border-radius: 14px; min-width: 28px; min-height: 28px; background: white;
}
QToolButton[variant="circleClose"]:hover { border-color: %1; }
QToolButton[variant="closeFilled"] { border: none; border-radius: 14px; background: %3; color: white; }
QToolButton[variant="closeSoft"] { border: none; border-radius: 14px; background: %4; color: black; }
QToolButton[variant="optionCard"] {
    border: 1px solid %4; border-radius: 10px; background: white; padding: 12px;
}
QToolButton[variant="optionCard"]:hover { border-color: %1; }
QPushButton[variant="toggle"] {
    border: 1px solid %1; border-radius: %6px; padding: 6px; background: white; color: %1;
}
QPushButton[variant="toggle"]:checked { background: %1; color: white; }
QDialog { background: white; }
QLabel[role="hint"] { color: %3; }
QLabel[role="error"] { color: %2; }
QLabel[role="accent"] { color: %1; }
QLabel[role="strong"] { font-weight: bold; }
QLabel[role="title"] { font-size: 18px; font-weight: 600; }
QLabel[role="brand"] { color: %7; font-size: 28px; font-weight: 600; }
QFrame[role="divider"] { background: %4; max-height: 1px; min-height: 1px; border: none; }
QFrame[role="verticalDivider"] { background: %4; max-width: 1px; min-width: 1px; border: none; }
#kotCard { background: white; border: 1px solid %4; border-radius: 8px; }
#kotMethod { background: %1; color: white; font-weight: bold; padding: 4px; }
#kotHeader QLabel { color: white; }
#kotBand { background: #e0f4f2; }
QLabel#kotPaidState { color: #d32f2f; font-weight: bold; }
QLabel#kotPaidState[paid="true"] { color: #2e7d32; }
#kotTitle { font-weight: bold; padding: 6px 8px; }
#kotNotes { padding: 4px 8px; }
#kotSecondary { color: #616161; font-size: 12px; }
QToolButton#kotDelete, QToolButton#kotDeleteTicket { background: %2; border: none; border-radius: 4px; }
#mergedOrderFrame { background: #fdecea; border: 1px solid %2; border-radius: 8px; }
)")
        .arg(teal, red, grey500, grey300, grey100, radius, hex(theme::kBrandOrange));
}

void AppStyle::apply(QApplication &app)
{
    AppTextStyles::loadBundledFonts();
    app.setPalette(palette());
    app.setFont(AppTextStyles::body(14).font);
    app.setStyleSheet(styleSheet());
    ModalBackdrop::install();
}
