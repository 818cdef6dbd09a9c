#pragma once
// A player's resource file (neighbourhood, saved lot, family) read only when
// every byte of it is accounted for: a file cut short, a chunk chain that
// stops before the end, or a record list naming a place no record starts at
// or two records at one place is told, so the reader can refuse the file
// instead of taking what happens to read as all there was.

#include <string>

#include "resfile/IFFResFile2.h"

namespace tova {

class WholeResFile : public IFFResFile2 {
 public:
  // What is wrong with the open file, "" when it is whole.
  std::string FindDamage();
};

// The same of a file of this layout already open for other reading (the
// member of an object file's chain): it need not be opened twice.
std::string FindWholeFileDamage(IFFResFile2& file);

}  // namespace tova
