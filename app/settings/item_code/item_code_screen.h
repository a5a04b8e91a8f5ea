#pragma once

#include <QWidget>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTableView;

namespace settings {

class ItemCodeProvider;
class CodeFieldDelegate;
class ItemCodeTableModel;

// The item-code list: the code type, the save button and one editable code
// per menu item. Loads the items with the stored shop id when first shown.
class ItemCodeWidget : public QWidget {
    Q_OBJECT

public:
    explicit ItemCodeWidget(ItemCodeProvider &provider, QWidget *parent = nullptr);
    ~ItemCodeWidget() override;

    // The text of an item's code field, as the user typed it.
    QString fieldText(const QString &itemId) const;
    void setFieldText(const QString &itemId, const QString &text);
    QTableView *table() const { return m_table; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void layoutForWidth();
    void chooseType(const QString &type);
    void save();

    ItemCodeProvider &m_provider;
    ItemCodeTableModel *m_model = nullptr;
    CodeFieldDelegate *m_delegate = nullptr;
    QBoxLayout *m_typeRow = nullptr;
    QButtonGroup *m_types = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_badge = nullptr;
    QStackedLayout *m_pages = nullptr;
    QTableView *m_table = nullptr;
    bool m_loaded = false;
};

// The item-code settings screen opened from the settings hub.
class ItemCodeScreen : public QWidget {
    Q_OBJECT

public:
    explicit ItemCodeScreen(ItemCodeProvider &provider, QWidget *parent = nullptr);

    ItemCodeWidget *list() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();

    CustomAdminAppbar *m_adminBar = nullptr;
    CustomMobileAppBar *m_mobileBar = nullptr;
    QBoxLayout *m_body = nullptr;
    ItemCodeWidget *m_list = nullptr;
};

}   // namespace settings
