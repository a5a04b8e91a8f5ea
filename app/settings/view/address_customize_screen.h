#pragma once

#include <QWidget>

#include <memory>

class QPushButton;
class QStackedLayout;

namespace settings {

class AddressCustomizeListView;
class SettingsAppBars;
class SettingProvider;

// The shop's delivery-address fields: which are shown, in which order and
// under which labels. Opening it downloads the fields; the save button sends
// the whole list, and only then do the customer forms follow it.
class AddressCustomizeScreen : public QWidget {
    Q_OBJECT

public:
    explicit AddressCustomizeScreen(SettingProvider &provider, QWidget *parent = nullptr);
    ~AddressCustomizeScreen() override;

    AddressCustomizeListView *listView() const { return m_list; }
    QPushButton *saveButton() const { return m_save; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();
    void refresh();

    SettingProvider &m_provider;
    std::unique_ptr<SettingsAppBars> m_appBars;
    QStackedLayout *m_body = nullptr;
    AddressCustomizeListView *m_list = nullptr;
    QPushButton *m_save = nullptr;
    bool m_opened = false;
};

}   // namespace settings
