#pragma once

// A command channel for the tests that drive the real program from outside.
// Built only in the test configuration (TABLORIX_TEST_CONTROL); at run time
// it listens only when the environment variable TABLORIX_TEST_CONTROL names
// a socket path inside this user's home, so that nothing listens in a shop.
// One JSON object per line each way: {"id":1,"command":"signIn"} is answered
// {"id":1,"ok":true,...} or {"id":1,"ok":false,"error":"..."}.
//
// TABLORIX_TEST_SYNC ("127.0.0.2:45678") puts the terminal sync on that
// loopback address and port, so that two copies run side by side on one
// machine; the terminal of a main device uses the same port.
// TABLORIX_TEST_MACHINE_ID is the machine id each copy reads, so that the
// back end tells two copies on one machine apart as two devices.
namespace testcontrol {

// Before the services are built: the sync's address, then the channel.
// Without TABLORIX_TEST_CONTROL nothing happens.
void startFromEnvironment();

}   // namespace testcontrol
