#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <optional>

// Draws an SVG asset ("assets/...") at a size, optionally tinted with one
// colour; a null pixmap when the asset cannot be read.
QPixmap svgPixmap(const QString &assetPath, QSize size, std::optional<QColor> tint = std::nullopt,
                  qreal devicePixelRatio = 1.0);
