#pragma once

#include <QWidget>

class QPushButton;
class QStackedLayout;
class QTableView;
template<typename Record>
class RecordTableModel;

namespace settings {

class KdsTerminalProvider;
struct KdsTerminal;

// The shop's kitchen-display terminals: a caption band and a row per
// terminal with its edit and delete buttons (wide), or a card per terminal
// under a title and an add button (narrow). The loader while the list
// loads, a picture when there are none.
class KdsTerminalListWidget : public QWidget {
    Q_OBJECT

public:
    explicit KdsTerminalListWidget(KdsTerminalProvider &terminals, QWidget *parent = nullptr);
    ~KdsTerminalListWidget() override;

    void setNarrow(bool narrow);
    bool isNarrow() const { return m_narrow; }

    QTableView *view() const { return m_view; }
    // The buttons of a row, in the view's coordinates; empty for a row that
    // is not listed.
    QRect editRect(int row) const;
    QRect deleteRect(int row) const;
    // The narrow header's add button and the one of the empty state.
    QPushButton *addButton() const { return m_add; }
    QPushButton *emptyAddButton() const { return m_emptyAdd; }
    // Which of loader, empty state and list is shown: 0, 1 or 2.
    int shownPage() const;

signals:
    // Narrow screens: the form is wanted on its own page (add or edit).
    void formWanted();

private:
    void refresh();
    void addWanted();
    void pressed(int row, int control);

    KdsTerminalProvider &m_terminals;
    RecordTableModel<KdsTerminal> *m_model;
    QWidget *m_narrowHeader;
    QWidget *m_captions;
    QStackedLayout *m_pages;
    QTableView *m_view;
    QPushButton *m_add;
    QPushButton *m_emptyAdd;
    bool m_narrow = false;
};

}   // namespace settings
