/*
 * Keeps the one crypto plug-in slot of the program, created by the first call.
 */
#include "core/prefs/crypto_plugin.h"

plugins::Slot<CryptoPlugin> &cryptoPlugin()
{
    static plugins::Slot<CryptoPlugin> slot("crypto.so", "tablorix_crypto_plugin", kCryptoPluginAbiVersion, "crypto",
                                            "Password hashes and stored credentials are off:");
    return slot;
}
