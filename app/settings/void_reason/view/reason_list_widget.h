#pragma once

#include <QWidget>

class QStackedWidget;
class QTableView;
template<typename Record>
class RecordTableModel;
namespace shop {
struct OfflineShopVoidReasonDataModel;
}

namespace settings {

class VoidReasonProvider;

// The shop's void reasons: a caption row and one entry per reason with its
// edit, on/off and delete controls (wide), or a card per reason under an
// "Add" button (narrow). Shows the loader while the reasons load and a
// picture when there are none.
class ReasonListWidget : public QWidget {
    Q_OBJECT

public:
    explicit ReasonListWidget(VoidReasonProvider &reasons, QWidget *parent = nullptr);
    ~ReasonListWidget() override;

    void setNarrow(bool narrow);
    bool isNarrow() const { return m_narrow; }

    // The controls of an entry, in the view's coordinates; empty for a row
    // that is not listed.
    QRect editRect(int row) const;
    QRect switchRect(int row) const;
    QRect deleteRect(int row) const;
    QTableView *view() const { return m_view; }
    // Which of loader, empty picture and list is shown: 0, 1 or 2.
    int shownPage() const;

signals:
    // Narrow screens: the form is wanted on its own page ("Add" or an edit).
    void formWanted();

private:
    void refresh();
    void pressed(int row, int control);
    void resizeColumns();

    VoidReasonProvider &m_reasons;
    RecordTableModel<shop::OfflineShopVoidReasonDataModel> *m_model;
    QWidget *m_wideCaption;
    QWidget *m_narrowCaption;
    QStackedWidget *m_pages;
    QTableView *m_view;
    bool m_narrow = false;
};

}   // namespace settings
