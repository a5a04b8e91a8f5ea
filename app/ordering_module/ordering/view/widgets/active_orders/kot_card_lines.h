#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QTextLayout;
class QToolButton;

namespace ordering {

// The item and deal lines of a ticket card, drawn in one widget: the
// quantity, the name and the smaller lines under it, wrapped to the width,
// with each line's delete button on the right. Labels per line would each
// lay their text out several times while a card is built and measured.
class KotCardLines : public QWidget {
    Q_OBJECT

public:
    struct Line {
        qint64 quantity = 0;
        QString name;
        QStringList details;
    };

    explicit KotCardLines(QList<Line> lines, QWidget *parent = nullptr);
    ~KotCardLines() override;

    // The delete button of each line, in line order.
    const QList<QToolButton *> &deleteButtons() const { return m_buttons; }
    // The texts of a line as drawn: name, then the lines under it.
    QStringList textsOf(int line) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Laid;
    // The texts laid out at `width`; the last few widths are kept, as the
    // layouts ask for a hint, a height for the width and the width itself.
    const Laid &laidOut(int width) const;
    void placeButtons();

    QList<Line> m_lines;
    QList<QToolButton *> m_buttons;
    mutable std::vector<std::unique_ptr<Laid>> m_laid;
};

}   // namespace ordering
