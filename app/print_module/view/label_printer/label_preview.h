#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class PrinterProvider;

namespace print {
class LabelDesignSettings;
struct LabelStickerContent;
}   // namespace print

namespace labelpreview {

// Where the sample stickers and the feed marker go in a given width.
struct Geometry {
    double gap = 0;   // between stickers of a row
    double totalGap = 0;
    double stickerWidth = 0;
    double stickerHeight = 0;
    double pixelsPerMm = 0;
    double feed = 0;   // blank before the next-label marker
    double markerWidth = 0;
};
Geometry geometry(double availableWidth, double labelWidthMm, double labelHeightMm, int labelsPerRow,
                  double horizontalGapMm, double verticalGapMm);

// "next label · 2 mm feed"
QString nextLabelCaption(double verticalGapMm);

enum class LineRole {
    Outlet,
    OrderRef,
    OrderType,
    DateTime,
    Rule,
    Quantity,
    ItemName,
    Price,
    Extra,
    Size,
    Preference,
    Note
};
struct StickerLine {
    LineRole role;
    QString text;
};
// The sticker's lines in printed order, with the design's show rules.
QList<StickerLine> stickerLines(const print::LabelDesignSettings &design, const print::LabelStickerContent &content);

// The sample sticker with the stored shop name and currency.
print::LabelStickerContent sampleContent(const print::LabelDesignSettings &design);

}   // namespace labelpreview

// The sample stickers in a row, the feed and the next-label marker.
class PreviewStickersRow : public QWidget {
    Q_OBJECT

public:
    explicit PreviewStickersRow(PrinterProvider &provider, QWidget *parent = nullptr);
    labelpreview::Geometry currentGeometry() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    labelpreview::Geometry geometryFor(double width) const;
    PrinterProvider &m_provider;
};

// The desktop panel: a heading over the live sample sticker.
class LabelPreviewSection : public QWidget {
    Q_OBJECT

public:
    explicit LabelPreviewSection(PrinterProvider &provider, QWidget *parent = nullptr);
    PreviewStickersRow *row() const { return m_row; }

private:
    PreviewStickersRow *m_row = nullptr;
};
