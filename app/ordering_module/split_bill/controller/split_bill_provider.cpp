/*
 * Keeps an even split's names in one list whose length is the person count, starting and resetting
 * to two defaults.
 */
#include "ordering_module/split_bill/controller/split_bill_provider.h"

namespace {
QString defaultName(int person)
{
    return QStringLiteral("Person-%1").arg(person);
}
}   // namespace

SplitBillProvider::SplitBillProvider(QObject *parent) : QObject(parent)
{
    m_names = {defaultName(1), defaultName(2)};
}

void SplitBillProvider::incrementPersonCount()
{
    if (personCount() >= kMaxPersons)
        return;
    // With two names present the new one becomes Person-3; a name typed earlier for a removed
    // third person does not return.
    m_names.append(defaultName(personCount() + 1));
    emit changed();
}

void SplitBillProvider::decrementPersonCount()
{
    if (personCount() <= kMinPersons)
        return;
    m_names.removeLast();
    emit changed();
}

// An index outside the list is ignored, and no signal goes out.
void SplitBillProvider::setName(int index, const QString &name)
{
    if (index >= 0 && index < personCount())
        m_names[index] = name;
}

void SplitBillProvider::reset()
{
    m_names = {defaultName(1), defaultName(2)};
    emit namesReset();
    emit changed();
}
