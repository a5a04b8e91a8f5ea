/*
 * Shows a yes/no question and hands the answer back as an awaitable bool. One constructor makes
 * the question from a service type and delegates to the other, which builds the widgets. Both
 * ask() forms create the dialog, run it through runDialog and compare its result code with
 * Accepted.
 */
#include "ManageTable/service_management/view/editor/delete_dialog.h"

#include "ManageTable/utils/service_type_info.h"
#include "localization/app_keys.h"
#include "localization/app_localizations.h"
#include "shared/dialogs/dialog_waiter.h"
#include "shared/svg_picture.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace managetable {

QString serviceWord(const QString &serviceType, bool plural)
{
    const ServiceTypeInfo *info = serviceTypeInfo(serviceType);
    if (!info)
        return {};
    // The one-argument serviceWord is the overload for a ServiceTypeInfo, not a call back into
    // this function.
    return plural ? servicePlural(info) : managetable::serviceWord(info);
}

// Fills {word} in the translated question: if the type's plural is "tables", "Delete the selected
// {word}?" becomes "Delete the selected tables?". A type without words fills in an empty text.
DeleteDialog::DeleteDialog(const QString &serviceType, bool isMultiple, QWidget *parent)
    : DeleteDialog(parent, l10n::fillTokens(l10n::tr("manage_table_delete_selected_question"),
                                            {{"{word}", serviceWord(serviceType, isMultiple)}}))
{
}

DeleteDialog::DeleteDialog(QWidget *parent, const QString &question) : QDialog(parent)
{
    setObjectName(QStringLiteral("DeleteDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(16);
    auto *picture = new QLabel(this);
    const QPixmap pixmap =
        svgPixmap(QStringLiteral("assets/table/images/delete.svg"), QSize(100, 100), QColor(0xCF0000));
    // When the picture cannot be loaded, a wastebasket character stands in. Only then does the
    // label get its object name.
    if (pixmap.isNull()) {
        picture->setText(QStringLiteral("\U0001F5D1"));
        picture->setObjectName(QStringLiteral("deletePicture"));
    } else {
        picture->setPixmap(pixmap);
    }
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    auto *text = new QLabel(question, this);
    text->setObjectName(QStringLiteral("deleteText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_yes = new QPushButton(l10n::tr("manage_table_yes"), this);
    m_yes->setObjectName(QStringLiteral("yes"));
    m_yes->setProperty("variant", "confirmDelete");
    m_no = new QPushButton(l10n::tr("manage_table_no"), this);
    m_no->setObjectName(QStringLiteral("no"));
    m_no->setProperty("variant", "confirmKeep");
    buttons->addWidget(m_yes, 1);
    buttons->addWidget(m_no, 1);
    column->addLayout(buttons);
    // The buttons only set the dialog's result code. Escape goes through reject() as well, so it
    // counts as "no".
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
}

// The texts are taken by value because the coroutine can outlive the caller's arguments while it
// is suspended.
QCoro::Task<bool> DeleteDialog::ask(QWidget *parent, QString serviceType, bool isMultiple)
{
    auto answering = runDialog(new DeleteDialog(serviceType, isMultiple, parent));
    co_return co_await std::move(answering) == QDialog::Accepted;
}

QCoro::Task<bool> DeleteDialog::ask(QWidget *parent, QString question)
{
    auto answering = runDialog(new DeleteDialog(parent, question));
    co_return co_await std::move(answering) == QDialog::Accepted;
}

}   // namespace managetable
