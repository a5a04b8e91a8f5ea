#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace managetable {

class ServiceWrapper;

// The service cards of the chosen floor, in box order; a picture when the
// floor has none. Rebuilt when the floor or the stored services change.
class ServiceList : public QWidget {
    Q_OBJECT

public:
    explicit ServiceList(EditorContext context, QWidget *parent = nullptr);

    QList<ServiceWrapper *> wrappers() const { return m_wrappers; }
    QWidget *emptyPicture() const { return m_empty; }
    // Rebuilds now when the floor or the services changed.
    void refresh();

private:
    void rebuild();
    QString signature() const;

    EditorContext m_context;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_empty = nullptr;
    QList<ServiceWrapper *> m_wrappers;
    QString m_signature;
    bool m_queued = false;
};

}   // namespace managetable
