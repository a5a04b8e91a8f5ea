#include "online_order_module/view/widgets/dialogs/convert_to_pos_confirmation_dialog.h"

#include "localization/app_localizations.h"
#include "shared/theme/app_text_styles.h"
#include "shared/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace onlineorder {

ConvertToPosConfirmationDialog::ConvertToPosConfirmationDialog(const QString &title, const QString &content,
                                                               Qt::TextFormat format, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ConvertToPosConfirmationDialog"));
    setWindowTitle(title);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);

    auto *heading = new QLabel(title, this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    AppTextStyles::semiBold(18, theme::color(theme::kBrandTeal)).applyTo(heading);
    layout->addWidget(heading);

    m_content = new QLabel(this);
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setTextFormat(format);
    m_content->setText(content);
    m_content->setAlignment(Qt::AlignCenter);
    m_content->setWordWrap(true);
    AppTextStyles::body(15).applyTo(m_content);
    layout->addWidget(m_content);

    m_ok = new QPushButton(l10n::tr("ok"), this);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setProperty("variant", "primary");
    m_ok->setFixedWidth(100);
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_ok);
    row->addStretch(1);
    layout->addLayout(row);
}

}   // namespace onlineorder
