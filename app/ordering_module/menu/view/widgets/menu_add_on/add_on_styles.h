#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// Colours and text styles of the add-on screen's controls. The colours carry
// meaning: teal for what is chosen and the total, red for No, required and
// sold out, grey for what cannot be chosen.
namespace AddOnStyles {

QColor primary();
QColor red();
QColor soldOut();
QColor grey();
QColor hintText();
QColor white();
QColor black();
QColor blackSubtext();
QColor borderLight();
QColor borderDivider();
QColor primaryBorder();

// Font sizes of the text styles (the narrow-screen size where it differs).
int cardTitleSize(bool narrow);
int cardSubtitleSize(bool narrow);
int sectionTitleSize(bool narrow);
int priceTextSize(bool narrow);
int badgeTextSize(bool narrow);

// The box of each section: `fill` inside a thin `border`, curved corners.
QString sectionCard(const QColor &border, const QColor &fill = QColor(0xFF, 0xFF, 0xFF));

} // namespace AddOnStyles
