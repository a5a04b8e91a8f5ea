#pragma once

#include <QFrame>
#include <QWidget>

#include <functional>
#include <optional>

class BusyButton;
class QLabel;

// Small pieces the credit screens share.
namespace credit {

// The round mark of a choice, 22 pixels: filled brand teal with a white dot
// when selected, white with a grey ring otherwise.
class RadioIndicator : public QWidget {
public:
    explicit RadioIndicator(QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
};

// A square tick box, 20 pixels: brand teal with a white tick when ticked.
class TickBox : public QWidget {
public:
    explicit TickBox(QWidget *parent = nullptr);

    void setTicked(bool ticked);
    bool isTicked() const { return m_ticked; }
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_ticked = false;
};

// A bordered card (role "optionTile"; "highlight" gives the teal border)
// that runs its tap handler on a click anywhere on it.
class TapCard : public QFrame {
public:
    explicit TapCard(QWidget *parent = nullptr);

    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }
    // Highlighted, the card is also filled with a light teal.
    void setTinted(bool tinted) { m_tinted = tinted; }
    // What a click does, for keyboard users and tests alike.
    void tap();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_onTap;
    bool m_highlighted = false;
    bool m_tinted = false;
};

// A small filled tag: white text on brand teal.
class PillLabel : public QWidget {
public:
    PillLabel(const QString &text, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// A box under its caption with a message line below it, hidden while the
// box passes; `caption` receives the caption when asked for.
QWidget *labelledBox(const QString &caption, QWidget *box, QWidget *parent, QLabel **captionLabel = nullptr);
// Shows the (translated) message under a box of labelledBox and outlines
// the box in red, or clears both; true when there is no message.
bool showBoxMessage(QWidget *box, const std::optional<QString> &message);
// The message shown under the box, empty while none is.
QString boxMessage(const QWidget *box);

// A label of the look's text styles.
QLabel *styledLabel(const QString &text, double size, bool bold, QWidget *parent);

// A busy save button ignores taps, shows its spinner and fades to 60 %.
void showSaving(BusyButton *button, bool saving);

}   // namespace credit
