// SPDX-License-Identifier: MIT
#pragma once

#include "application.h"

#include <QMessageBox>
#include <QTest>

// Runs a test class under the program's own application object, so that
// failures reach its error handling as they do in the program.
template<typename TestClass>
int runUnderApplication(int argc, char **argv, void (*setUp)())
{
    Application app(argc, argv);
    setUp();
    TestClass test;
    return QTest::qExec(&test, argc, argv);
}

#define TAMBRISK_TEST_MAIN(TestClass, setUp)                                                                           \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        return runUnderApplication<TestClass>(argc, argv, setUp);                                                      \
    }

// The message boxes on screen now, in no particular order.
inline QList<QMessageBox *> visibleMessageBoxes()
{
    QList<QMessageBox *> boxes;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

inline void closeMessageBoxes()
{
    for (QMessageBox *box : visibleMessageBoxes())
        box->close();
    QCoreApplication::processEvents();
}
