#pragma once

#include "ordering_module/ordering/view/widgets/active_orders/kot_card_parts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ordering {

// The item and deal lines of a ticket card, drawn in one widget: the
// quantity, the name and the smaller lines under it, wrapped to the width,
// with each line's delete button painted at the end; the ticket's notes
// under them. Labels per line would each lay their text out several times
// while a card is built and measured, and a button widget per line would be
// restyled by the style sheet.
class KotCardLines : public QWidget {
    Q_OBJECT

public:
    struct Line {
        qint64 quantity = 0;
        QString name;
        QStringList details;
    };

    // No notes line when `notes` is empty.
    KotCardLines(QList<Line> lines, const QString &notes, QWidget *parent = nullptr);
    ~KotCardLines() override;

    // Where a line's delete button is painted; the line whose button is at
    // `at` (-1: none).
    QRect deleteRect(int line) const;
    int deleteAt(const QPoint &at) const;
    // What a tap on a line's delete does.
    void setOnDelete(std::function<void(int line)> onDelete) { m_onDelete = std::move(onDelete); }
    // The line whose delete the keyboard is on, ringed (-1: none).
    void setFocusedDelete(int line);
    // The texts of a line as drawn: name, then the lines under it.
    QStringList textsOf(int line) const;
    int lineCount() const { return int(m_lines.size()); }
    // The notes line as drawn; empty when there is none.
    QString notesText() const { return m_notes ? m_notes->text() : QString(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Laid;
    // The texts laid out at `width`; the last few widths are kept, as the
    // layouts ask for a hint, a height for the width and the width itself.
    const Laid &laidOut(int width) const;
    void setNotes(const QString &text);

    QList<Line> m_lines;
    std::optional<KotCardText> m_notes;
    std::function<void(int)> m_onDelete;
    int m_pressed = -1;
    int m_focused = -1;
    mutable std::vector<std::unique_ptr<Laid>> m_laid;
};

}   // namespace ordering
