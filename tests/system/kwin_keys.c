// SPDX-License-Identifier: MIT
// Keys typed into KWin on Wayland through its fake-input protocol, on the
// display that WAYLAND_DISPLAY names: reads lines of evdev key codes from
// standard input, presses them in order and releases them in reverse
// (a line "125 103" is Super+Up), and answers each line with "done" once
// KWin has had them. One connection for the whole run, as KWin's fake
// keyboard lives only while its client does.
// Built by the desktop test from KWin's protocol description.
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

// Key events came in with this version of the protocol.
enum { KEYBOARD_VERSION = 4 };

static struct org_kde_kwin_fake_input *fakeInput;

static void announced(void *data, struct wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= KEYBOARD_VERSION)
        fakeInput = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, KEYBOARD_VERSION);
}

static void withdrawn(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = {announced, withdrawn};

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (!display) {
        fputs("kwin_keys: no Wayland display\n", stderr);
        return EXIT_FAILURE;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    wl_display_roundtrip(display);
    if (!fakeInput) {
        fputs("kwin_keys: the compositor offers no fake keyboard\n", stderr);
        return EXIT_FAILURE;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "tambrisk tests", "types the keys of the desktop test");
    wl_display_roundtrip(display);

    char line[256];
    while (fgets(line, sizeof line, stdin)) {
        unsigned codes[8];
        int count = 0, used = 0;
        const char *rest = line;
        while (count < 8 && sscanf(rest, "%u%n", &codes[count], &used) == 1) {
            rest += used;
            ++count;
        }
        for (int i = 0; i < count; ++i)
            org_kde_kwin_fake_input_keyboard_key(fakeInput, codes[i], WL_KEYBOARD_KEY_STATE_PRESSED);
        for (int i = count - 1; i >= 0; --i)
            org_kde_kwin_fake_input_keyboard_key(fakeInput, codes[i], WL_KEYBOARD_KEY_STATE_RELEASED);
        if (wl_display_roundtrip(display) < 0)
            return EXIT_FAILURE;
        puts("done");
        fflush(stdout);
    }
    wl_display_disconnect(display);
    return EXIT_SUCCESS;
}
