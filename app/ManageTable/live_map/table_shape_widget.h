#pragma once

#include "local_database_source/models/shop/table_models.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

namespace orders {
struct ActiveOrderModel;
}

namespace managetable {

struct TableShapeDetails {
    std::optional<QString> amountText;
    std::optional<QString> orderTaker;
    bool billPrinted = false;
    bool onHold = false;

    static TableShapeDetails none() { return {}; }
    static TableShapeDetails held() { return {std::nullopt, std::nullopt, false, true}; }
    static TableShapeDetails forOrder(const orders::ActiveOrderModel &order);
    bool isEmpty() const { return !amountText && !onHold && !billPrinted; }
};

struct TableShapeSpec {
    shop::ServiceShape shape = shop::ServiceShape::square;
    double width = 0;
    double height = 0;
    QColor fillColor;
    QColor borderColor = Qt::black;
    QString label;
    bool hasMergedLabel = false;
    std::optional<int> seatCount;
    std::optional<QString> serviceIcon;
    TableShapeDetails details;
    bool showMergeBadge = false;
    bool isSelected = false;
};

// Where the parts of a table stand inside its box.
struct TableShapeGeometry {
    QRectF body;
    QRectF icon;
    QRectF badge;

    static TableShapeGeometry of(shop::ServiceShape shape, double width, double height);
};

struct TableFontSizes {
    double detail = 0;
    double label = 0;
};
TableFontSizes tableFontSizes(int labelLines, int otherLines, double innerHeight, double innerWidth);

// The lines of the detail content, in drawing order.
struct TableDetailLines {
    bool seatInline = false;
    bool seatOwnLine = false;
    QStringList details;
    int otherLines = 0;
    static TableDetailLines of(const TableShapeSpec &spec);
};

// One table drawn in its box; nothing is clipped.
class TableShapeWidget : public QWidget {
public:
    explicit TableShapeWidget(TableShapeSpec spec, QWidget *parent = nullptr);
    void setSpec(TableShapeSpec spec);
    const TableShapeSpec &spec() const { return m_spec; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TableShapeSpec m_spec;
};

// Paints a table into `painter` at the origin; shared by the widget and pictures.
void paintTableShape(class QPainter &painter, const TableShapeSpec &spec);

}   // namespace managetable
