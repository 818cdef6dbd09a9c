// The tuning table written by the console's export is read back whole: by the
// next start of the game, whose own import applies what a designer changed
// in it, and by the catalogue dump.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/RunProgram.h"
#include "support/TovaScriptTest.h"

namespace {

class TovaTuning : public tova_test::TovaScriptTest {
protected:
    std::filesystem::path Table() const { return DataRootInUse() / "GameData" / "Tuning.txt"; }
    std::string ReadTable() const {
        std::ifstream in(Table(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteTable(const std::string& text) const {
        std::ofstream out(Table(), std::ios::binary | std::ios::trunc);
        out << text;
    }
};

TEST_F(TovaTuning, AnExportedTableIsReadBackWholeAndAChangeInItIsApplied) {
    const tova_test::ProgramRun exported = PlayScript("console #export\nticks 2\n");
    ASSERT_EQ(exported.code, 0) << exported.err;
    const std::string table = ReadTable();
    ASSERT_EQ(table.rfind("Tuning\tVersion 2\r\n", 0), 0u) << table;
    // Only blocks the next start can apply: no person's own file, which
    // opens only once a neighbourhood is chosen.
    EXPECT_EQ(table.find("\nUser"), std::string::npos) << table;

    const tova_test::ProgramRun dump = tova_test::RunProgram("catalog_dump", {"--data", DataRootInUse().string()});
    ASSERT_EQ(dump.code, 0) << dump.err;
    EXPECT_NE(dump.out.find("Tuning report:\n(no problems)\n"), std::string::npos) << dump.out;

    // A designer lowers the bed's first advertisement; the next start applies
    // it, as the next export of the values in use shows.
    const std::string block = "Bed\tads:";
    const size_t bed = table.find(block);
    ASSERT_NE(bed, std::string::npos) << table;
    const size_t row = table.find("\r\n", bed) + 2;
    const size_t value = table.find("max\t", row);
    ASSERT_NE(value, std::string::npos) << table;
    const size_t end = table.find("\r\n", value);
    const std::string before = table.substr(value + 4, end - value - 4);
    const std::string lowered = before == "1234" ? "1233" : "1234";
    WriteTable(table.substr(0, value + 4) + lowered + table.substr(end));

    const tova_test::ProgramRun again = PlayScript("console #export\nticks 2\n");
    ASSERT_EQ(again.code, 0) << again.err;
    const std::string reread = ReadTable();
    const std::string expected = table.substr(bed, value + 4 - bed) + lowered + "\r\n";
    EXPECT_NE(reread.find(expected), std::string::npos) << reread;
}

}  // namespace
