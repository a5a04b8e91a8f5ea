#pragma once

#include <QDialog>
#include <QList>
#include <QWidget>

#include <chrono>
#include <optional>

class BusyButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
namespace menusync {
class MenuSyncProvider;
}

namespace additionalmenu {

class AdditionalMenuProvider;
struct AdditionalMenuListItemModel;

// Where the screens send the menu-change notice; none in tests without one.
struct MenuScreensContext {
    AdditionalMenuProvider *menus = nullptr;
    menusync::MenuSyncProvider *menuSync = nullptr;
};

// The back office's list of menus: the default menu and each additional one
// with its online and counter switches, edit and delete, and the add button.
class AdditionalMenuScreen : public QWidget {
    Q_OBJECT

public:
    explicit AdditionalMenuScreen(MenuScreensContext context, QWidget *parent = nullptr);
    // How long a list load may take before the connection toast.
    static void setSlowLoadAfter(std::chrono::milliseconds after);

    // The row of a menu (id 0: the default menu), for tests.
    QWidget *rowOf(int menuId) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyWidth();
    void rebuild();
    QWidget *makeRow(int id, const QString &name, bool online, bool counter, bool isDefault);
    void switchMenu(int id, const QString &type, bool on);
    void confirmDelete(int id);

    MenuScreensContext m_context;
    QStackedWidget *m_pages = nullptr;
    QVBoxLayout *m_content = nullptr;
    QWidget *m_captions = nullptr;
    QVBoxLayout *m_rows = nullptr;
    bool m_narrow = false;
    QList<AdditionalMenuListItemModel> m_shown;
    bool m_shownDefault = true;
    bool m_built = false;
};

// Step 1 of the editor: the menu's name and its hours for each weekday.
class AdditionalMenuTimePage : public QWidget {
    Q_OBJECT

public:
    explicit AdditionalMenuTimePage(MenuScreensContext context, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    BusyButton *nextButton() const { return m_next; }
    // The start (0) or end (1) time box of a day (0 Monday .. 6 Sunday).
    QPushButton *timeBox(int day, int which) const { return m_times.value(day * 2 + which); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Lays out the title row, the name field and the day rows for the width.
    void arrange(bool narrow);
    void refreshDays();
    void refreshBusy();
    void pickTime(int day, bool start);
    void onNext();

    MenuScreensContext m_context;
    QLineEdit *m_name = nullptr;
    BusyButton *m_next = nullptr;
    BusyButton *m_cancel = nullptr;
    QWidget *m_loader = nullptr;
    QWidget *m_form = nullptr;
    QVBoxLayout *m_formLayout = nullptr;
    QWidget *m_timeTitle = nullptr;
    QLabel *m_timeLabel = nullptr;
    QPushButton *m_applyToAll = nullptr;
    std::optional<bool> m_arranged;
    QList<QWidget *> m_dayRows;
    QList<QLabel *> m_dayNames;
    QList<QLabel *> m_dayTo;
    QList<QPushButton *> m_times;
    QList<QPushButton *> m_options;   // per day: close, 24 hrs
};

// Step 2: the categories, items and sizes of the menu with their prices; Save.
class AdditionalMenuSavePage : public QWidget {
    Q_OBJECT

public:
    explicit AdditionalMenuSavePage(MenuScreensContext context, QWidget *parent = nullptr);

    BusyButton *saveButton() const { return m_save; }
    // The price field of an item (sizeId -1) or of one of its sizes.
    QLineEdit *priceField(int itemId, int sizeId = -1) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void refreshChecks();
    void onSave();
    void arrange();
    QSize priceFieldSize() const;

    MenuScreensContext m_context;
    QLabel *m_heading = nullptr;
    QVBoxLayout *m_content = nullptr;
    BusyButton *m_cancel = nullptr;
    BusyButton *m_save = nullptr;
    bool m_narrow = false;
    QVBoxLayout *m_categories = nullptr;
    bool m_saving = false;
};

// "Cancel changes?": Yes empties the editor and shows a fresh menu list.
class AdditionalMenuCancelDialog : public QDialog {
    Q_OBJECT

public:
    AdditionalMenuCancelDialog(MenuScreensContext context, QWidget *parent = nullptr);
    static void show(MenuScreensContext context, QWidget *host);
};

}   // namespace additionalmenu
