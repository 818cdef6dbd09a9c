/*
 * Checks which answer an object's dialog gets from the button pressed in a message box.
 */
#include <gtest/gtest.h>

#include "shell/cTovaDialogShell.h"

namespace {

using shell::cTovaDialogShell;
using tova::ObjectDialog;

// Box answers: 1 Cancel, 2 No, 3 OK, 4 Yes.
TEST(TovaDialogShell, EachBoxButtonIsTheObjectsAnswerInItsPlace) {
    struct Case {
        int32_t box, buttons, result;
    };
    // The place depends on the button count: Cancel (1) is first of one, second of two and third
    // of three. The -1, no button's number, counts as the first.
    const Case cases[] = {
        {3, 1, ObjectDialog::kFirst},  {1, 1, ObjectDialog::kFirst},  {4, 2, ObjectDialog::kFirst},
        {2, 2, ObjectDialog::kSecond}, {1, 2, ObjectDialog::kSecond}, {4, 3, ObjectDialog::kFirst},
        {2, 3, ObjectDialog::kSecond}, {1, 3, ObjectDialog::kThird},  {-1, 2, ObjectDialog::kFirst},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cTovaDialogShell::ResultForBox(c.box, c.buttons), c.result) << c.box << " of " << c.buttons;
}

}  // namespace
