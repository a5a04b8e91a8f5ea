#pragma once

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include <functional>

class BusyButton;
class ProgressSpinner;
class QLabel;
class QVBoxLayout;
class ToggleSwitch;

namespace onlineordersetting {

class OnlineOrdersSettingsProvider;

// The accent of these screens: the teal of the success toasts.
QColor accentColour();

// The Save button of the panels: teal, "setting_save", a spinner while busy.
class CommonSaveButton : public QWidget {
    Q_OBJECT

public:
    explicit CommonSaveButton(const QString &objectName, QWidget *parent = nullptr);
    void setState(bool enabled, bool busy);
    BusyButton *button() const { return m_button; }

signals:
    void pressed();

private:
    BusyButton *m_button;
};

// A one-line field on a white fill with a grey outline, teal while focused.
class CommonTextField : public QLineEdit {
    Q_OBJECT

public:
    CommonTextField(const QString &objectName, const QString &hint, QWidget *parent = nullptr);
};

// The same for several lines: four visible lines, longer text scrolls.
class CommonNotesField : public QPlainTextEdit {
    Q_OBJECT

public:
    CommonNotesField(const QString &objectName, const QString &hint, QWidget *parent = nullptr);
};

// A white card with a title, an optional subtitle, an optional widget at the
// right of the heading, a divider and a body.
class SettingCard : public QFrame {
    Q_OBJECT

public:
    SettingCard(const QString &title, const QString &subtitle, QWidget *trailing, QWidget *parent = nullptr);
    QVBoxLayout *body() const { return m_body; }
    void setTitle(const QString &title);

private:
    QLabel *m_title;
    QVBoxLayout *m_body;
};

// A switch that shows a value and asks for changes; a small spinner stands
// in its place while its update runs.
class BusySwitch : public QWidget {
    Q_OBJECT

public:
    explicit BusySwitch(const QString &objectName, QWidget *parent = nullptr);
    void showValue(bool on, bool busy);
    ToggleSwitch *toggle() const { return m_switch; }

signals:
    void flipped(bool on);

private:
    ToggleSwitch *m_switch;
    ProgressSpinner *m_spinner;
};

// A light grey tile with a 24 px tick box and a label cut to one line; a tap
// anywhere asks for the opposite tick.
class TickTile : public QFrame {
    Q_OBJECT

public:
    TickTile(const QString &objectName, const QString &label, QWidget *parent = nullptr);
    void setTicked(bool ticked);
    bool isTicked() const { return m_ticked; }
    void setLabel(const QString &label);

signals:
    void toggled(bool wanted);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_box;
    QLabel *m_label;
    QString m_text;
    bool m_ticked = false;
};

// The label in the shape of a panel caption.
QLabel *captionLabel(const QString &text, QWidget *parent);

}   // namespace onlineordersetting
