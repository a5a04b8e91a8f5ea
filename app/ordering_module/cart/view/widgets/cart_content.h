#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class CartCalculationSummary;
class CartProvider;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// Where the cart list was scrolled to. It belongs to the screen that opens
// the cart, so that the position survives the cart page being closed.
struct CartScrollPosition {
    int offset = 0;
};

// The cart panel: the order-method selector, the column header, the list of
// deals and lines (or the empty-cart picture), on a phone the "add item"
// button, and the totals. Rows follow their line or deal by index.
class CartContent : public QWidget {
    Q_OBJECT

public:
    // `close` closes the phone cart page (unused on a wide window).
    CartContent(CartProvider &cart, bool narrow, CartScrollPosition *scroll, std::function<void()> close,
                QWidget *parent = nullptr);

    bool showsEmptyPicture() const;
    // The labels of the order-method buttons shown, and the selected one's.
    QStringList methodLabels() const;
    QString selectedMethodLabel() const;
    // Name and amount of each row, deals first, as "name|amount".
    QStringList rowTexts() const;
    // The detail texts of the row at `row` (deals first), "label" + "value".
    QStringList detailTexts(int row) const;
    QString captionText() const;
    CartCalculationSummary *summary() const { return m_summary; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // Lines plus deals when the list last changed shape.
    int shownRowCount() const { return m_lastRowCount.value_or(0); }

private:
    struct Shape {
        int lines = -1;
        int deals = -1;
        bool placed = false;
        std::optional<int> method;
        bool operator==(const Shape &) const = default;
    };

    void refresh();
    void rebuildMethods();
    void rebuildList();
    void refreshRows();
    void onRowCountChanged(int count);

    CartProvider &m_cart;
    bool m_narrow;
    CartScrollPosition *m_scrollPosition;
    std::function<void()> m_close;

    QWidget *m_methods = nullptr;
    std::optional<int> m_shownMethod;
    bool m_methodsBuilt = false;
    QStackedWidget *m_listArea = nullptr;
    QLabel *m_emptyPicture = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QWidget *m_listBody = nullptr;
    QList<QWidget *> m_rows;
    QList<QWidget *> m_tiles; // deals first, then lines
    QString m_caption;
    Shape m_shape;
    std::optional<int> m_lastRowCount;
    CartCalculationSummary *m_summary = nullptr;
    QWidget *m_actions = nullptr;
    bool m_actionsBuilt = false;
};
