/*
 * Lays out a title, a message and two equally wide answer buttons. The "no" button finishes the
 * dialog through accept(), so the caller reads that answer from the result; "yes" hands over to
 * the exit function and sets no result here.
 */
#include "shared/dialogs/exit_confirmation_dialog.h"

#include "shared/theme/app_theme.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

}   // namespace

ExitConfirmationDialog::ExitConfirmationDialog(const Texts &texts, std::function<void()> exitApp, QWidget *parent)
    : QDialog(parent), m_no(new QPushButton(texts.no, this)), m_yes(new QPushButton(texts.yes, this))
{
    setObjectName(QStringLiteral("exitConfirmationDialog"));
    setWindowTitle(texts.title);
    setMinimumWidth(320);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(14);
    auto *title = new QLabel(texts.title, this);
    title->setObjectName(QStringLiteral("title"));
    title->setProperty("role", "title");
    column->addWidget(title);
    auto *message = new QLabel(texts.message, this);
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    column->addWidget(message);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_no->setObjectName(QStringLiteral("exitNo"));
    // Both buttons turn this off, so Enter does not press either through the default button.
    m_no->setAutoDefault(false);
    m_no->setProperty("variant", "filledDanger");
    m_yes->setObjectName(QStringLiteral("exitYes"));
    m_yes->setAutoDefault(false);
    m_yes->setProperty("variant", "filled");
    row->addWidget(m_no, 1);
    row->addWidget(m_yes, 1);
    column->addLayout(row);

    connect(m_no, &QPushButton::clicked, this, &QDialog::accept);
    // The function is moved into the connection and lives as long as that does, so the constructor
    // must not use the parameter after this.
    connect(m_yes, &QPushButton::clicked, this, [exitApp = std::move(exitApp)] {
        if (exitApp)
            exitApp();
        else
            QCoreApplication::exit(0);
    });
}
