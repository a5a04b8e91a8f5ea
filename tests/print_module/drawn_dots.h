#pragma once

#include <QImage>

#include <algorithm>

// How far two prints of the same page differ, as the printer would see
// them (a dot wherever the grey level is below 128): the share of the dots
// of either with no dot of the other within one dot around it. Two
// rasterisers of the same drawing differ at glyph edges only; a page laid
// out, scaled, placed or mirrored otherwise differs in most of its dots.
// 1 when the sizes differ or a page has no dots.
inline double strayDots(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    const auto dark = [](const QImage &image, int x, int y) { return image.constScanLine(y)[x] < 128; };
    const auto near = [&](const QImage &image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height() && dark(image, nx, ny))
                    return true;
            }
        return false;
    };
    qint64 dots = 0, stray = 0;
    for (int y = 0; y < ga.height(); ++y)
        for (int x = 0; x < ga.width(); ++x) {
            if (dark(ga, x, y)) {
                ++dots;
                stray += near(gb, x, y) ? 0 : 1;
            }
            if (dark(gb, x, y)) {
                ++dots;
                stray += near(ga, x, y) ? 0 : 1;
            }
        }
    return dots == 0 ? 1 : double(stray) / double(dots);
}
