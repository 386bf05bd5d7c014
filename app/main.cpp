// SPDX-License-Identifier: MIT
#include "Unit1.h"
#include "appsetup.h"
#include "application.h"

// Sets up the application before making the form, then runs the event loop.
int main(int argc, char *argv[])
{
    Application app(argc, argv);
    setUpApplication();
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
