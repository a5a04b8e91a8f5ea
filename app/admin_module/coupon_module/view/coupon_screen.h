#pragma once

#include <QWidget>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QPushButton;
class QStackedLayout;
class QTableView;
template<typename Record>
class RecordTableModel;
namespace shop {
struct CouponModel;
}

namespace coupon {

class CouponProvider;

// The shop's coupons: a table on wide screens, a card per coupon on narrow
// ones, each with its edit, on/off and delete controls, under a button that
// opens the form for a new coupon. Fetches the list each time it opens.
class CouponScreen : public QWidget {
    Q_OBJECT

public:
    explicit CouponScreen(CouponProvider &coupons, QWidget *parent = nullptr);
    ~CouponScreen() override;

    // The phone header of the coupon pages, with its help video.
    static CustomMobileAppBar *mobileBar(const QString &title, QWidget *parent);

    QPushButton *addButton() const { return m_add; }
    QTableView *view() const { return m_view; }
    // The controls of a coupon's entry, in the view's coordinates.
    QRect editRect(int row) const;
    QRect switchRect(int row) const;
    QRect deleteRect(int row) const;
    // Which of loader, empty picture and list is shown: 0, 1 or 2.
    int shownPage() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void relayout();
    void pressed(int row, int control);
    QRect controlRect(int row, int control) const;

    CouponProvider &m_coupons;
    RecordTableModel<shop::CouponModel> *m_model;
    CustomAdminAppbar *m_adminBar;
    CustomMobileAppBar *m_mobileBar;
    QWidget *m_captions;
    QPushButton *m_add;
    QStackedLayout *m_pages;
    QTableView *m_view;
    bool m_narrow = false;
    bool m_laidOut = false;
    bool m_loaded = false;
};

}   // namespace coupon
