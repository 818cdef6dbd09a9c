#pragma once
// The length of a list in a lot's run state: written as a long; read, it
// is checked against a limit and against the bytes left (each element
// taking at least minBytes) before the list is made that long.
#include <cstdint>
#include <vector>

#include "resfile/ReconStream.h"

namespace tova {

template <class T>
bool TransferRunStateSize(ReconStream& s, std::vector<T>& list, int32_t limit, int32_t minBytes) {
  int32_t count = static_cast<int32_t>(list.size());
  s.SerializeLongs(&count, 1);
  if (!s.IsReading()) return !s.Failed();
  if (s.Failed() || count < 0 || count > limit || !s.CheckCount(count, minBytes)) {
    s.Fail();
    return false;
  }
  list.assign(static_cast<size_t>(count), T{});
  return true;
}

}  // namespace tova
