#pragma once

#include "admin_module/manage_menu/items/model/manage_item_model.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace manageitem {

// Hands `count` stickers of `barcode` to the label printers without waiting.
using PrintBarcodes = std::function<void(const QString &barcode, int count)>;

// The print dispatch of the shop's label printers; without one, the toast
// that asks for a label printer.
PrintBarcodes labelPrinterDispatch();

// One print line: the name, the copy counter and "Print". A line whose
// barcode is blank shows its controls disabled.
class BarcodePrintLine : public QWidget {
    Q_OBJECT

public:
    BarcodePrintLine(QString name, QString barcode, PrintBarcodes print, QWidget *parent = nullptr);

    int count() const { return m_count; }
    bool isUsable() const;
    void setNarrow(bool narrow);

    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    QPushButton *printButton() const { return m_print; }
    QString name() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setCount(int count);

    QString m_barcode;
    PrintBarcodes m_dispatch;
    int m_count = 1;
    bool m_narrow = false;
    QLabel *m_name;
    QToolButton *m_minus;
    QLabel *m_shown;
    QToolButton *m_plus;
    QPushButton *m_print;
};

// Prints the barcodes an item and its variants carry: one line per variant,
// or one for the item when it has none. Stays open after a print.
class PrintBarcodeDialog : public QDialog {
    Q_OBJECT

public:
    PrintBarcodeDialog(ManageItemModel item, PrintBarcodes print, QWidget *parent = nullptr);

    // Opens over `host` and completes when it is closed.
    static QCoro::Task<> present(QWidget *host, ManageItemModel item, PrintBarcodes print = labelPrinterDispatch());

    const QList<BarcodePrintLine *> &lines() const { return m_lines; }
    QString title() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();

    QLabel *m_title;
    QList<BarcodePrintLine *> m_lines;
};

}   // namespace manageitem
