#pragma once

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QValidator>
#include <QWidget>

#include <optional>
#include <tuple>
#include <utility>

class QLineEdit;

namespace manageitem {

class FormText;
class ItemFormController;
class ItemInventoryController;

// Lays its children out in equal columns: as many of at least
// `minItemWidth` as the width holds, at most `maxColumns`, 16 apart and 14
// between rows.
class InventoryResponsiveGrid : public QWidget {
    Q_OBJECT

public:
    InventoryResponsiveGrid(int maxColumns, int minItemWidth, QWidget *parent = nullptr);

    void addWidget(QWidget *child);
    static int columnsFor(int width, int maxColumns, int minItemWidth);
    static int itemWidthFor(int width, int columns);
};

// One grey helper line under a field.
class InventoryHelperText : public QLabel {
    Q_OBJECT

public:
    explicit InventoryHelperText(const QString &text, QWidget *parent = nullptr);
};

// A small info icon; a tap shows the message for 4 seconds.
class InventoryInfoTip : public QWidget {
    Q_OBJECT

public:
    explicit InventoryInfoTip(const QString &message, QWidget *parent = nullptr);

    const QString &message() const { return m_message; }
    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_message;
};

// A field with its helper line directly under it.
class InventoryFieldWithHelper : public QWidget {
    Q_OBJECT

public:
    InventoryFieldWithHelper(QWidget *field, QWidget *helper, QWidget *parent = nullptr);
};

// A rounded box drawn in the colours it is given: the stock tiles and batch
// cards change their outline with their state.
class InventoryCardFrame : public QFrame {
    Q_OBJECT

public:
    explicit InventoryCardFrame(QWidget *parent = nullptr);

    void setColors(const QColor &fill, const QColor &border, double borderWidth = 1);
    const QColor &borderColor() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    double m_borderWidth = 1;
};

// Cleans what is typed into a code field (SKU, batch number): capitals, one
// "-" for each run of blanks, and only A to Z, 0 to 9, "_" and "-".
class SkuInputFormatter : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    static QString format(const QString &text);
    State validate(QString &input, int &pos) const override;
};

// A labelled one-line field over one of the stock texts, with a prefix and
// a suffix inside its outline and an error line under it. Numbers keep at
// most six decimals; the return key moves on to the next field.
class InventoryTextField : public QWidget {
    Q_OBJECT

public:
    enum class Kind { number, text, code };

    InventoryTextField(FormText &text, const QString &label, Kind kind, QWidget *parent = nullptr);

    void setHint(const QString &hint);
    void setPrefix(const QString &prefix);
    void setSuffix(const QString &suffix);
    void setReadOnly(bool readOnly);
    void setError(const std::optional<QString> &error);
    QLineEdit *lineEdit() const { return m_line; }
    QLabel *errorLabel() const { return m_error; }

private:
    QPointer<FormText> m_text;
    Kind m_kind;
    QLineEdit *m_line;
    QLabel *m_error;
};

// The units, conversion, purchase price, opening stock, low-stock alert and
// SKU of one stock record, with their helper lines.
class InventoryStockFields : public QWidget {
    Q_OBJECT

public:
    InventoryStockFields(ItemFormController &form, ItemInventoryController &stock, QWidget *parent = nullptr);

private:
    void rebuild();

    ItemFormController &m_form;
    ItemInventoryController &m_stock;
    // purchase applies, saved stock, selling applies: the fields shown.
    std::optional<std::tuple<bool, bool, bool>> m_shown;
    InventoryResponsiveGrid *m_grid = nullptr;
};

// The conversion card: one purchase unit in selling units, the opening
// stock, the cost per selling unit and the stock value.
class InventoryConversionSummary : public QWidget {
    Q_OBJECT

public:
    explicit InventoryConversionSummary(ItemInventoryController &stock, QWidget *parent = nullptr);

private:
    void refresh();

    ItemInventoryController &m_stock;
    std::optional<QList<std::pair<QString, QString>>> m_shown;
    QWidget *m_lines = nullptr;
};

// A required field's label: the translated key and "*".
QString inventoryRequiredLabel(const char *key);
// The shop's currency text and a blank before an amount; empty without one.
QString inventoryCurrencyPrefix();

// The texts the stock fields show, worked out from the stock record.
namespace inventorytext {
// Empty when not both units are chosen.
QString conversionNote(const ItemInventoryController &stock);
QString openingStockHelper(const ItemInventoryController &stock);
QString lowStockHelper(const ItemInventoryController &stock);
QString skuPlaceholder(const QString &itemName);
// Label and value of each summary line; none without a valid conversion.
QList<std::pair<QString, QString>> conversionSummary(const ItemInventoryController &stock);
}   // namespace inventorytext

}   // namespace manageitem
