#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QWidget>

struct CartItemModel;

namespace cfd {

// One cart line as the display shows it.
struct CfdCartRow {
    QString quantity;   // "2×"
    QString name;
    QStringList details;   // each "+ ..."
    QString amount;
};

// The cart's lines, painted: only the rows in view are drawn, so a long
// cart repaints as fast as a short one.
class CfdCartList : public QWidget {
public:
    enum class Style { full, compact };

    explicit CfdCartList(Style style, QWidget *parent = nullptr);

    void setRows(QList<CfdCartRow> rows);
    const QList<CfdCartRow> &rows() const { return m_rows; }
    void setColors(const QColor &accent, const QColor &background);
    QList<QFont> fonts() const { return {m_quantityFont, m_nameFont, m_detailFont, m_amountFont}; }

    // The lines in cart order or newest first, with their detail lines
    // (full style) or without (compact).
    static QList<CfdCartRow> rowsOf(const QList<CartItemModel> &items, const QString &currency, Style style);
    // The chosen extras, the preferences and the weight, each "+ " and its text.
    static QStringList detailLines(const CartItemModel &item);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int rowHeight(const CfdCartRow &row) const;

    Style m_style;
    QList<CfdCartRow> m_rows;
    QColor m_accent;
    QColor m_background;
    QFont m_quantityFont;
    QFont m_nameFont;
    QFont m_detailFont;
    QFont m_amountFont;
};

}   // namespace cfd
