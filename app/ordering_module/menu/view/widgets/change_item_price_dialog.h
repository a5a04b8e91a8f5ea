#pragma once

#include <QDialog>
#include <QValidator>

#include <functional>

class QLineEdit;
class QPushButton;

namespace menu {

// The price field's input rule: only digits and points are kept, and what is
// kept must be digits with at most one point; otherwise the change is refused.
class PriceInputValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// Asks for the price of an open-price item. Only a price above 0 is handed
// to `onAddItem`, once, before the dialog closes; the close button hands
// nothing. A tap outside does not close it.
class ChangeItemPriceDialog : public QDialog {
    Q_OBJECT

public:
    ChangeItemPriceDialog(const QString &itemName, double initialPrice, std::function<void(double)> onAddItem,
                          QWidget *parent = nullptr);

    // Shown window-modal over `parent` (the navigator's window when none);
    // deleted on close.
    static ChangeItemPriceDialog *present(const QString &itemName, double initialPrice,
                                          std::function<void(double)> onAddItem, QWidget *parent = nullptr);
    // The field's first text: the shortest decimal form, a whole price with
    // one decimal place; empty for 0 or less.
    static QString initialText(double price);

    QLineEdit *priceField() const { return m_priceController; }
    QPushButton *addButton() const { return m_addButton; }
    QPushButton *closeButton() const { return m_closeButton; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void confirm();

    std::function<void(double)> m_onAddItem;
    QLineEdit *m_priceController = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};

}   // namespace menu
