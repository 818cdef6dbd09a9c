/*
 * A save runs create, open, layer write and close as a chain in which the first failing status is
 * kept and later steps are skipped; a load opens, reads and closes.
 */
#include "world/LotFile.h"

#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/FileDoor.h"
#include "platform/FileSystem.h"
#include "resfile/IFFResFile2.h"
#include "world/cFixedWorld.h"

int32_t SaveLotLayers(cFixedWorld& lot, const std::string& path, int32_t version, std::string& error) {
    const std::string scratch = path + ".~layers";
    platform::DeleteFile(scratch);
    IFFResFile2 file;
    int32_t status = file.Create(scratch);
    if (status == kResOK) status = file.Open(scratch);
    if (status == kResOK) status = lot.SaveLayers(file, version);
    const int32_t closed = file.IsOpen() ? file.Close() : kResOK;
    // The close counts only when nothing failed before it, and it comes first because the scratch
    // file is read back by path.
    if (status == kResOK) status = closed;
    if (status == kResOK) {
        std::string bytes;
        // Only the atomic save is handed `error`; other failures show in the status alone.
        if (!platform::ReadWholeFile(scratch, bytes) || !platform::SaveFileAtomically(path, bytes, &error))
            status = kResBadData;
    }
    platform::DeleteFile(scratch);
    return status;
}

int32_t LoadLotLayers(cFixedWorld& lot, const std::string& path, int32_t version) {
    IFFResFile2 file;
    int32_t status = file.Open(path);
    if (status != kResOK) return status;
    status = lot.LoadLayers(file, version);
    file.Close();
    return status;
}
