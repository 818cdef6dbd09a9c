#pragma once
// A character file of the characters folder holds its person's record. One
// whose record is spoiled (not a person's, or without the GUID the
// neighbourhood knows the person by) would make no person at all, and its
// person would be told as missing while the file sits in the folder.

#include <string>

#include "resfile/iResFile.h"

namespace tova {

// What is wrong with the character file's person records; empty when each
// is a person's with a GUID, and there is at least one.
std::string CharacterFileDamage(iResFile& file);

}  // namespace tova
