#include "core/prefs/crypto_plugin.h"

#include "core/plugins/plugin_loader.h"

namespace {

plugins::Slot<CryptoPlugin> &cryptoSlot()
{
    static plugins::Slot<CryptoPlugin> slot("crypto.so", "tablorix_crypto_plugin", kCryptoPluginAbiVersion, "crypto",
                                            "Password hashes and stored credentials are off:");
    return slot;
}

} // namespace

const CryptoPlugin *cryptoPlugin() { return cryptoSlot().get(); }

QString cryptoPluginError() { return cryptoSlot().error(); }

CryptoPluginLoad loadCryptoPlugin(const QString &file)
{
    const plugins::Loaded<CryptoPlugin> result = cryptoSlot().load(file);
    return {result.table, result.error};
}

void setCryptoPluginFile(const QString &path) { cryptoSlot().setFile(path); }
