#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedLayout;
class QTableView;
template<typename Record>
class RecordTableModel;

namespace settings {

class MealSlotForm;
class MealSlotProvider;
class SettingsAppBars;
struct MealSlot;

// The shop's meal slots: the list with each slot's edit and delete buttons
// (three quarters of the width) and, on wide screens, the form beside it;
// on narrow screens the form opens as a dialog. Loads the slots each time
// it opens.
class MealSlotSettingsScreen : public QWidget {
    Q_OBJECT

public:
    explicit MealSlotSettingsScreen(MealSlotProvider &meals, QWidget *parent = nullptr);
    ~MealSlotSettingsScreen() override;

    MealSlotForm *form() const { return m_form; }
    QTableView *view() const { return m_view; }
    QPushButton *addButton() const { return m_add; }
    // The buttons of a row, in the view's coordinates; empty for a row that
    // is not listed.
    QRect editRect(int row) const;
    QRect deleteRect(int row) const;
    // 0 loader, 1 the empty text, 2 the list.
    int shownPage() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();
    void refresh();
    void pressed(int row, int control);

    MealSlotProvider &m_slots;
    std::unique_ptr<SettingsAppBars> m_bars;
    RecordTableModel<MealSlot> *m_model;
    QWidget *m_captions;
    QLabel *m_nameCaption;
    QStackedLayout *m_pages;
    QTableView *m_view;
    QPushButton *m_add;
    QWidget *m_formPanel;
    MealSlotForm *m_form;
    bool m_narrow = false;
    bool m_loaded = false;
};

}   // namespace settings
