// Every developer program, and the game, given an empty name, a path that is
// not there, a folder where a file belongs (or a file where a folder does),
// a file it cannot read, or a number outside what it can show: it refuses
// with a sentence on the standard error that says what was wrong and a
// failing exit code, never an abort, and writes no picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/BuildFolders.h"
#include "support/CopyDataRoot.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using tova_test::ProgramRun;

// One run of one program. The expected text may be just a part of the standard error, so a row can
// stop before words that differ between systems, such as the reason a file could not be opened.
struct Refusal {
  const char* program;
  std::vector<std::string> args;  // {root} {dir} {file} {missing} {out} stand for the fixture's paths
  std::string says;               // what the standard error must hold (after the same replacements)
};

// Puts the real paths in place of the names in braces, so "{dir}: cannot open" becomes the scratch
// folder's path followed by the same words. The search goes on behind the inserted path, so a path
// that held the name itself would not be expanded again without end. Names that are not in the
// list stay as they are.
std::string Fill(std::string text, const std::vector<std::pair<std::string, std::string>>& paths) {
  for (const auto& [name, path] : paths)
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + path.size()))
      text.replace(at, name.size(), path);
  return text;
}

// Built on the first call and then shared. The rows hold placeholders because the scratch paths
// are not known until the test runs.
const std::vector<Refusal>& Refusals() {
  // Rows of one program differ in the kind of mistake, and each kind has its own sentence: ngh
  // import gets an empty name, a folder and a missing file. Size matters for numbers too. The
  // scroll 99999999 can be read and is judged against the lot, while 99999999999 is too large for
  // 32 bits and gets the usage text. With three frames the scroll is taken twice, between the
  // frames. Rows that pass {out} also give the program a chance to write a picture it should not.
  static const std::vector<Refusal> table = {
      {"iffdump", {"{dir}"}, "{dir}: cannot open as a resource file"},
      {"dfm_ls", {""}, "dfm_ls: no folder was named."},
      {"dfm_ls", {"{file}"}, "dfm_ls: the folder {file} is not a folder."},
      {"catalog_dump", {"--data", "{missing}"}, "catalog_dump: the data root {missing} is not there."},
      {"catalog_dump", {"--data", "{dir}"}, "catalog_dump: the data root {dir} holds no GameData folder."},
      {"bhavasm", {"check", "{dir}"}, "bhavasm: the file {dir} is a folder, not a file."},
      {"bhavasm", {"asm", "", "{out}"}, "bhavasm: no file was named."},
      {"treedump", {"--data", "{root}", "{missing}"}, "is not an object file of the catalogue"},
      {"routedump", {"--replay", "{dir}"}, "routedump: cannot read {dir}"},
      {"artgen", {"--out", ""}, "artgen: no output folder was named."},
      {"artgen", {"--out", "{file}"}, "artgen: the output folder {file} is not a folder."},
      {"texmake", {"--out", "{dir}", "{missing}"}, "texmake: {missing}: cannot read"},
      {"imgconv", {"{dir}", "{out}"}, "imgconv: no codec for"},
      {"lotgen", {"99", "1", "{out}"}, "usage: lotgen SIZE(4-64)"},
      {"lotgen", {"16", "1", "{dir}"}, "lotgen: saving the layers to {dir} failed"},
      {"simrun", {"--data", "{root}", "--lot", "99", "--ticks", "1"}, "simrun: cannot open"},
      {"simrun", {"--data", "{root}", "--family", "999", "--ticks", "1"}, "simrun: no family 999"},
      {"lotobjects", {"--data", "{dir}", "--size", "16"}, "lotobjects: the data root {dir} holds no GameData folder."},
      {"lotobjects", {"--data", "{root}", "--load", "{dir}"}, "lotobjects: cannot open {dir}"},
      {"ngh", {"--data", "{root}", "import", ""}, "ngh: No family file was named."},
      {"ngh", {"--data", "{root}", "import", "{dir}"}, "ngh: The family file {dir} is a folder, not a file."},
      {"ngh", {"--data", "{root}", "import", "{missing}"}, "ngh: The family file here is not there."},
      {"ngh", {"--data", "{missing}", "list"}, "ngh: the data root {missing} is not there."},
      {"famtool", {"--data", "{root}", "move-in", ""}, "famtool: No family file was named."},
      {"famtool", {"--data", "{root}", "move-in", "{dir}"}, "famtool: The family file {dir} is a folder, not a file."},
      {"famtool", {"--data", "{dir}", "list"}, "famtool: the neighbourhood file {dir}/UserData/Neighborhood.iff"},
      {"famtool", {"--data", "{root}", "portrait", "3", "9999", "{out}"},
       "famtool: a portrait's kind is 2002 to 2007, not 9999."},
      {"famtool", {"--data", "{root}", "export", "999"}, "famtool: there is no family 999."},
      {"famtool", {"--data", "{root}", "bmp", "{dir}", "{out}"}, "famtool: the picture {dir} is a folder, not a file."},
      {"webexport", {"--pub", "{dir}"}, "webexport: {dir} is not a content file"},
      {"uidemo", {"--headless", "--script", "{dir}"}, "uidemo: {dir} is a folder, not a script"},
      {"uidemo", {"--headless", "--data", ""}, "--data needs a folder"},
      {"gamewin", {"--data", "{root}", "--window", "cpanel", "--headless", "--script", ""}, "--script needs a file"},
      {"gamewin", {"--data", "{root}", "--window", "cpanel", "--headless", "--mode", "99"}, "--mode takes 0 to 4"},
      {"fontdemo", {"--data", "{root}", "--lang", "999", "hi", "{out}"}, "fontdemo: --lang takes a language 1-20"},
      {"lotview", {"--data", "{root}", "--lot", "1", "--center", "99999,99999", "--out", "{out}"},
       "lotview: the tile 99999,99999 is not on lot 1, whose tiles run from 0 to "},
      {"lotview", {"--data", "{root}", "--lot", "1", "--center", "-1,5", "--out", "{out}"},
       "lotview: the tile -1,5 is not on lot 1"},
      {"lotview", {"--data", "{root}", "--lot", "99", "--out", "{out}"}, "lotview: cannot open"},
      {"lotview", {"--data", "{root}", "--lot", "1", "--scroll", "99999999,5", "--out", "{out}"},
       "lotview: the scroll 99999999,5, taken 1 time, takes the view off lot 1, which it may scroll by "},
      {"lotview", {"--data", "{root}", "--lot", "1", "--frames", "3", "--scroll", "999999,999999", "--out", "{out}"},
       "lotview: the scroll 999999,999999, taken 2 times, takes the view off lot 1"},
      {"lotview", {"--data", "{root}", "--lot", "1", "--scroll", "99999999999,5", "--out", "{out}"}, "usage: lotview"},
      {"fw_demo", {"--quit-after", "abc"}, "fw_demo: --quit-after takes a number of calls from 1 to 1000000, not 'abc'."},
      {"fw_demo", {"--quit-after", "-1"}, "fw_demo: --quit-after takes a number of calls from 1 to 1000000, not '-1'."},
      {"fw_demo", {"--quit-after", "99999999999999"}, "not '99999999999999'."},
      {"uidemo", {"--headless", "--language", "99999"}, "uidemo: --language takes a language 1-20, not 99999."},
      {"vekinfo", {"--registry", "{dir}"}, "vekinfo: the settings store {dir} is a folder, not a file."},
      {"run.sh", {"--data", ""}, "run.sh: --data needs a data root; an empty name names none."},
      {"run.sh", {"--data", "{missing}"}, "run.sh: the data root {missing} is not a folder."},
      {"lotview", {"--data", "{root}", "--lot", "1", "--person", "999,999", "--out", "{out}"},
       "lotview: tile 999,999,1 does not take"},
      {"spriteview", {"sheet", "--file", "", "--out", "{out}"}, "usage:\n  spriteview"},
      {"spriteview", {"shadows", "--data", "{root}", "--zoom", "9", "--out", "{out}"}, "usage:\n  spriteview"},
      {"spriteview", {"patterns", "--data", "{dir}"}, "spriteview: the data root {dir} holds no GameData folder."},
      {"view3d", {"--mesh", "{dir}", "--out", "{out}"}, "view3d: the mesh {dir} is a folder, not a file."},
      {"view3d", {"--mesh", "cube", "--out", "{dir}"}, "view3d: the output file {dir} is a folder, not a file."},
      {"chrview", {"--data", "{missing}", "--dump"}, "chrview: the data root {missing} is not there."},
      {"chrview", {"--data", "{file}", "--dump"}, "chrview: the data root {file} is not a folder."},
      {"playsnd", {"{dir}"}, "playsnd: {dir} is neither a .wav nor an XA file"},
      {"playsnd", {"--bank", "{missing}", "--track", "1", "--seconds", "1", "--offline", "{out}"},
       "playsnd: the bank folder {missing} is not there."},
      {"playmovie", {"{dir}", "--frames", "{dir}", "--wav", "{out}"}, "playmovie: {dir}: the movie file cannot be opened"},
      {"platcheck", {"--headless", "--dump", "{dir}"}, "platcheck: the picture {dir} is a folder, not a file."},
      {"vekmkpatch", {"{dir}", "{dir}", "n", "{out}"}, "vekmkpatch: cannot read {dir}"},
      {"vekhost", {"--name", "x", "--registry", "{dir}"}, "vekhost: the settings store {dir} is a folder, not a file."},
      {"buildscript", {"--lot", "{root}/UserData/Houses/House01.iff", "--script", "{dir}"},
       "buildscript: the script {dir} is a folder, not a file."},
      {"launcherpics", {"--out", "{out}", "{dir}"}, "launcherpics: the picture description {dir} is a folder, not a file."},
      {"tarncalc", {"project", "1e999", "nan", "3"}, "usage: tarncalc"},
      {"playsnd", {"--data", "{missing}", "--event", "UI_click", "--offline", "{out}"},
       "playsnd: the data root {missing} is not there."},
      {"playsnd", {"--score", "{dir}", "--seconds", "1", "--seed", "1", "--log", "{out}", "--offline", "{out}"},
       "playsnd: the score {dir} is a folder, not a file."},
      {"tova", {"--headless", "--script", "{dir}"}, "tova: {dir} is a folder, not a script"},
      {"tova", {"--headless", "--script", ""}, "--script needs a file"},
      {"tova", {"--headless", "--script", "{missing}"}, "tova: cannot read {missing}"},
  };
  return table;
}

