# SPDX-License-Identifier: MIT
"""Waiting for what a desktop does in its own time: the condition asked
again every tenth of a second until it holds or the time is up."""

import time


def wait_until(test, seconds=5.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if test():
            return True
        time.sleep(0.1)
    return test()


def settles(test, seconds=5.0):
    """Holds, and still holds a moment later."""
    return wait_until(test, seconds) and (time.sleep(0.5) or test())
