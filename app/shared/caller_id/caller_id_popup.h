#pragma once

#include "core/caller_id/caller_id_ports.h"

// The caller-id popup as a dialog over the navigator's open screen; the
// shared screens register it in the service registry.
class DialogCallerIdPopup final : public CallerIdPopup {
public:
    bool canShow() const override;
    QCoro::Task<> showUntilClosed(CallerIdCall call, std::optional<shop::OfflineCustomerDataModel> customer,
                                  CallerOrderSink *orderSink) override;
};
