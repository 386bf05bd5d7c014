// SPDX-License-Identifier: MIT
#pragma once

#include "application.h"

// Wraps a handler for connecting to a signal: whatever it throws is reported
// in the error box before control goes back into Qt.
template<typename Object>
auto guarded(Object *object, void (Object::*handler)())
{
    return [object, handler] {
        try {
            (object->*handler)();
        } catch (...) {
            Application::reportCurrentException();
        }
    };
}
