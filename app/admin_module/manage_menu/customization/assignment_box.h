#pragma once

#include <QAbstractButton>

namespace manageitem {

// The square box of the assignment lists: accent with a white check (or a
// dash for a part) when marked, white with a grey border when not. A tap
// only reports; the owner sets the mark.
class AssignmentBox : public QAbstractButton {
    Q_OBJECT

public:
    enum class Mark { none, dash, check };

    explicit AssignmentBox(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {24, 24}; }

protected:
    Mark mark() const { return m_mark; }
    void setMark(Mark mark);
    void paintEvent(QPaintEvent *event) override;

private:
    Mark m_mark = Mark::none;
};

}   // namespace manageitem
