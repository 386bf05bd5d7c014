// SPDX-License-Identifier: MIT
#pragma once

// The parent: runs every benchmark, prints the table and writes the JSON
// file named by --json.
int runAllBenchmarks(int argc, char **argv);
