/*
 * Holds a working copy of the colours that leaves the dialog only through the onSave() callback,
 * so cancelling changes nothing outside.
 */
#pragma once

#include "admin_module/bio_link/shared/widget/bio_link_widgets.h"

#include <QColor>
#include <QList>
#include <QSet>

namespace biolink {

// Picks, orders and saves the two or three colours of the page's background.
class BioLinkGradientDialog : public BioLinkDialog {
public:
    BioLinkGradientDialog(const QList<quint32> &initialColors, QWidget *parent);
    // Without a callback, save() simply accepts the dialog.
    void onSave(std::function<QCoro::Task<>(QList<QColor>)> save) { m_save = std::move(save); }

    QList<QColor> colors() const;
    void add();
    void remove();
    void reorder(int from, int to);
    void setColor(int index, const QColor &color);
    void toggle(int index);
    QCoro::Task<> save();

private:
    struct Stop {
        // Taken from m_nextKey and not reused, so it still names the stop after a move.
        int key;
        QColor color;
    };
    void rebuild();

    QList<Stop> m_stops;
    // Holds the keys of the open cards, not their positions.
    QSet<int> m_expanded;
    int m_nextKey = 0;
    bool m_saving = false;
    QWidget *m_bar;
    QPushButton *m_add;
    QPushButton *m_remove;
    BioLinkReorderColumn *m_rows;
    BusyButton *m_saveButton;
    std::function<QCoro::Task<>(QList<QColor>)> m_save;
};

}   // namespace biolink
