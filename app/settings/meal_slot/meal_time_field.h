#pragma once

#include <QString>
#include <QWidget>

namespace settings {

// A time of the meal-slot form: its label over a box with the time (black)
// or the placeholder (grey) and a clock; a tap on the box asks for a time.
class MealTimeField : public QWidget {
    Q_OBJECT

public:
    explicit MealTimeField(const QString &label, QWidget *parent = nullptr);

    void setValue(const QString &text, bool chosen);
    QString text() const { return m_text; }
    bool isChosen() const { return m_chosen; }
    QWidget *box() const { return m_box; }

signals:
    void tapped();

private:
    QWidget *m_box;
    QString m_text;
    bool m_chosen = false;
};

}   // namespace settings
