#pragma once

#include <QColor>
#include <QIcon>

// Small icons drawn in code (no icon theme is guaranteed on the machine).
QIcon searchIcon(const QColor &color);

class QAbstractButton;

// A picture that points the way on or back, turned round when the screens
// read right to left (Arabic): back points right there.
QPixmap followingDirection(const QPixmap &picture);
QPixmap followingDirection(const QPixmap &picture, Qt::LayoutDirection direction);

// Keeps a back button pointing back while its direction changes with the
// language: the text arrow before `label`, or `leftPointing` turned round
// right to left.
void showBackArrow(QAbstractButton *button, const QString &label = {});
void showBackArrowIcon(QAbstractButton *button, const QPixmap &leftPointing);
