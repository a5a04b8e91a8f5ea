#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class ToggleSwitch;

namespace customization {

class CustomizationProvider;

// A card of one switch, redrawn from its reader whenever the provider changes.
class SettingTile : public QFrame {
    Q_OBJECT
public:
    SettingTile(const QString &title, CustomizationProvider &provider, std::function<bool()> read,
                std::function<void(bool)> change, QWidget *parent = nullptr);
    ToggleSwitch *toggle() const { return m_switch; }

private:
    void refresh();
    std::function<bool()> m_read;
    ToggleSwitch *m_switch = nullptr;
};

// A card of a minutes value with its own set button: only a whole number
// from 1 is saved, and leaving an empty or zero entry puts the saved one back.
class MinuteInputTile : public QFrame {
    Q_OBJECT
public:
    MinuteInputTile(const QString &title, const QString &description, std::function<int()> read,
                    std::function<void(int)> set, QWidget *parent = nullptr);
    QLineEdit *entry() const { return m_entry; }
    QPushButton *setButton() const { return m_set; }
    bool isDirty() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<int> typedValue() const;
    void refresh();
    void onSet();
    std::function<int()> m_read;
    std::function<void(int)> m_write;
    QLineEdit *m_entry = nullptr;
    QPushButton *m_set = nullptr;
};

// The new-online-order sound: a radio row per sound with its demo button.
QFrame *makeOnlineOrderSoundTile(CustomizationProvider &provider, QWidget *parent);
// The bill round-off switch and its rule.
QFrame *makeRoundOffTile(CustomizationProvider &provider, QWidget *parent);
// Sorting of menu items by name.
QFrame *makeSortingTile(CustomizationProvider &provider, QWidget *parent);
// The active-orders board's order; `resort` sorts the board again.
QFrame *makeActiveOrderSortingTile(CustomizationProvider &provider, std::function<void()> resort, QWidget *parent);
// The current menu layout; a tap opens the layout choice.
QFrame *makeCategoryViewNavigationTile(CustomizationProvider &provider, QWidget *parent);

// The round-off dropdown's value split back into sign and step index; no
// value for a text of another form.
std::optional<std::pair<QString, int>> parseRoundOffRule(const QString &name);

}   // namespace customization
