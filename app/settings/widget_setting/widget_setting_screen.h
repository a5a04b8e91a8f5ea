#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

class BusyButton;
class QCheckBox;
class QDialog;
class QLabel;
class QVBoxLayout;
class QStackedLayout;

namespace settings {

class SettingsAppBars;
class WidgetSettingProvider;

// The look of the web ordering page: the customer's e-mail field, saved at
// each change of its box, and the page colour, picked in a dialog and saved
// by the submit button. Loads both at every opening.
class WidgetSettingScreen : public QWidget {
    Q_OBJECT

public:
    explicit WidgetSettingScreen(WidgetSettingProvider &provider, QWidget *parent = nullptr);
    ~WidgetSettingScreen() override;

    // The colour dialog (Cancel and OK both only close it).
    QDialog *showColorPicker();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();
    void refresh();

    WidgetSettingProvider &m_provider;
    std::unique_ptr<SettingsAppBars> m_appBars;
    QStackedLayout *m_pages = nullptr;
    QVBoxLayout *m_content = nullptr;
    QCheckBox *m_email = nullptr;
    QLabel *m_emailQuestion = nullptr;
    QWidget *m_swatch = nullptr;
    BusyButton *m_submit = nullptr;
    BusyButton *m_barSubmit = nullptr;
    QWidget *m_bottomBar = nullptr;
    bool m_loadStarted = false;
};

}   // namespace settings
