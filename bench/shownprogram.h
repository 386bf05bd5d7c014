// SPDX-License-Identifier: MIT
#pragma once

#include "application.h"

#include <memory>

class TForm1;

// The program started as app/main.cpp starts it, with its window shown and
// painted once, for a child to drive.
class ShownProgram
{
public:
    ShownProgram(int &argc, char **argv);
    ~ShownProgram();

    TForm1 &form() { return *m_form; }
    // The arguments after the scenario's name.
    QStringList arguments() const;

private:
    Application m_application;
    std::unique_ptr<TForm1> m_form;
};
