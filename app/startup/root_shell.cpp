#include "startup/root_shell.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// The look's background and brand colour; the shared style will own them.
constexpr auto kBackground = "#F5F6FA";
constexpr auto kBrand = "#E85D24";
} // namespace

RootShell::RootShell(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rootShell"));
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(QLatin1String(kBackground)));
    setPalette(look);

    auto *layout = new QVBoxLayout(this);
    auto *brand = new QLabel(QStringLiteral("Tablorix POS"), this);
    brand->setObjectName(QStringLiteral("rootShellBrand"));
    brand->setAlignment(Qt::AlignCenter);
    brand->setStyleSheet(QStringLiteral("color: %1; font-size: 28px; font-weight: 600;").arg(QLatin1String(kBrand)));
    layout->addStretch();
    layout->addWidget(brand);
    layout->addStretch();
}
