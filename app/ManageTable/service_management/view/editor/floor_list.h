#pragma once

#include "ManageTable/service_management/view/editor/editor_context.h"

#include <QWidget>

namespace managetable {

// The editor's floor strip: sync, then one chip per floor.
class FloorList : public QWidget {
    Q_OBJECT

public:
    explicit FloorList(EditorContext context, QWidget *parent = nullptr);

private:
    void rebuild();

    EditorContext m_context;
    QWidget *m_chips = nullptr;
    QString m_signature;
};

}   // namespace managetable
