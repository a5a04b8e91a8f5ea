#pragma once

#include <QAbstractButton>

#include <functional>

namespace cfd {

// A choice card taking an equal share of its row: a radio mark and the
// label. Selected, it has a teal border, a light teal fill, a filled mark and
// a semi-bold label. A tap calls the handler, also on the selected card.
class RadioOptionCard : public QAbstractButton {
    Q_OBJECT

public:
    RadioOptionCard(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
};

}   // namespace cfd
