#pragma once

#include <QColor>
#include <QPushButton>

#include <functional>

class QLabel;

// A raised button with an SVG icon and a one-line label, and optionally a
// trailing element that takes its own taps.
class CustomIconButton : public QPushButton {
    Q_OBJECT

public:
    struct Options {
        QColor labelColor = Qt::black;
        QColor background = Qt::white;
        QColor border = Qt::black;
        int radius = 4;
        int height = 40;
    };
    CustomIconButton(const QString &label, const QString &iconAsset, std::function<void()> onTap, Options options,
                     QWidget *trailing = nullptr, QWidget *parent = nullptr);
    QString label() const;

private:
    QLabel *m_label;
};

// A raised button of the order boards; while busy (or without a handler)
// it is disabled and shows a teal spinner in place of its label.
class CustomMenuButton : public QPushButton {
    Q_OBJECT

public:
    CustomMenuButton(const QString &label, std::function<void()> onTap, const QColor &background, int height,
                     const QColor &border, QWidget *parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

private:
    void apply();
    QString m_label;
    std::function<void()> m_onTap;
    QWidget *m_spinner;
    bool m_busy = false;
};
