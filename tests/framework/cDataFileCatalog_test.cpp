/*
 * Builds small folder trees and an archive, then lists and opens their files by type, name and id.
 * A type code picks the extension to look for, directly or through its sub-types; a file name of
 * the form #id#name.ext gives the id and the key to compare. A handle receives the result, as a
 * stream unless it is set to the file kind before the open.
 */
#include "framework/cDataFileCatalog.h"

#include <gtest/gtest.h>

#include "FarBuilder.h"
#include "framework/CTGFile.h"
#include "framework/CTGFileManager.h"
#include "platform/FileDoor.h"
#include "support/TempFolder.h"

namespace {

using tova_test::TempFolder;

const uint32_t kIff = MakeTypeCode("iff ");

// The key holds a zero byte between name and extension, so it has to be built and compared as a
// std::string; as a C string it would end after the name.
std::string Key(const char* visible, const char* ext) { return std::string(visible) + '\0' + ext; }

TEST(cDataFileCatalogTest, TypeCodes) {
  // Characters fill the code from the top byte down, and a missing fourth one leaves a zero byte.
  // In the next line r, s, m, p give 72, 73, 6D, 70 and the X is dropped.
  EXPECT_EQ(MakeTypeCode("iff"), 0x69666600u);
  EXPECT_EQ(MakeTypeCode("rsmpX"), 0x72736D70u);
  // A number is shifted up until its highest used byte is on top: 0x4142 becomes 0x41420000.
  EXPECT_EQ(MakeTypeCodeFromNumber(0x41), 0x41000000u);
  EXPECT_EQ(MakeTypeCodeFromNumber(0x4142), 0x41420000u);
  EXPECT_EQ(MakeTypeCodeFromNumber(0x414243), 0x41424300u);
  EXPECT_EQ(MakeTypeCodeFromNumber(0x41424344), 0x41424344u);
  EXPECT_EQ(TypeExtension(kIff), ".iff");
  EXPECT_EQ(TypeExtension(MakeTypeCode("****")), ".*");
}

TEST(cDataFileCatalogTest, RegistrationCodes) {
  cDataFileCatalog c;
  EXPECT_EQ(c.AddSubType(kIff, MakeTypeCode("flr ")), kDataFileTypeUnknown);
  EXPECT_EQ(c.RegisterType(kIff), kDataFileOk);
  EXPECT_EQ(c.RegisterType(kIff), kDataFileTypeRegistered);
  EXPECT_EQ(c.AddSubType(kIff, MakeTypeCode("flr ")), kDataFileOk);
  EXPECT_EQ(c.AddSubType(kIff, MakeTypeCode("flr ")), kDataFileAlreadyPresent);
}

TEST(cDataFileCatalogTest, FileNamesGiveIdAndKey) {
  // 99999999999 does not fit an int32_t, so it gives no id, though the prefix is still cut off.
  // "#5" has no second # and stays whole as the key, without a zero byte.
  struct Case {
    const char* file;
    int32_t id;
    std::string key;
  } cases[] = {
      {"#12#Chair.IFF", 12, Key("chair", "iff")},
      {"lamp.iff", kNoDataFileId, Key("lamp", "iff")},
      {"#abc#x.iff", kNoDataFileId, Key("x", "iff")},  // not a number: no id
      {"#99999999999#x.iff", kNoDataFileId, Key("x", "iff")},
      {"#5", kNoDataFileId, "#5"},
  };
  for (const Case& c : cases) {
    int32_t id = 0;
    std::string key;
    cDataFileCatalog::ParseFileName(c.file, &id, &key);
    EXPECT_EQ(id, c.id) << c.file;
    EXPECT_EQ(key, c.key) << c.file;
  }
}

TEST(cDataFileCatalogTest, ListsRegisteredFilesAcrossTwoFolders) {
  TempFolder t;
  t.Write("One/#12#Chair.IFF", "chair");
  t.Write("One/#1#a.iff", "");
  t.Write("One/notes.txt", "");
  t.Write("Two/#1#A.iff", "");  // the same key and id as One's: one entry
  t.Write("Two/#7#lamp.iff", "");
  t.Write("Two/Sub.iff/x", "");  // a folder is not a file of the type
  CTGFileManager m;
  ASSERT_TRUE(m.AddDirectory((t / "One").c_str(), false, true));
  ASSERT_TRUE(m.AddDirectory((t / "Two").c_str(), false, true));
  cDataFileCatalog c;
  c.SetFileManager(&m);
  cDataFileList list;
  // The result is dropped, so that the comparison after ListFiles sees only what that call
  // refused.
  platform::TakeRefusals();
  EXPECT_EQ(c.ListFiles(list, {t / "One", t / "Two\\"}, kIff), kDataFileOk);
  // ... but stands where one would: it is told, by its path.
  EXPECT_EQ(platform::TakeRefusals(), std::vector<std::string>{t / "Two/Sub.iff is a folder, not a file"});
  // The entries come in order of the key: a, chair, lamp, although their ids run 1, 12, 7.
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.At(0).nameKey, Key("a", "iff"));
  EXPECT_EQ(list.At(0).id, 1);
  EXPECT_EQ(list.At(1).nameKey, Key("chair", "iff"));
  EXPECT_EQ(list.At(1).id, 12);
  EXPECT_EQ(list.At(2).nameKey, Key("lamp", "iff"));
  EXPECT_EQ(list.At(2).id, 7);

