/*
 * Puts a layout into a new widget whose explicitly set direction no longer follows that of its
 * parent.
 */
#include "shared/controls/keypad_host.h"

#include <QLayout>
#include <QWidget>

QWidget *keypadHost(QLayout *grid, QWidget *parent)
{
    auto *host = new QWidget(parent);
    host->setObjectName(QStringLiteral("keypad"));
    host->setLayoutDirection(Qt::LeftToRight);
    grid->setContentsMargins(0, 0, 0, 0);
    host->setLayout(grid);
    return host;
}
