#pragma once

#include <QAbstractButton>

class QLabel;

// One language of the selection grid: the title, and a tick when selected.
class LanguageCard : public QAbstractButton {
    Q_OBJECT

public:
    LanguageCard(const QString &title, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_tick;
    bool m_selected = false;
};
