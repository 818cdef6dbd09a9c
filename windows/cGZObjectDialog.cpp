/*
 * Notes the answer before the owner hears it, then ends the dialog.
 */
#include "windows/cGZObjectDialog.h"

namespace windows {

void cGZObjectDialog::Answer(int32_t id) {
    mbAnswered = true;
    if (mOwner) mOwner(id);
    cWinPictureDialog::Answer(id);
}

}  // namespace windows
