#pragma once

#include <QCoro/QCoroTask>

namespace menu {
class MenuProvider;
}
namespace ordering {
class OrderRepository;
}

// Sends the first item the menu shows now as a web-store order of the demo
// customer, and says in a toast whether it went through. Nothing is kept.
QCoro::Task<> placeTestOnlineOrder(menu::MenuProvider &menu, ordering::OrderRepository &orders);
