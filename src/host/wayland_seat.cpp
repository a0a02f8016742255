#include "wayland_seat.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <wayland-client.h>

namespace wendrift {

namespace {

bool waylandChosen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("wayland");
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void countSeat(void *seats, wl_registry *, uint32_t, const char *interface, uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        ++*static_cast<int *>(seats);
}

void ignoreRemoval(void *, wl_registry *, uint32_t) {}

} // namespace

bool waylandWithoutSeat() {
    // A connection handed over by the compositor (WAYLAND_SOCKET) can be used once, by Qt.
    if (!waylandChosen() || !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return false;
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    int seats = 0;
    static const wl_registry_listener listener{countSeat, ignoreRemoval};
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &seats);
    // The compositor announces every global it has in answer to the registry request.
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return answered && seats == 0;
}

} // namespace wendrift
