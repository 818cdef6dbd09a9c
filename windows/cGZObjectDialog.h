// The picture dialog as objects raise it: its answer goes to the object's
// dialog request first (until the request lets go of it), then ends the
// dialog as any picture dialog's.
#pragma once

#include <cstdint>
#include <functional>

#include "windows/cWinPictureDialog.h"

namespace windows {

class cGZObjectDialog : public cWinPictureDialog {
public:
    using Owner = std::function<void(int32_t id)>;

    explicit cGZObjectDialog(Owner owner) : mOwner(std::move(owner)) {}
    // The request let go: answers reach nobody but the dialog.
    void ForgetOwner() { mOwner = nullptr; }
    bool WasAnswered() const { return mbAnswered; }

protected:
    void Answer(int32_t id) override;

private:
    Owner mOwner;
    bool mbAnswered = false;
};

}  // namespace windows
