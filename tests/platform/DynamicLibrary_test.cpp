#include "platform/DynamicLibrary.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

using platform::DynamicLibrary;

// The C math library is on every machine that runs these tests, so it serves
// as a library loaded by name.
constexpr const char* kMathLibrary = "libm.so.6";

TEST(DynamicLibrary, BindsAnEntryByNameAndCallsIt) {
  DynamicLibrary lib;
  ASSERT_TRUE(lib.Open(kMathLibrary)) << lib.LastError();
  EXPECT_TRUE(lib.IsOpen());
  EXPECT_EQ(lib.Path(), kMathLibrary);
  auto cosine = lib.Function<double (*)(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
}

TEST(DynamicLibrary, MissingEntryAnswersNullWithAMessage) {
  DynamicLibrary lib;
  ASSERT_TRUE(lib.Open(kMathLibrary));
  EXPECT_EQ(lib.Symbol("no_such_entry_here"), nullptr);
  EXPECT_NE(lib.LastError().find("no_such_entry_here"), std::string::npos) << lib.LastError();
  // The library stays usable after a failed look-up.
  EXPECT_NE(lib.Symbol("sin"), nullptr);
}

TEST(DynamicLibrary, RefusesMissingEmptyAndNonLibraryFiles) {
  tova_test::TempFolder dir;
  dir.Write("notalib.so", "this is text, not a shared object");
  for (const std::string& path : {dir / "absent.so", std::string(), dir / "notalib.so"}) {
    DynamicLibrary lib;
    EXPECT_FALSE(lib.Open(path)) << path;
    EXPECT_FALSE(lib.IsOpen());
    EXPECT_FALSE(lib.LastError().empty()) << path;
    EXPECT_EQ(lib.Symbol("cos"), nullptr);
  }
}

TEST(DynamicLibrary, MovesOwnershipAndClosesOnce) {
  DynamicLibrary a;
  ASSERT_TRUE(a.Open(kMathLibrary));
  DynamicLibrary b(std::move(a));
  EXPECT_FALSE(a.IsOpen());
  ASSERT_TRUE(b.IsOpen());
  DynamicLibrary c;
  c = std::move(b);
  EXPECT_FALSE(b.IsOpen());
  EXPECT_NE(c.Symbol("cos"), nullptr);
  c.Close();
  EXPECT_FALSE(c.IsOpen());
  EXPECT_EQ(c.Symbol("cos"), nullptr);
}

// A library that another one loads and closes again (a display's graphics
// driver under the window's renderer) is kept when it came in since the
// files were listed: closed, it stays in the process, where what it
// allocated stays reachable through its own data. Without keeping, closing
// unloads it.
TEST(DynamicLibrary, KeepsTheLibrariesLoadedSinceAListLoadedAfterTheyAreClosed) {
  // A system library nothing of the test program links.
  constexpr const char* kLibrary = "libbz2.so.1.0";
  const auto inProcess = [] {
    for (const std::string& file : DynamicLibrary::LoadedFiles())
      if (file.find("libbz2.so") != std::string::npos) return true;
    return false;
  };
  if (inProcess()) GTEST_SKIP() << kLibrary << " is already in the process";
  DynamicLibrary lib;
  if (!lib.Open(kLibrary)) GTEST_SKIP() << lib.LastError();
  ASSERT_TRUE(inProcess());
  lib.Close();
  ASSERT_FALSE(inProcess()) << "closed without keeping, it is unloaded";

  const std::vector<std::string> before = DynamicLibrary::LoadedFiles();
  ASSERT_TRUE(lib.Open(kLibrary)) << lib.LastError();
  DynamicLibrary::KeepLoadedSince(before);
  lib.Close();
  EXPECT_TRUE(inProcess());
}
