// Runs the real vornel program on small files and checks every byte it
// prints and writes, and its exit code.
#include "platform/FifoReader.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tova_test::ReadBytes;
using tova_test::WriteBytes;

namespace {

// Two complete entries. The #### marks enclose each name and text, and a template refers to a name
// with its marks on.
const std::string kTokens =
    "; French texts for the test\n"
    "token=####HELLO####\n"
    "english=####Hello####\n"
    "foreign=####Bonjour####\n"
    "\n"
    "token=####BYE####\n"
    "english=####Goodbye####\n"
    "foreign=####Au revoir####\n";

// The foreign texts are mapped in a first pass over the tokens file and the English ones in a
// second, so each name shows up twice, foreign first.
const std::string kMappings =
    "mapping:####HELLO#### to Bonjour\n"
    "mapping:####BYE#### to Au revoir\n"
    "mapping:####HELLO#### to Hello\n"
    "mapping:####BYE#### to Goodbye\n";

// Printed once both inputs have been read and before the template is filled, so a failed fill or
// write still shows it while an unreadable input does not.
const std::string kInserting = "Vornel: Inserting tokens.txt into tpl.txt.  Creating out.txt.\n";

// Gives each test its own scratch folder. Inputs and output live in its work subfolder, while the
// captured stdout and exit code sit beside it, where they cannot be mistaken for something vornel
// made.
class VornelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Ok());
        work = scratch / "work";
        fs::create_directory(work);
    }

    struct Result {
        // No real exit code is -1, so a result that was never filled in cannot pass for success.
        int code = -1;
        std::string out;
    };

    // Runs vornel in the work folder with the given arguments.
    Result Run(const std::vector<std::string>& args) {
        const auto quote = tova_test::ShellQuote;
        // Changing into the work folder lets the tests pass bare names such as tpl.txt, which
        // vornel repeats in its messages. The expected texts therefore hold no scratch path.
        std::string command = "cd " + quote(work.string()) + " && " + quote(std::string(TOVA_BIN_DIR) + "/vornel");
        for (const std::string& a : args) command += " " + quote(a);
        // Both output streams land in one file, and the exit code goes to another through echo.
        command += " > " + quote((scratch / "stdout").string()) + " 2>&1; echo $? > " +
                   quote((scratch / "code").string());
        // The status seen here is that of the final echo, not of vornel, so it stays 0 when vornel
        // fails. It only tells whether the shell could do its part.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Result r;
        r.out = ReadBytes(scratch / "stdout");
        r.code = std::atoi(ReadBytes(scratch / "code").c_str());
        return r;
    }

    // Rewrites both inputs but leaves an existing out.txt in place, which the tests on keeping old
    // output rely on. A test that needs a fresh start removes it first.
    Result Fill(const std::string& tokens, const std::string& tpl) {
        WriteBytes(work / "tokens.txt", tokens);
        WriteBytes(work / "tpl.txt", tpl);
        return Run({"tpl.txt", "tokens.txt", "out.txt"});
    }

    // Returns nullopt for an output that was never created, which keeps it apart from one that was
    // created empty, as the empty template does.
    std::optional<std::string> Output() {
        if (!fs::exists(work / "out.txt")) return std::nullopt;
        return ReadBytes(work / "out.txt");
    }

    tova_test::ScratchDir scratch;
    fs::path work;
};

