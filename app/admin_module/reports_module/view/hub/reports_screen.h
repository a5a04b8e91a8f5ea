#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <memory>

class CustomAdminAppbar;
class CustomMobileAppBar;
class QGridLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace reports {

struct ReportHolders;
struct ReportHubEntry;

// One report of the hub: a rounded card with the report's picture over its
// title (two lines at most).
class ReportTile : public QAbstractButton {
    Q_OBJECT

public:
    ReportTile(const ReportHubEntry &entry, QWidget *parent = nullptr);

    const ReportHubEntry &entry() const { return m_entry; }
    QLabel *titleLabel() const { return m_title; }
    void setLooks(bool phone, double titlePixels);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void elideTitle();

    const ReportHubEntry &m_entry;
    QString m_fullTitle;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
};

// The back office's way into the reports: the tiles of every report the
// program has, grouped in sections. A tap asks whether the login may view
// that report, readies the shared report state for it and opens its screen;
// a refusal is a toast and changes nothing. A report whose screen no module
// offers has no tile; a section without tiles has no header.
class ReportsScreen : public QWidget {
    Q_OBJECT

public:
    explicit ReportsScreen(const ReportHolders &holders, QWidget *parent = nullptr);
    ~ReportsScreen() override;

    // The tiles shown now, in order.
    QList<ReportTile *> shownTiles() const;
    // The section headers shown now, in order.
    QList<QLabel *> shownHeaders() const;
    bool isPhoneLayout() const { return m_phone; }
    int columns() const { return m_phone ? 2 : 5; }

    void handleReportTap(const ReportHubEntry &entry);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Section {
        QLabel *header = nullptr;
        QWidget *grid = nullptr;
        QGridLayout *layout = nullptr;
        QList<ReportTile *> tiles;
    };

    void refresh();
    void relayout();
    void placeTiles(Section &section);

    std::unique_ptr<const ReportHolders> m_holders;
    CustomAdminAppbar *m_wideBar = nullptr;
    CustomMobileAppBar *m_phoneBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_sections = nullptr;
    QList<Section> m_sectionList;
    bool m_phone = false;
    bool m_laidOut = false;
    double m_titlePixels = 0;
};

}   // namespace reports