  cDataFileList any;
  EXPECT_EQ(c.ListFiles(any, {t / "One"}, MakeTypeCode("****")), kDataFileOk);
  EXPECT_EQ(any.Count(), 3u);  // "****" is any extension, .txt included

  cDataFileHandle h;
  ASSERT_EQ(c.OpenListed(h, list.At(1)), kDataFileOk);
  EXPECT_EQ(h.GetSize(), 5u);
  EXPECT_EQ(h.GetId(), 12);
  EXPECT_STREQ(h.GetName().c_str(), "chair");
}

TEST(cDataFileCatalogTest, OpensByNameAndByIdThroughTheWildcardSearch) {
  TempFolder t;
  t.Write("A/other.iff", "");
  t.Write("B/#7#lamp.iff", "lamp!");
  t.Write("B/plain.iff", "p");
  cDataFileCatalog c;
  const cDataFileCatalog::DirectoryList dirs{t / "A", t / "B"};

  cDataFileHandle h;
  // Folder A has no match, so the search goes on to B, where neither case nor the #7# prefix
  // matters. The handle keeps the name as asked, while an open by id reports the one from the
  // file.
  ASSERT_EQ(c.OpenByName(h, dirs, kIff, "LAMP"), kDataFileOk);
  EXPECT_EQ(h.GetId(), 7);
  EXPECT_EQ(h.GetName(), "LAMP");
  EXPECT_EQ(h.GetSize(), 5u);
  EXPECT_EQ(h.GetTypeCode(), kIff);
  ASSERT_NE(h.GetStream(), nullptr);
  std::string text;
  *h.GetStream() >> text;
  EXPECT_EQ(text, "lamp!");

  cDataFileHandle byId;
  ASSERT_EQ(c.OpenById(byId, dirs, kIff, 7), kDataFileOk);
  EXPECT_EQ(byId.GetName(), "lamp");

  cDataFileHandle plain;
  ASSERT_EQ(c.OpenByName(plain, dirs, kIff, "plain"), kDataFileOk);
  EXPECT_EQ(plain.GetId(), kNoDataFileId);

  cDataFileHandle none;
  EXPECT_EQ(c.OpenByName(none, dirs, kIff, "missing"), kDataFileNotFound);
  EXPECT_EQ(c.OpenById(none, dirs, kIff, 8), kDataFileNotFound);
  EXPECT_EQ(none.GetStream(), nullptr);
  EXPECT_EQ(none.GetSize(), 0u);
}

TEST(cDataFileCatalogTest, SubTypesAndManagerFiles) {
  TempFolder t;
  tova_test::FarBuilder far;
  far.Add("floor.flr", "tiles");
  t.Write("D/pack.far", far.Build());
  CTGFileManager m;
  ASSERT_TRUE(m.AddDirectory((t / "D").c_str(), false, true));
  cDataFileCatalog c;
  c.SetFileManager(&m);
  const uint32_t kAll = MakeTypeCode("all ");
  c.RegisterType(kAll);
  c.AddSubType(kAll, MakeTypeCode("wll "));
  // Nothing matches wll, so the file is found through flr, and the handle then reports that
  // sub-type and not kAll.
  c.AddSubType(kAll, MakeTypeCode("flr "));
  const cDataFileCatalog::DirectoryList dirs{CTGFileManager::Normalize((t / "D").c_str())};
  cDataFileHandle h;
  // The kind is chosen before the open: it decides that a CTGFile from the manager is handed out
  // instead of a stream.
  h.SetKind(cDataFileHandle::kFile);
  ASSERT_EQ(c.OpenByName(h, dirs, kAll, "floor"), kDataFileOk);
  EXPECT_EQ(h.GetTypeCode(), MakeTypeCode("flr "));
  ASSERT_NE(h.GetFile(), nullptr);
  EXPECT_TRUE(h.GetFile()->IsShared());
  EXPECT_EQ(h.GetSize(), 5u);
  // Switching to a stream releases the file.
  h.SetStream(nullptr);
  EXPECT_EQ(h.GetFile(), nullptr);
  EXPECT_EQ(h.GetKind(), cDataFileHandle::kStream);

  // A type listed among its own sub-types is searched once, not forever.
  ASSERT_EQ(c.AddSubType(kAll, kAll), kDataFileOk);
  cDataFileHandle missing;
  missing.SetKind(cDataFileHandle::kFile);
  EXPECT_EQ(c.OpenByName(missing, dirs, kAll, "missing"), kDataFileNotFound);
  EXPECT_EQ(c.OpenById(missing, dirs, kAll, 3), kDataFileNotFound);
  // The cycle must not hide the real sub-types either, even after two searches that found nothing.
  EXPECT_EQ(c.OpenByName(missing, dirs, kAll, "floor"), kDataFileOk);
}

}  // namespace
