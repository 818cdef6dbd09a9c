#pragma once
// What a file's record list says of a record, without reading the record:
// its id and label by index, and whether a record of a type and id is
// there. A check that walks every record of a file then reads each one
// once, for what it holds, instead of once more for its name.

#include <string>

#include "resfile/iResFile.h"

// The id and label of record `index` (1-based) of the type, as GetIndexedResource
// would give them; false when there is no such record. Files that keep no
// record list (a folder of loose files) read the record for them.
bool GetIndexedName(iResFile& file, ResType type, int index, ResId& id, std::string& label);

// Whether GetResource(type, id) finds a record, from the record list where
// the file keeps one (the record's data is not read).
bool HoldsRecord(iResFile& file, ResType type, ResId id);
