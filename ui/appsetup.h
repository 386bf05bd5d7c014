// SPDX-License-Identifier: MIT
#pragma once

// Gives the application its title and its fonts; runs before the window
// is created.
void setUpApplication();
