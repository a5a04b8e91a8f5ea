#include "ManageTable/utils/service_type_info.h"

#include <array>

namespace managetable {

namespace {

constexpr std::array<ServiceTypeInfo, 4> kServiceTypes{{
    {"Resturant", "Table", "Tables", nullptr, "assets/table/images/restaurants.svg"},
    {"Hotel", "Room", "Rooms", nullptr, "assets/table/images/hotels.svg"},
    {"Stadium", "Seat", "Seats", "Section", "assets/table/images/stadium.svg"},
    {"Custom", "Custom", "Customs", "Custom", nullptr},
}};

}   // namespace

const ServiceTypeInfo *serviceTypeInfo(const QString &serviceType)
{
    for (const ServiceTypeInfo &info : kServiceTypes)
        if (serviceType == QLatin1String(info.serviceType))
            return &info;
    return nullptr;
}

bool needsSection(const QString &serviceType)
{
    const ServiceTypeInfo *info = serviceTypeInfo(serviceType);
    return info && info->sectionWord;
}

}   // namespace managetable
