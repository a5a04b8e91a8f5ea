/*
 * Helpers that the forms share for type wording, closing and widget upkeep. A form can call
 * closeHost() without knowing what holds it, because the host is looked up through its parents at
 * that moment.
 */
#include "ManageTable/service_management/view/forms/forms_style.h"

#include "ManageTable/utils/service_type_info.h"
#include "shared/navigation/navigator.h"

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace managetable::formsstyle {

ServiceWords wordsFor(const std::optional<QString> &serviceType)
{
    // The lookup can give null, so the icon is read only after both the entry and its icon pointer
    // are tested.
    const ServiceTypeInfo *info = serviceTypeInfo(serviceType.value_or(QString()));
    return {serviceWord(info), servicePlural(info), sectionWord(info),
            info && info->icon ? QString::fromLatin1(info->icon) : QString()};
}

void closeHost(QWidget *form, bool result)
{
    // The walk starts at the form itself and the nearest host wins. With neither a dialog nor a
    // navigator screen above it, nothing happens.
    for (QWidget *widget = form; widget; widget = widget->parentWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget)) {
            dialog->done(result ? QDialog::Accepted : QDialog::Rejected);
            return;
        }
        // A screen that is not on top ends the walk without a pop, which would otherwise remove a
        // different screen. `result` is dropped on this path.
        if (navigatorKey().contains(widget)) {
            if (navigatorKey().current() == widget)
                navigatorKey().pop();
            return;
        }
    }
}

QWidget *scrollingBody(QWidget *owner)
{
    // `owner` must not have a layout yet, as Qt refuses a second one.
    auto *outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(owner);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Made without a parent because setWidget() takes ownership.
    auto *body = new QWidget;
    scroll->setWidget(body);
    outer->addWidget(scroll);
    return body;
}

void retire(QWidget *content)
{
    if (!content)
        return;
    // Until the event loop deletes it, the content is still a child of its parent, so a search
    // among the children can find it.
    content->hide();
    if (QWidget *parent = content->parentWidget(); parent && parent->layout())
        parent->layout()->removeWidget(content);
    content->deleteLater();
}

QLabel *titleLabel(const QString &text, int pointSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

}   // namespace managetable::formsstyle
