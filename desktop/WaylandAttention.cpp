// xdg-activation-v1 on a queue of its own on Qt's Wayland connection, so that Qt's own events are
// neither read nor dispatched here.
#include "desktop/WaylandAttention.h"

#include "desktop/qtprivate/WaylandHandles.h"

#include <QGuiApplication>
#include <QWindow>

#include <string>
#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

namespace desktop {
namespace {

// Carries one attention request from start to end: the listeners fill an Exchange on the caller's
// stack while round trips dispatch a private queue. The registry handler binds the activation
// global, the token handler stores the compositor's token, and the token is then spent on the same
// surface it was asked for. Everything made on the way is destroyed before the function returns.
struct Exchange {
    xdg_activation_v1* activation = nullptr;
    std::string token;
    bool tokenCame = false;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
    auto* exchange = static_cast<Exchange*>(data);
    if (std::string(interface) == xdg_activation_v1_interface.name && !exchange->activation)
        exchange->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void globalGone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistryListener{global, globalGone};

void tokenDone(void* data, xdg_activation_token_v1*, const char* token) {
    auto* exchange = static_cast<Exchange*>(data);
    // Copied, because the event's string lasts only as long as this handler.
    exchange->token = token;
    exchange->tokenCame = true;
}

const xdg_activation_token_v1_listener kTokenListener{tokenDone};

} // namespace

bool requestWaylandAttention(QWindow* window) {
    wl_display* display = waylandDisplay();
    wl_surface* surface = waylandSurface(window);
    if (!display || !surface)
        return false;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    // Set before the registry is made: objects inherit the queue of the one that creates them, so
    // the registry, the activation global and the token all report here.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue);
    wl_registry* registry = wl_display_get_registry(wrapper);
    Exchange exchange;
    wl_registry_add_listener(registry, &kRegistryListener, &exchange);
    bool asked = false;
    if (wl_display_roundtrip_queue(display, queue) >= 0 && exchange.activation) {
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(exchange.activation);
        xdg_activation_token_v1_add_listener(token, &kTokenListener, &exchange);
        xdg_activation_token_v1_set_surface(token, surface);
        const QString appId = QGuiApplication::desktopFileName();
        if (!appId.isEmpty())
            xdg_activation_token_v1_set_app_id(token, appId.toUtf8().constData());
        xdg_activation_token_v1_commit(token);
        // Ends with the token or with a failed connection; in the latter case nothing is activated
        // and the result is false.
        while (!exchange.tokenCame && wl_display_roundtrip_queue(display, queue) >= 0) {
        }
        if (exchange.tokenCame) {
            // This request has no reply, so true means it was sent, not that the compositor acted
            // on it.
            xdg_activation_v1_activate(exchange.activation, exchange.token.c_str(), surface);
            wl_display_flush(display);
            asked = true;
        }
        xdg_activation_token_v1_destroy(token);
        xdg_activation_v1_destroy(exchange.activation);
    }
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(wrapper);
    wl_display_flush(display);
    // Last, since the objects attached to a queue must be gone before it is.
    wl_event_queue_destroy(queue);
    return asked;
}

} // namespace desktop
