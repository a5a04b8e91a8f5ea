#pragma once

#include <QWidget>

#include <QList>

class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace profile {

class ProfileProvider;

// The editor of the restaurant's public profile: the sidebar of nine pages
// and, on a wide window, the page chosen beside it; on a narrow one the list
// alone, each tile opening its page as a screen of its own.
class ProfileHomeScreen : public QWidget {
    Q_OBJECT

public:
    explicit ProfileHomeScreen(ProfileProvider &provider, QWidget *parent = nullptr);

    // The page view shown beside the sidebar; null on a narrow window.
    QWidget *currentPage() const { return m_page; }
    const QList<QPushButton *> &tiles() const { return m_tiles; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();
    void showPage(int index);
    void paintTiles();
    void tapped(int index);

    ProfileProvider &m_provider;
    QWidget *m_adminBar = nullptr;
    QWidget *m_mobileBar = nullptr;
    QWidget *m_sidebar = nullptr;
    QWidget *m_divider = nullptr;
    QHBoxLayout *m_body = nullptr;
    QVBoxLayout *m_content = nullptr;
    QWidget *m_page = nullptr;
    int m_pageIndex = -1;
    QList<QPushButton *> m_tiles;
    bool m_narrow = false;
    bool m_laidOut = false;
};

// A page as a screen of its own (narrow windows): the narrow app bar titled
// with the page's title, and the page below it.
class ProfilePageScreen : public QWidget {
    Q_OBJECT

public:
    ProfilePageScreen(ProfileProvider &provider, int index, QWidget *parent = nullptr);
    QWidget *page() const { return m_page; }

private:
    QWidget *m_page;
};

}   // namespace profile
