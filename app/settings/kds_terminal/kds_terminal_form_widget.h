#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>

class BusyButton;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QTableView;
class QToolButton;
template<typename Record>
class RecordTableModel;

namespace settings {

class KdsTerminalProvider;
class SettingsAppBars;
struct KdsCategory;

// The add and edit form of a terminal, bound to the state holder's form:
// the name, the categories to tick and the button that saves. As a panel
// beside the list (wide screens) it has a heading with a close control
// while editing; as a page of its own (narrow screens, `closePage` given)
// it has the narrow app bar, and an accepted save closes it.
class KdsTerminalFormWidget : public QWidget {
    Q_OBJECT

public:
    KdsTerminalFormWidget(KdsTerminalProvider &terminals, std::function<void()> closePage = {},
                          QWidget *parent = nullptr);
    ~KdsTerminalFormWidget() override;

    QLineEdit *nameField() const { return m_nameField; }
    BusyButton *saveButton() const { return m_save; }
    QToolButton *closeButton() const { return m_close; }
    QLabel *heading() const { return m_heading; }
    QTableView *categoryView() const { return m_categoryView; }
    // The category box's page: 0 loader, 1 the "—" marker, 2 the list.
    int shownCategoryPage() const;
    // The rectangle of a category's row in the view, for taps.
    QRect categoryRect(int row) const;

    // Adds or updates the terminal and tells the outcome.
    QCoro::Task<> save();

private:
    void follow();

    KdsTerminalProvider &m_terminals;
    std::function<void()> m_closePage;
    std::unique_ptr<SettingsAppBars> m_bars;
    QLabel *m_heading = nullptr;
    QToolButton *m_close = nullptr;
    QLineEdit *m_nameField;
    RecordTableModel<KdsCategory> *m_categoryModel;
    QTableView *m_categoryView;
    QStackedLayout *m_categoryPages;
    BusyButton *m_save;
};

}   // namespace settings
