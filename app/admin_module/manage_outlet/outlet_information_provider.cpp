/*
 * Constructs a form holder and, on disposal, empties its texts, releases their buffers and marks
 * it disposed without emitting changed().
 */
#include "admin_module/manage_outlet/outlet_information_provider.h"

namespace manageoutlet {

OutletInformationProvider::OutletInformationProvider(QObject *parent) : QObject(parent) {}

void OutletInformationProvider::dispose()
{
    for (QString &text : m_fields) {
        text.clear();
        text.squeeze();
    }
    m_disposed = true;
}

}   // namespace manageoutlet
