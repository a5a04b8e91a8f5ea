#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace menu {

class ItemCustomizationProvider;

// The red "Sold Out" pill.
class SoldOutBadge : public QLabel {
    Q_OBJECT

public:
    explicit SoldOutBadge(bool narrow, QWidget *parent = nullptr);
};

// The translated "required" mark of a mandatory group.
class RequiredIndicatorWidget : public QLabel {
    Q_OBJECT

public:
    explicit RequiredIndicatorWidget(bool narrow, QWidget *parent = nullptr);
};

// A selectable card of a size or a preference option: teal when selected, a
// red "NO" tag with the No flag, and a sold-out badge that turns a tap into
// the sold-out toast.
class AddOnSelectionCard : public QFrame {
    Q_OBJECT

public:
    AddOnSelectionCard(const QString &title, const QString &priceText, bool soldOut, std::function<void()> onTap,
                       bool narrow, QWidget *parent = nullptr);

    void setMarks(bool selected, bool no);
    bool isSelected() const { return m_selected; }
    bool isNo() const { return m_no; }
    bool isSoldOut() const { return m_soldOut; }
    // What a tap does (tests and the keyboard call it too).
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void restyle();

    std::function<void()> m_onTap;
    QLabel *m_title = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_noTag = nullptr;
    bool m_soldOut = false;
    bool m_selected = false;
    bool m_no = false;
};

// A minus or plus button; grey and inert without an action.
class StepButton : public QPushButton {
    Q_OBJECT

public:
    StepButton(bool plus, QWidget *parent = nullptr);
    void setAction(std::function<void()> action);

private:
    std::function<void()> m_action;
};

// Minus, the quantity, plus.
class QuantityStepperWidget : public QFrame {
    Q_OBJECT

public:
    explicit QuantityStepperWidget(QWidget *parent = nullptr);
    // An absent action disables its button.
    void set(int quantity, std::function<void()> increase, std::function<void()> decrease);
    StepButton *minus() const { return m_minus; }
    StepButton *plus() const { return m_plus; }
    int quantity() const { return m_quantity; }

private:
    StepButton *m_minus = nullptr;
    StepButton *m_plus = nullptr;
    QLabel *m_value = nullptr;
    int m_quantity = -1;
};

// A preference group's No switch: red filled while on.
class NoButtonWidget : public QPushButton {
    Q_OBJECT

public:
    NoButtonWidget(ItemCustomizationProvider &provider, const QString &groupKey, bool narrow,
                   QWidget *parent = nullptr);

private:
    void refresh();

    ItemCustomizationProvider &m_provider;
    QString m_groupKey;
    int m_shownOn = -1;
};

// The failure toast of a tap on something sold out.
void showSoldOutToast();

}   // namespace menu
