#pragma once

#include <QWidget>

#include <memory>

namespace settings {

class KdsTerminalFormWidget;
class KdsTerminalListWidget;
class KdsTerminalProvider;
class SettingsAppBars;

// The kitchen-display terminals: on wide screens the list and the form side
// by side (three parts to two); on narrow ones the list alone, the form
// opening on a page of its own. Loads the terminals, then the categories,
// each time it opens.
class KdsTerminalScreen : public QWidget {
    Q_OBJECT

public:
    explicit KdsTerminalScreen(KdsTerminalProvider &terminals, QWidget *parent = nullptr);
    ~KdsTerminalScreen() override;

    KdsTerminalListWidget *list() const { return m_list; }
    KdsTerminalFormWidget *form() const { return m_form; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();

    KdsTerminalProvider &m_terminals;
    std::unique_ptr<SettingsAppBars> m_bars;
    KdsTerminalListWidget *m_list;
    KdsTerminalFormWidget *m_form;
    bool m_loaded = false;
};

}   // namespace settings
