/*
 * Stacks a picture over a wrapped note, with equal stretches above and below that keep both in the
 * middle of whatever height the list leaves.
 */
#include "online_order_module/view/widgets/not_found_widget.h"

#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "online_order_module/view/widgets/not_found_picture.h"

#include <QLabel>
#include <QVBoxLayout>

namespace onlineorder {

NotFoundWidget::NotFoundWidget(const QString &title, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("notFoundWidget"));
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    m_picture = new NotFoundPicture(this);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("notFoundText"));
    m_text->setProperty("role", "emptyNote");
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    column->addWidget(m_text);
    column->addStretch(1);
    // Runs last because setTitle writes into m_text, which has to exist by then.
    setTitle(title);
}

void NotFoundWidget::setTitle(const QString &title)
{
    // The title replaces the {title} token inside the translated sentence, so each language
    // decides where it stands.
    m_text->setText(l10n::fillTokens(l10n::tr("online_order_no_title_found"), {{"{title}", title}}));
}

QString NotFoundWidget::text() const
{
    return m_text->text();
}

}   // namespace onlineorder
