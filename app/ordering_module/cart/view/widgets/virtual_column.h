#pragma once

#include <QHash>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QSet>
#include <QWidget>

class QScrollArea;

// The body of a scroll area that stacks its rows by hand and lays out and
// shows only the rows inside the viewport: a change to one row of a long
// list costs that row, not the list. Heights are measured for the body's
// width when a row comes or changes, and kept.
class VirtualColumn : public QWidget {
public:
    // Becomes the widget of `area` (resizable, no horizontal scrolling).
    explicit VirtualColumn(QScrollArea *area);

    // Widgets above the rows, full width or centred at their own width.
    void addHead(QWidget *head, bool centred = false);
    // A frame drawn around the rows; `inset` is the room it keeps around them.
    void setGroupFrame(QWidget *frame, QMargins inset);
    // Takes out the heads and the frame (the caller deletes them) and the rows.
    void clearFrame();

    void insertRow(int at, QWidget *row);
    // Takes `row` out; the caller deletes it.
    void removeRow(QWidget *row);
    // The row's content changed: measured again at the next layout.
    void rowChanged(QWidget *row);
    QList<QWidget *> rows() const { return m_rows; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Lays out now what changed; also done on its own at the next turn.
    void layoutRows();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Head {
        QPointer<QWidget> widget;
        bool centred;
    };
    int measure(QWidget *widget, int width, bool fresh);
    void placeVisible();
    void scheduleLayout();

    QScrollArea *m_area;
    QList<Head> m_heads;
    QPointer<QWidget> m_frame;
    QMargins m_inset;
    QList<QWidget *> m_rows;
    QList<int> m_tops;
    QHash<QWidget *, int> m_heights;
    QSet<QWidget *> m_dirty;
    int m_rowsTop = 0;
    int m_total = 0;
    int m_measuredWidth = -1;
    bool m_layoutPending = false;
    bool m_inLayout = false;
};
