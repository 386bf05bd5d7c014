// SPDX-License-Identifier: MIT
#include "shownprogram.h"

#include "Unit1.h"
#include "appsetup.h"
#include "eventwait.h"

// Sets up the application before creating the window, then returns only after waiting for the
// first paint, so that it stays out of later measurements.
ShownProgram::ShownProgram(int &argc, char **argv)
    : m_application(argc, argv)
{
    setUpApplication();
    m_form = std::make_unique<TForm1>();
    m_form->show();
    EventWait::untilPainted(m_form.get());
}

// Defined here because deleting the form needs the complete TForm1.
ShownProgram::~ShownProgram() = default;

QStringList ShownProgram::arguments() const
{
    return QCoreApplication::arguments().mid(2);
}
