/*
 * Builds a banner with two lines of text and up to two buttons, and forwards their clicks to the
 * handlers passed in. The widgets are made first and put into a column or a row at the end,
 * depending on the narrow flag. That flag is read only in the constructor, so a change of width
 * needs a new banner.
 */
#include "ordering_module/view/widgets/dummy_menu_banner.h"

#include "localization/app_localizations.h"
#include "shared/controls/elided_label.h"
#include "shared/theme/app_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

DummyMenuBanner::DummyMenuBanner(std::function<void()> onAddRealMenu, std::function<void()> onTestOrder, bool narrow,
                                 QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("dummyMenuBanner"));
    auto *texts = new QVBoxLayout;
    auto *title = new ElidedLabel(l10n::tr("menu_screen_previewing_sample_menu"), this);
    title->setObjectName(QStringLiteral("dummyMenuTitle"));
    auto *line = new ElidedLabel(l10n::tr("menu_screen_play_with_sample_menu_desc"), this);
    for (QLabel *label : {title, line}) {
        // Ignoring the text's own width lets the banner shrink below it; the tooltip keeps the
        // full text within reach.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setToolTip(label->text());
        texts->addWidget(label);
    }
    // Without a handler m_add stays null, so users of addButton() must check it. The click needs
    // no check of its own.
    if (onAddRealMenu) {
        m_add = new QPushButton(l10n::tr("menu_screen_add_my_real_menu"), this);
        m_add->setObjectName(QStringLiteral("addRealMenuButton"));
        m_add->setProperty("variant", "primary");
        connect(m_add, &QPushButton::clicked, this, [onAddRealMenu] { onAddRealMenu(); });
    }
    m_testOrder = new QPushButton(l10n::tr("menu_screen_place_test_online_order"), this);
    m_testOrder->setObjectName(QStringLiteral("testOrderButton"));
    m_testOrder->setProperty("variant", "outlined");
    // This button exists even without a handler, so the check is made at the click.
    connect(m_testOrder, &QPushButton::clicked, this, [onTestOrder] {
        if (onTestOrder)
            onTestOrder();
    });
    for (QPushButton *button : {m_add, m_testOrder}) {
        if (button)
            button->setMinimumHeight(45);
    }

    if (narrow) {
        auto *column = new QVBoxLayout(this);
        column->addLayout(texts);
        if (m_add)
            column->addWidget(m_add);
        column->addWidget(m_testOrder);
    } else {
        auto *row = new QHBoxLayout(this);
        // The texts take the spare width, and the add button comes last here, while in the column
        // it comes first.
        row->addLayout(texts, 1);
        row->addWidget(m_testOrder);
        if (m_add)
            row->addWidget(m_add);
    }
}
