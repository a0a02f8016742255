#pragma once

#include <QtGlobal>

namespace wendrift::test {

// How long any wait on loopback may take; generous, for a loaded machine.
constexpr int patience = 20000;

// Ports no socket holds right now. Each test takes its own, so that services of different
// tests never meet each other or a running Wendrift.
quint16 freeUdpPort();
quint16 freeTcpPort();

} // namespace wendrift::test