TEST_F(VornelTest, FullFill) {
    Result r = Fill(kTokens, "Title: ####HELLO####!\nEnd: ####BYE####.\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, kMappings + kInserting);
    EXPECT_EQ(Output(), "Title: Bonjour!\nEnd: Au revoir.\n");
}

// The shapes of template the fill must handle, each with the tokens above.
TEST_F(VornelTest, TemplateShapes) {
    // Between adjacent tokens eight marks meet: the first four close HELLO and the next four open
    // BYE. No text lies between them, so the two translations join up directly.
    struct Case {
        const char* what;
        std::string tpl;
        std::optional<std::string> output;
    } cases[] = {
        {"starts with a token", "####HELLO#### le monde", "Bonjour le monde"},
        {"adjacent tokens", "a ####HELLO########BYE#### b", "a BonjourAu revoir b"},
        {"only tokens", "####BYE########HELLO########BYE####", "Au revoirBonjourAu revoir"},
        {"no markers at all", "plain text\r\nkept as is", "plain text\r\nkept as is"},
        {"empty", "", ""},
        {"crlf lines, no final line end", "####HELLO####\r\n\r\n####BYE####", "Bonjour\r\n\r\nAu revoir"},
    };
    for (const Case& c : cases) {
        // Without this, a run that wrote nothing could pass on the output of the case before.
        fs::remove(work / "out.txt");
        Result r = Fill(kTokens, c.tpl);
        EXPECT_EQ(r.code, 0) << c.what;
        EXPECT_EQ(r.out, kMappings + kInserting) << c.what;
        EXPECT_EQ(Output(), c.output) << c.what;
    }
}

// The fill ends at the first name it cannot find, so NOPE is reported and ALSO_NOPE is not. An
// opening mark with no closing one yields an empty name, shown as two marks side by side:
// ########.
TEST_F(VornelTest, MissingTokenStopsWithoutTouchingTheOutput) {
    struct Case {
        const char* what;
        std::string tpl;
        std::string key;
    } cases[] = {
        {"unknown name", "Hi ####HELLO#### and ####NOPE#### and ####ALSO_NOPE####", "####NOPE####"},
        {"unknown name first", "####NOPE####", "####NOPE####"},
        {"marker never closed", "Hi ####HELLO", "########"},
    };
    for (const Case& c : cases) {
        // Old content is put back for each case, so that a run which empties or replaces the file
        // before failing is caught.
        WriteBytes(work / "out.txt", "previous output");
        Result r = Fill(kTokens, c.tpl);
        EXPECT_EQ(r.code, 7) << c.what;
        EXPECT_EQ(r.out, kMappings + kInserting + "Vornel: Couldn't find token " + c.key + " in the map.\n")
            << c.what;
        EXPECT_EQ(Output(), "previous output") << c.what;
        EXPECT_FALSE(fs::exists(work / "out.txt.~tmp"));
    }
}

// The output is filled from the foreign texts alone. NEW has an English text, but that is no
// fallback: the gap is only a warning while the tokens are read, then ends the run with 7 once the
// template asks for the name.
TEST_F(VornelTest, TokenMissingFromTheForeignSection) {
    const std::string tokens = kTokens +
                               "token=####NEW####\n"
                               "english=####New text####\n";
    Result r = Fill(tokens, "####NEW####");
    EXPECT_EQ(r.code, 7);
    EXPECT_EQ(r.out,
              "mapping:####HELLO#### to Bonjour\n"
              "mapping:####BYE#### to Au revoir\n"
              "Vornel: Warning the token \"####NEW####\" has no foreign=#### text - in tokens.txt\n"
              "mapping:####HELLO#### to Hello\n"
              "mapping:####BYE#### to Goodbye\n"
              "mapping:####NEW#### to New text\n"
              "Vornel: Warning the number of english strings(3) != the number of foreign strings(2)"
              " - in tokens.txt\n" +
                  kInserting + "Vornel: Couldn't find token ####NEW#### in the map.\n");
    EXPECT_EQ(Output(), std::nullopt);
}

// The reverse gap is harmless to the fill, because the foreign text is there: three warnings, yet
// exit code 0. They come in a fixed order: the missing text during the English pass, then the
// counts, then the names found in only one map.
TEST_F(VornelTest, TokenMissingFromTheEnglishSection) {
    const std::string tokens = kTokens +
                               "token=####EXTRA####\n"
                               "foreign=####En plus####";  // and no final line end
    Result r = Fill(tokens, "####EXTRA####");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "mapping:####HELLO#### to Bonjour\n"
              "mapping:####BYE#### to Au revoir\n"
              "mapping:####EXTRA#### to En plus\n"
              "mapping:####HELLO#### to Hello\n"
              "mapping:####BYE#### to Goodbye\n"
              "Vornel: Warning the token \"####EXTRA####\" has no english=#### text - in tokens.txt\n"
              "Vornel: Warning the number of english strings(2) != the number of foreign strings(3)"
              " - in tokens.txt\n"
              "Vornel: Warning the token \"####EXTRA####\" exists in the foreign translation map, but not in the"
              " english translation map - in tokens.txt\n" +
                  kInserting);
    EXPECT_EQ(Output(), "En plus");
}

// An entry without its own foreign text takes the next entry's, which
// swallows that entry; the warning tells the translator.
TEST_F(VornelTest, EntryWithoutItsOwnSection) {
    // The search for A's foreign text runs on past B's token line and stops at Pain. Reading
    // resumes after that, so B never gets a foreign mapping, and the counts end at 2 English
    // against 1 foreign.
    const std::string tokens =
        "token=####A####\n"
        "english=####Apple####\n"
        "token=####B####\n"
        "english=####Bread####\n"
        "foreign=####Pain####\n";
    Result r = Fill(tokens, "[####A####]");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "Vornel: Warning the token \"####A####\" has no foreign=#### text of its own, the next token's text"
              " is used - in tokens.txt\n"
              "mapping:####A#### to Pain\n"
              "mapping:####A#### to Apple\n"
              "mapping:####B#### to Bread\n"
              "Vornel: Warning the number of english strings(2) != the number of foreign strings(1)"
              " - in tokens.txt\n" +
                  std::string(kInserting));
    EXPECT_EQ(Output(), "[Pain]");
}

