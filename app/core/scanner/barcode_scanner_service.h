#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// What the scan buttons of the ordering screen and the cart ask for a code.
class BarcodeScannerService {
public:
    virtual ~BarcodeScannerService() = default;
    // A scanned code, or none.
    virtual QCoro::Task<std::optional<QString>> scanBarcode() = 0;
};

// Those buttons get no code here: camera scanning is offered only where the
// camera scanner screen is opened directly.
class BarcodeScannerServiceImpl final : public BarcodeScannerService {
public:
    QCoro::Task<std::optional<QString>> scanBarcode() override;
};
