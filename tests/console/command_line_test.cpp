// The command line of both programs, run as a user starts them: --help, -h and --version,
// the refusal of anything else, and the line on standard error that names the working
// folder when a data file is missing there.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "tests/support/run_program.h"

namespace {

struct Started {
    std::string out, err;
    int status = -1;
};

// Runs `program` with `arguments` in `folder`, the input being `input`.
Started run(const std::string& program, const std::string& arguments, const std::string& input,
            const std::string& folder) {
    const std::string dir = zarn_test::make_temp_dir();
    {
        FILE* in = std::fopen((dir + "/in").c_str(), "w");
        std::fputs(input.c_str(), in);
        std::fclose(in);
    }
    const std::string command = "cd '" + folder + "' && timeout 60 '" + program + "' " + arguments +
                                " <'" + dir + "/in' >'" + dir + "/out' 2>'" + dir + "/err'";
    Started r;
    const int status = std::system(command.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = zarn_test::read_file(dir + "/out");
    r.err = zarn_test::read_file(dir + "/err");
    return r;
}

struct Program {
    const char* name;
    const char* version;
    const char* data_files[3];
};

class CommandLine : public ::testing::TestWithParam<Program> {
   protected:
    std::string path() const { return std::string(ZARN_BINARY_DIR "/") + GetParam().name; }
};

TEST_P(CommandLine, HelpNamesTheWorkingFolderAndTheDataFiles) {
    for (const char* flag : {"--help", "-h"}) {
        const Started r = run(path(), flag, "", ZARN_BINARY_DIR);
        EXPECT_EQ(r.status, 0) << flag;
        EXPECT_EQ(r.out.rfind(std::string("usage: ") + GetParam().name, 0), 0u) << r.out;
        EXPECT_NE(r.out.find("working folder"), std::string::npos) << r.out;
        for (const char* file : GetParam().data_files) {
            if (file) {
                EXPECT_NE(r.out.find(file), std::string::npos) << file << "\n" << r.out;
            }
        }
        EXPECT_NE(r.out.find(ZARN_BINARY_DIR), std::string::npos) << r.out;  // the build's
        EXPECT_NE(r.out.find("share/zarn/"), std::string::npos) << r.out;    // an install's
        EXPECT_EQ(r.out.find("This is "), std::string::npos) << "the console started";
        EXPECT_EQ(r.err, "");
    }
}

TEST_P(CommandLine, VersionAndUnknownFlags) {
    const Started version = run(path(), "--version", "", ZARN_BINARY_DIR);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string(GetParam().version) + "\n");
    for (const char* flag : {"--verbose", "-x", "--", "book.bk", "--help=1"}) {
        const Started r = run(path(), std::string("'") + flag + "'", "quit\n", ZARN_BINARY_DIR);
        EXPECT_EQ(r.status, 2) << flag;
        EXPECT_EQ(r.out, "") << flag;  // neither the console nor a banner
        EXPECT_NE(r.err.find(std::string("unknown option '") + flag + "'"), std::string::npos)
            << r.err;
    }
}

// Started in a folder without its files, each program keeps its texts and names the
// folder's full path and each missing file on standard error.
TEST_P(CommandLine, MissingDataFilesNameTheWorkingFolder) {
    const std::string empty = zarn_test::make_temp_dir();
    const Started r = run(path(), "", "quit\n", empty);
    const bool is_zarn16 = std::string(GetParam().name) == "zarn16";
    EXPECT_EQ(r.status, is_zarn16 ? 1 : 0);
    EXPECT_NE(r.out.find(is_zarn16 ? "cannot continue, press ENTER to exit"
                                   : "playing without opening book"),
              std::string::npos)
        << r.out;
    for (const char* file : GetParam().data_files) {
        if (!file || (is_zarn16 && std::string(file) == "tournament.bk")) continue;
        EXPECT_NE(r.err.find("working folder " + empty + " has no " + file + "\n"),
                  std::string::npos)
            << r.err;
    }
    // In its folder nothing is missing and nothing is said.
    EXPECT_EQ(run(path(), "", "quit\n", ZARN_BINARY_DIR).err, "");
}

INSTANTIATE_TEST_SUITE_P(
    BothPrograms, CommandLine,
    ::testing::Values(Program{"zarn17",
                              "zarn17 (ZARN 1.7 beta 2)",
                              {"books/white_book.bk", "books/black_book.bk", nullptr}},
                      Program{
                          "zarn16", "zarn16 (ZARN 1.6g)", {"big.bk", "tournament.bk", "zarn.ini"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