// Equal English and foreign texts draw the untranslated warning but are still used. When a name is
// repeated the later entry wins, so X gives Deux and not Un. The entries also show that the three
// fields may share one line.
TEST_F(VornelTest, UntranslatedTextsAndRepeatedNames) {
    const std::string tokens =
        "token=####OK####english=####OK####foreign=####OK####\n"
        "token=####X####english=####One####foreign=####Un####\n"
        "token=####X####english=####Two####foreign=####Deux####\n";
    Result r = Fill(tokens, "####OK#### ####X####");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "mapping:####OK#### to OK\n"
              "mapping:####X#### to Un\n"
              "mapping:####X#### to Deux\n"
              "mapping:####OK#### to OK\n"
              "mapping:####X#### to One\n"
              "mapping:####X#### to Two\n"
              "Vornel: Warning the token \"####OK####\" is untranslated as \"OK\" - in tokens.txt\n" +
                  kInserting);
    EXPECT_EQ(Output(), "OK Deux");
}

TEST_F(VornelTest, CrLfTokensFileReadsLikeLf) {
    std::string crlf;
    for (char c : kTokens) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Cuts the two bytes of the last CR LF, so the file ends right on the closing mark.
    crlf.resize(crlf.size() - 2);  // and no final line end
    Result r = Fill(crlf, "####HELLO####, ####BYE####\r\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, kMappings + kInserting);
    EXPECT_EQ(Output(), "Bonjour, Au revoir\r\n");
}

TEST_F(VornelTest, WrongArgumentCountsShowUsage) {
    // Covers zero to two arguments and four; three is the one count accepted. The input files made
    // below are good, so the usage text can only come from the count.
    const std::vector<std::vector<std::string>> argLists = {
        {}, {"tpl.txt"}, {"tpl.txt", "tokens.txt"}, {"tpl.txt", "tokens.txt", "out.txt", "extra"}};
    WriteBytes(work / "tokens.txt", kTokens);
    WriteBytes(work / "tpl.txt", "####HELLO####");
    for (const auto& args : argLists) {
        Result r = Run(args);
        EXPECT_EQ(r.code, 1) << args.size();
        EXPECT_EQ(r.out, "\nUsage: Vornel RAW_TEMPLATE_FILE  TOKENS_FILE  OUTPUT_FILE\n") << args.size();
        EXPECT_FALSE(fs::exists(work / "out.txt"));
        EXPECT_FALSE(fs::exists(work / "extra"));
    }
}

// The tokens are read before the template. A tokens failure therefore exits with 2 and prints no
// mappings, while a template failure exits with 5 after all of them.
TEST_F(VornelTest, UnreadableInputs) {
    struct Case {
        const char* what;
        bool tokensAsFolder, tokensMissing, tplAsFolder, tplMissing;
        int code;
        std::string out;
    } cases[] = {
        {"tokens missing", false, true, false, false, 2,
         "Vornel: Couldn't find file tokens.txt\nVornel: Error reading foreign Tokens\n"},
        {"tokens a folder", true, false, false, false, 2,
         "Vornel: Couldn't read tokens.txt, it is a folder\nVornel: Error reading foreign Tokens\n"},
        {"template missing", false, false, false, true, 5,
         kMappings + "Vornel: Couldn't find file tpl.txt\nVornel: Error reading Template\n"},
        {"template a folder", false, false, true, false, 5,
         kMappings + "Vornel: Couldn't read tpl.txt, it is a folder\nVornel: Error reading Template\n"},
    };
    for (const Case& c : cases) {
        // The whole folder goes, since a tokens.txt or tpl.txt that was a folder in one case must
        // be a plain file, or absent, in the next.
        fs::remove_all(work);
        fs::create_directory(work);
        if (c.tokensAsFolder) fs::create_directory(work / "tokens.txt");
        else if (!c.tokensMissing) WriteBytes(work / "tokens.txt", kTokens);
        if (c.tplAsFolder) fs::create_directory(work / "tpl.txt");
        else if (!c.tplMissing) WriteBytes(work / "tpl.txt", "####HELLO####");
        Result r = Run({"tpl.txt", "tokens.txt", "out.txt"});
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_FALSE(fs::exists(work / "out.txt")) << c.what;
    }
}

// On a file system that tells case apart, the names given on the command line match no file
// exactly, so vornel has to look for them without regard to case.
TEST_F(VornelTest, InputNamesIgnoreLetterCase) {
    WriteBytes(work / "Tokens.TXT", kTokens);
    WriteBytes(work / "TPL.txt", "####HELLO####");
    Result r = Run({"tpl.txt", "tokens.txt", "out.txt"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(Output(), "Bonjour");
}

TEST_F(VornelTest, UnwritableOutputKeepsWhatWasThere) {
    const std::string head = kMappings + kInserting;
    const std::string fail = "Vornel: Error writing output file out.txt\n";

    // Read-only, as Windows refuses it even to an administrator.
    WriteBytes(work / "out.txt", "read-only output");
    // The call replaces the whole mode, which leaves no write bit for anyone.
    fs::permissions(work / "out.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Result r = Fill(kTokens, "####HELLO####");
    EXPECT_EQ(r.code, 6);
    EXPECT_EQ(r.out, head + "Vornel: Couldn't write out.txt, it is read-only\n" + fail);
    EXPECT_EQ(Output(), "read-only output");
    // The name must be free before a folder can take it in the next step.
    fs::remove(work / "out.txt");

    // The nested folder gives the output folder some content, so its survival shows that nothing
    // was cleared to make room.
    fs::create_directories(work / "out.txt" / "inside");
    r = Fill(kTokens, "####HELLO####");
    EXPECT_EQ(r.code, 6);
    EXPECT_EQ(r.out, head + "Vornel: Couldn't write out.txt, it is a folder\n" + fail);
    EXPECT_TRUE(fs::exists(work / "out.txt" / "inside"));
    fs::remove_all(work / "out.txt");

    // A folder that does not exist: nothing can be created at all.
    r = Run({"tpl.txt", "tokens.txt", "missing/out.txt"});
    // The shared kInserting names out.txt, so the line is spelled out here with the other path.
    // The temporary file is created beside the target, which is why the missing folder already
    // stops that step.
    EXPECT_EQ(r.code, 6);
    EXPECT_EQ(r.out, kMappings +
                         "Vornel: Inserting tokens.txt into tpl.txt.  Creating missing/out.txt.\n"
                         "Vornel: cannot save \"missing/out.txt\": creating \"missing/out.txt.~tmp\" failed:"
                         " No such file or directory\n"
                         "Vornel: Error writing output file missing/out.txt\n");
    EXPECT_FALSE(fs::exists(work / "missing"));
}

// An output that is a named pipe goes to the pipe's reader, and the pipe
// stays; one that is a link fills the file it leads to, and the link stays.
TEST_F(VornelTest, PipeAndLinkOutputsAreWrittenThrough) {
    WriteBytes(work / "tokens.txt", kTokens);
    WriteBytes(work / "tpl.txt", "Title: ####HELLO####!\n");
    const std::string filled = "Title: Bonjour!\n";

    ASSERT_TRUE(tova_test::MakeFifo(work / "out.fifo"));
    // The reader is set up before the run, because opening a pipe for writing waits until some
    // process has it open for reading.
    tova_test::FifoReader reader(work / "out.fifo");
    Result r = Run({"tpl.txt", "tokens.txt", "out.fifo"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(reader.Finish(), filled);
    // symlink_status looks at the entry itself without following it. Saving by renaming a
    // temporary file over the name would leave a regular file here.
    EXPECT_EQ(fs::symlink_status(work / "out.fifo").type(), fs::file_type::fifo);

    fs::create_directory(work / "kept");
    // At 33 bytes this is longer than the 16 bytes written over it, so a target that was not cut
    // to length would show a leftover tail.
    WriteBytes(work / "kept" / "target.txt", "the old text, longer than the new");
    // A relative link target is resolved from the folder holding the link, so this leads to
    // work/kept/target.txt.
    fs::create_symlink("kept/target.txt", work / "out.txt");
    r = Run({"tpl.txt", "tokens.txt", "out.txt"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(fs::symlink_status(work / "out.txt").type(), fs::file_type::symlink);
    EXPECT_EQ(ReadBytes(work / "kept" / "target.txt"), filled);
    EXPECT_FALSE(fs::exists(work / "kept" / "target.txt.~tmp"));
}

// A device that refuses the bytes is a failed write, told as such.
TEST_F(VornelTest, AFullDeviceIsAFailedWrite) {
    // On Linux every write to /dev/full fails with "No space left on device", which stands in for
    // a full disk. Elsewhere the test is skipped.
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "/dev/full cannot be written here";
    fs::create_symlink("/dev/full", work / "out.txt");
    Result r = Fill(kTokens, "####HELLO####");
    EXPECT_EQ(r.code, 6);
    EXPECT_EQ(r.out, kMappings + kInserting +
                         "Vornel: cannot save \"out.txt\": writing \"/dev/full\" failed: No space left on device\n"
                         "Vornel: Error writing output file out.txt\n");
    // The failed write must leave the link itself in place.
    EXPECT_EQ(fs::symlink_status(work / "out.txt").type(), fs::file_type::symlink);
}

}  // namespace
