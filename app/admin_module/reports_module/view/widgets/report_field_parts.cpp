/*
 * Builds the captions and combo boxes of the report fields in one place, so that they keep the
 * same height, text styles and spacing.
 */
#include "admin_module/reports_module/view/widgets/report_field_parts.h"

#include "shared/theme/app_text_styles.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace reports::fieldparts {

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("reportFieldCaption"));
    // Shows the text as it is, even if it looks like markup.
    label->setTextFormat(Qt::PlainText);
    AppTextStyles::semiBold(16).applyTo(label);
    return label;
}

QWidget *captioned(const QString &text, QWidget *field, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption(text, holder));
    // The holder owns the field from here on, whatever parent it came with, and deletes it along
    // with the caption.
    field->setParent(holder);
    column->addWidget(field);
    return holder;
}

QComboBox *dropDown(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setFixedHeight(kFieldHeight);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    AppTextStyles::body(15).applyTo(box);
    return box;
}

}   // namespace reports::fieldparts
