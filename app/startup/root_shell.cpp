/*
 * Builds the plain start view, a themed background with one centred brand label, and handles no
 * input.
 */
#include "startup/root_shell.h"

#include "shared/theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

RootShell::RootShell(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rootShell"));
    // Without this a child widget does not paint the Window colour set below.
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, theme::color(theme::kShellBackground));
    setPalette(look);

    auto *layout = new QVBoxLayout(this);
    auto *brand = new QLabel(QStringLiteral("Tablorix POS"), this);
    brand->setObjectName(QStringLiteral("rootShellBrand"));
    brand->setProperty("role", QStringLiteral("brand"));
    brand->setAlignment(Qt::AlignCenter);
    // Equal stretches above and below keep the label in the vertical middle at any height.
    layout->addStretch();
    layout->addWidget(brand);
    layout->addStretch();
}
