#pragma once

#include <QColor>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace deliveryzone {

inline const QColor kBrandTeal(0x0A, 0xA8, 0x9E);
inline const QColor kZoneRed(0xE5, 0x39, 0x35);
// The zone screens call a window narrow below this width.
inline constexpr int kZoneNarrowBelow = 768;

// The zone screens' button: filled (teal, white text) or outlined (black
// border and text unless told), radius 6; a busy button shows a spinner
// instead of its label and takes no presses.
class ZoneCustomButton : public QPushButton {
    Q_OBJECT

public:
    ZoneCustomButton(const QString &label, std::function<void()> onPressed, bool outlined = false,
                     std::optional<QColor> mainColour = std::nullopt, std::optional<QColor> textColour = std::nullopt,
                     QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QString shownLabel() const;

    QString m_label;
    bool m_outlined;
    bool m_busy = false;
    int m_spinTimer = 0;
    int m_angle = 0;
};

// A label above an outlined field; the rule's message shows under the field
// once validate() has run, in red, until the next validation.
class ZoneCustomTextField : public QWidget {
    Q_OBJECT

public:
    using Rule = std::function<std::optional<QString>(const QString &)>;

    ZoneCustomTextField(const QString &label, const QString &hint, std::function<void(const QString &)> onChanged,
                        Rule rule, bool numeric, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    // Runs the rule; true when it gave no message.
    bool validate();
    QString message() const;

private:
    void showMessage(const std::optional<QString> &message);

    QLineEdit *m_edit;
    QLabel *m_message;
    Rule m_rule;
};

}   // namespace deliveryzone