TEST(PathRefusals, EveryProgramRefusesInASentenceAndNeverAborts) {
  tova_test::ScratchDir scratch;
  // Stops at once, since every path below lies in this folder.
  ASSERT_TRUE(scratch.Ok());
  const fs::path root = scratch / "root";
  // A true result means the copy failed. The programs work on a copy, so one that wrongly accepts
  // its input and writes does not change the starter data that other tests use.
  ASSERT_FALSE(tova_test::MakeOwnDataRoot(tova_test::StarterDataRoot(), root)) << "no data root to play on";
  // This one folder plays two parts: a folder where a file belongs, and a data root without
  // GameData. Both need it to exist and to stay empty, which is checked after each run.
  fs::create_directories(scratch / "folder");
  // Stands in where a folder belongs. The temporary stream closes at the end of the statement, so
  // the text is on disk before a program starts.
  std::ofstream(scratch / "plain.txt") << "not a resource file\n";
  // The test itself does not create this file, so finding it after a run means the program wrote
  // it.
  const fs::path out = scratch / "picture.png";
  // The last part of {missing} matters: ngh names the file without its folders, so its row expects
  // "The family file here", and renaming "here" would break that row. The folder "gone" is not
  // made either, which lets the loop see whether a program created folders on the way.
  std::vector<std::pair<std::string, std::string>> paths = {
      {"{root}", root.string()},
      {"{dir}", (scratch / "folder").string()},
      {"{file}", (scratch / "plain.txt").string()},
      {"{missing}", (scratch / "gone" / "here").string()},
      {"{out}", out.string()},
  };
  // A copy, because rows may be added below and the shared table is constant.
  std::vector<Refusal> table = Refusals();
  // A file that cannot be opened, where the permission holds (the superuser
  // reads every file, so there the case is left out).
  const fs::path locked = scratch / "locked.iff";
  // Written before the permissions are taken away, as it could not be opened for writing
  // afterwards.
  std::ofstream(locked) << "IFF";
  // Removing a file needs rights on its folder and not on the file, so the scratch folder can
  // still be cleaned up.
  fs::permissions(locked, fs::perms::none);
  if (!std::ifstream(locked)) {
    // The path and its rows are added together: without the path, Fill would leave {locked} in the
    // arguments and the programs would report a missing file instead.
    paths.push_back({"{locked}", locked.string()});
    table.push_back({"bhavasm", {"check", "{locked}"}, "bhavasm: the file {locked} cannot be read."});
    // Like the row for the missing file, this expects the bare file name, which has to match the
    // name given to locked above.
    table.push_back({"ngh", {"--data", "{root}", "import", "{locked}"}, "ngh: The family file locked.iff"});
  }
  // The table is complete here, so the references into it stay valid. The checks inside are
  // EXPECTs, so one failing program does not keep the others from running.
  for (const Refusal& r : table) {
    std::vector<std::string> args;
    for (const std::string& a : r.args) args.push_back(Fill(a, paths));
    std::string line = r.program;
    // The quotes make an empty argument visible as '' in the trace.
    for (const std::string& a : args) line += " '" + a + "'";
    // Adds the command line to every failure in this round; without it a failed check would not
    // tell which row it came from.
    SCOPED_TRACE(line);
    // The game runs in its data root; the play script runs on this build.
    ProgramRun run;
    // The program is a plain character pointer, so it is compared through std::string; comparing
    // two pointers would compare addresses.
    if (r.program == std::string("run.sh")) {
      // The script is told where the build is through TOVA_BUILD, the folder above the one with
      // the programs.
      std::string command = "TOVA_BUILD=" + tova_test::ShellQuote((fs::path(TOVA_BIN_DIR) / "..").string()) +
                            " bash " + tova_test::ShellQuote((fs::path(TOVA_SOURCE_DIR) / "scripts" / "run.sh").string());
      // Each argument is quoted by itself, so the empty data root reaches the script as an
      // argument instead of vanishing from the command line.
      for (const std::string& a : args) command += " " + tova_test::ShellQuote(a);
      // The captured output gets a scratch folder of its own, away from the folders that are
      // checked for stray files below.
      tova_test::ScratchDir capture;
      run = tova_test::RunCommandLine(command, capture);
    } else {
      run = tova_test::RunProgram(r.program, args, r.program == std::string("tova") ? root.string() : "");
    }
    // Zero would mean that the program took the bad input for good.
    EXPECT_GE(run.code, 1) << run.out << run.err;
    // Refusals end with 1 or 2. A shell reports a program ended by a signal as 128 plus the
    // signal's number, 134 for an abort, so the upper bound tells a crash from a refusal.
    EXPECT_LE(run.code, 2) << "not a refusal but an abort or a crash\n" << run.err;
    // The expected text is filled with the same paths as the arguments, so a message that names
    // another path fails.
    EXPECT_NE(run.err.find(Fill(r.says, paths)), std::string::npos) << run.err;
    // The GNU C++ runtime starts its message about an uncaught exception with these words. This
    // finds one even if the exit code happens to look like a refusal.
    EXPECT_EQ(run.err.find("terminate called"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out)) << "a refused run wrote its picture";
    // Nothing of the refused run is left for the next.
    std::error_code ec;
    // The file is normally not there. The error code form keeps a failed removal from throwing and
    // ending the loop.
    fs::remove(out, ec);
    // Looks at the parent folder, so it also catches a program that made the folders and then
    // failed on the file.
    EXPECT_FALSE(fs::exists(scratch / "gone")) << "a path that was not there was made";
    fs::remove_all(scratch / "gone", ec);
    // Also guards the rows that follow: a data root that had gained files could be refused for
    // another reason, or not at all.
    EXPECT_TRUE(fs::is_empty(scratch / "folder")) << "something was written into the folder";
    // Has work to do only after the check above failed. Emptying the folder keeps that failure
    // from being counted against the next program.
    for (const auto& entry : fs::directory_iterator(scratch / "folder", ec)) fs::remove_all(entry.path(), ec);
  }
}

}  // namespace
