// The settings reader of zarn16: its messages, how it reads the tokens after each asterisk,
// the key table, and the shipped default file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/support/capture.h"
#include "tests/support/program_state.h"
#include "zarn16/search/settings.h"

using namespace zarn;
using zarn_test::output_of;
using zarn_test::reset_program_state;

namespace {

namespace fs = std::filesystem;

using Values = std::vector<int32_t>;
using Changes = std::vector<std::pair<const char*, int32_t>>;

// Every setting, in key-table order: key i of setting_names names setting_value(i).
Values current_values() {
    Values v;
    for (int i = 0; i < SETTING_COUNT; i++) v.push_back(setting_value(i));
    return v;
}

// Taken during static initialisation, before any test has run or reset anything.
const Values values_at_start = current_values();

// The built-in defaults (what a reset gives; the shipped file must agree) with the given
// settings changed.
Values defaults_with(const Changes& changes) {
    const Settings kept = settings;
    reset_settings();
    Values v = current_values();
    settings = kept;
    for (const auto& [key, value] : changes) {
        const int i = setting_index(key);
        if (i < 0) {
            ADD_FAILURE() << "test names no key: " << key;
            continue;
        }
        v[i] = value;
    }
    return v;
}

// Per setting, so that a failure names the key.
void expect_values(const Values& expected) {
    for (int i = 0; i < SETTING_COUNT; i++)
        EXPECT_EQ(setting_value(i), expected[i]) << setting_names[i];
}

const std::string FOUND = "\nzarn.ini found. Loading values....   done. \n\n";
const std::string NOT_FOUND = "\nNo zarn.ini file found - setting internal default values.";

class Zarn16Settings : public ::testing::Test {
   protected:
    // The reader opens "zarn.ini" in the working directory, so every test has a directory
    // of its own: ctest runs the tests side by side.
    void SetUp() override {
        reset_program_state();
        char name[] = "/tmp/zarn_settings_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    void write_file(const std::string& text) {
        std::ofstream(dir / SETTINGS_FILE, std::ios::binary) << text;
    }
    // Runs load_settings inside the test's directory; returns what it printed.
    std::string load() {
        const fs::path home = fs::current_path();
        fs::current_path(dir);
        const std::string out = output_of(load_settings);
        fs::current_path(home);
        return out;
    }
    std::string load(const std::string& text) {
        write_file(text);
        return load();
    }

    struct Case {
        std::string text;
        Changes changes;  // everything else keeps its default
    };
    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.size() < 200 ? c.text : c.text.substr(0, 60) + "...");
            reset_settings();
            EXPECT_EQ(load(c.text), FOUND);
            expect_values(defaults_with(c.changes));
        }
    }

    fs::path dir;
};

TEST_F(Zarn16Settings, DefaultsHoldFromProgramStartAndAfterReset) {
    EXPECT_EQ(values_at_start, defaults_with({}));
    for (int i = 0; i < SETTING_COUNT; i++) setting_value(i) = 12345;
    reset_settings();
    expect_values(defaults_with({}));
}

// Distinct keys, each found at its own place, then empty slots; their order is the shipped
// file's (below).
TEST_F(Zarn16Settings, KeyTableHoldsTheKeysThenEmptySlots) {
    std::set<std::string> keys;
    for (int i = 0; i < SETTING_COUNT; i++) {
        EXPECT_STRNE(setting_names[i], "") << i;
        EXPECT_EQ(setting_index(setting_names[i]), i) << setting_names[i];
        keys.insert(setting_names[i]);
    }
    EXPECT_EQ(keys.size(), static_cast<size_t>(SETTING_COUNT));
    for (int i = SETTING_COUNT; i < 100; i++) EXPECT_STREQ(setting_names[i], "") << i;
    // Two keys never share a setting.
    std::set<const int32_t*> fields;
    for (int i = 0; i < SETTING_COUNT; i++) fields.insert(&setting_value(i));
    EXPECT_EQ(fields.size(), static_cast<size_t>(SETTING_COUNT));
}

TEST_F(Zarn16Settings, MessagesWithAndWithoutAFile) {
    const struct {
        std::optional<std::string> file;
        std::string output;
    } cases[] = {
        {std::nullopt, NOT_FOUND},
        {"", FOUND},
        {"only words, and no setting in them\n", FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.value_or("(no file)"));
        EXPECT_EQ(c.file ? load(*c.file) : load(), c.output);
        expect_values(defaults_with({}));
    }
}

TEST_F(Zarn16Settings, EachAsteriskStartsANameAndAValueToken) {
    check({
        {"*resign_on 0\n", {{"resign_on", 0}}},
        {"* resign_on 0\n", {{"resign_on", 0}}},
        {"*resign_on\t0\r\n*draw_on 0\r\n", {{"resign_on", 0}, {"draw_on", 0}}},
        {"*drawlimitthreshold\n200\n", {{"drawlimitthreshold", 200}}},
        // The value token of draw_on is "*resign_on"; the 0 after it is comment.
        {"*draw_on\n*resign_on 0\n", {{"draw_on", 0}}},
        {"*Draw_on 0\n*DRAW_ON 0\n", {}},
        {"*draw 0\n*draw_onx 0\n", {}},
        {"*end_game 35\n*end_game 45\n", {{"end_game", 45}}},
        {"the weight of a\ndoubled pawn\n*penalty_doubled_pawn 25 hundredths\n",
         {{"penalty_doubled_pawn", 25}}},
        // Tokens end only at white space, so this asterisk starts nothing.
        {"*aggressive_on 1*draw_on 0\n", {{"aggressive_on", 1}}},
        {"*whiteknight_end 500\n", {{"whiteknight_end", 500}}},
        {"*blackking_middle 350\n", {{"blackking_middle", 350}}},
        // A key at the end of the file has an empty value.
        {"*end_game 45\n*drawforcethreshold", {{"end_game", 45}, {"drawforcethreshold", 0}}},
        {"*drawforcethreshold \n\n", {{"drawforcethreshold", 0}}},
        {"*resign_on 0\n*", {{"resign_on", 0}}},
        {"* \n", {}},
    });
}

TEST_F(Zarn16Settings, ValuesReadAsLeadingIntegers) {
    check({
        {"*middle_game -1500\n", {{"middle_game", -1500}}},
        {"*end_game +7\n", {{"end_game", 7}}},
        {"*drawforcethreshold 12abc\n", {{"drawforcethreshold", 12}}},
        {"*draw_on abc\n", {{"draw_on", 0}}},
        {"*end_game 99999999999\n", {{"end_game", INT32_MAX}}},
        {"*end_game -99999999999\n", {{"end_game", INT32_MIN}}},
        {"*end_game 2147483648\n", {{"end_game", INT32_MAX}}},
        {"*end_game -2147483648\n", {{"end_game", INT32_MIN}}},
    });
}

TEST_F(Zarn16Settings, OverLongTokensAreCutAndMatchNothing) {
    const std::string long_text(10000, 'n');
    check({
        // The asterisk deep inside the long name belongs to it and starts nothing; the
        // reader is back in step at the next line.
        {"*" + long_text + "*resign_on 0\n*draw_on 0\n", {{"draw_on", 0}}},
        {"*draw_on" + long_text + " 0\n", {}},
        {"*end_game " + long_text + "*resign_on 0\n", {{"end_game", 0}}},
        {"*end_game " + std::string(10000, '9') + "\n*draw_on 0\n",
         {{"end_game", INT32_MAX}, {"draw_on", 0}}},
    });
}

TEST_F(Zarn16Settings, EveryKeySetsItsOwnSettingAndNoOther) {
    for (int i = 0; i < SETTING_COUNT; i++) {
        SCOPED_TRACE(setting_names[i]);
        reset_settings();
        const int32_t value = 700 + i;  // no default is near, and every range holds it
        std::ostringstream file;
        file << '*' << setting_names[i] << ' ' << value;
        EXPECT_EQ(load(file.str()), FOUND);
        Values expected = defaults_with({});
        expected[i] = value;
        expect_values(expected);
    }
}

TEST_F(Zarn16Settings, ApplySettingMatchesWholeKeysOnly) {
    apply_setting("", "5");  // the empty slots of the key table
    apply_setting("resign", "0");
    apply_setting("resign_on_", "0");
    expect_values(defaults_with({}));
    apply_setting("resign_on", "0");
    expect_values(defaults_with({{"resign_on", 0}}));
}

TEST_F(Zarn16Settings, LaterLoadsKeepWhatTheFileDoesNotName) {
    EXPECT_EQ(load("*draw_on 0\n*end_game 45\n"), FOUND);
    // draw_on keeps 0, not its default.
    EXPECT_EQ(load("*end_game 50\n"), FOUND);
    expect_values(defaults_with({{"draw_on", 0}, {"end_game", 50}}));
    fs::remove(dir / SETTINGS_FILE);
    EXPECT_EQ(load(), NOT_FOUND);
    expect_values(defaults_with({{"draw_on", 0}, {"end_game", 50}}));
}

TEST_F(Zarn16Settings, ShippedFileNamesEveryKeyOnceWithItsDefault) {
    std::ifstream in(ZARN_SOURCE_DIR "/data/zarn16/zarn.ini", std::ios::binary);
    ASSERT_TRUE(in.is_open());
    std::stringstream text;
    text << in.rdbuf();
    const std::string shipped = text.str();

    // The name token after every asterisk, in file order: the keys in key-table order.
    std::vector<std::string> names, keys;
    for (auto star = shipped.find('*'); star != std::string::npos;
         star = shipped.find('*', star + 1)) {
        std::istringstream(shipped.substr(star + 1, 100)) >> names.emplace_back();
    }
    for (int i = 0; i < SETTING_COUNT; i++) keys.push_back(setting_names[i]);
    EXPECT_EQ(names, keys);

    // Start from values that no default has, so that only the file can restore them.
    for (int i = 0; i < SETTING_COUNT; i++) setting_value(i) = -7;
    EXPECT_EQ(load(shipped), FOUND);
    expect_values(defaults_with({}));
}

// The range of every key: material values within 5000 either way, the pawn and rook weights
// within 1000, the draw limit from 1; switches, thresholds and move counts take any value.
TEST_F(Zarn16Settings, EveryKeyHasItsRange) {
    const Values defaults = defaults_with({});
    for (int i = 0; i < SETTING_COUNT; i++) {
        const std::string key = setting_names[i];
        SCOPED_TRACE(key);
        const bool material = key.rfind("white", 0) == 0 || key.rfind("black", 0) == 0;
        const bool weight = key.rfind("penalty_", 0) == 0 || key.rfind("bonus_", 0) == 0;
        SettingRange expected = {INT32_MIN, INT32_MAX};
        if (material) expected = {-5000, 5000};
        if (weight) expected = {-1000, 1000};
        if (key == "drawlimitthreshold") expected = {1, INT32_MAX};
        EXPECT_EQ(setting_ranges[i].min, expected.min);
        EXPECT_EQ(setting_ranges[i].max, expected.max);
        // Every default lies in its range.
        EXPECT_EQ(clamp_setting(i, defaults[i]), defaults[i]);
    }
    EXPECT_EQ(setting_index("resign"), -1);
    EXPECT_EQ(setting_index(""), -1);
}

// A value outside its range is reported once, on a line of its own, and the nearest sound
// value is used; the ends of a range themselves are taken silently.
TEST_F(Zarn16Settings, ValuesOutOfRangeAreReportedAndHeldAtTheNearestEnd) {
    const std::string greeting = "\nzarn.ini found. Loading values....   ";
    const std::string done = "done. \n\n";
    EXPECT_EQ(load("*whitepawn_opening 300000000\n*drawlimitthreshold 0\n"
                   "*penalty_doubled_pawn -2147483648\n*blackqueen_end 5001abc\n"
                   "*whiteking_end 2147483647\n"),
              greeting + "\nzarn.ini: whitepawn_opening 300000000 out of range, using 5000\n" +
                  "zarn.ini: drawlimitthreshold 0 out of range, using 1\n" +
                  "zarn.ini: penalty_doubled_pawn -2147483648 out of range, using -1000\n" +
                  "zarn.ini: blackqueen_end 5001abc out of range, using 5000\n" +
                  "zarn.ini: whiteking_end 2147483647 out of range, using 5000\n" + done);
    expect_values(defaults_with({{"whitepawn_opening", 5000},
                                 {"drawlimitthreshold", 1},
                                 {"penalty_doubled_pawn", -1000},
                                 {"blackqueen_end", 5000},
                                 {"whiteking_end", 5000}}));
    check({
        {"*whitepawn_opening 5000\n*blackpawn_end -5000\n*bonus_open_file_rook 1000\n"
         "*penalty_isolated_pawn -1000\n*drawlimitthreshold 1\n",
         {{"whitepawn_opening", 5000},
          {"blackpawn_end", -5000},
          {"bonus_open_file_rook", 1000},
          {"penalty_isolated_pawn", -1000},
          {"drawlimitthreshold", 1}}},
        {"*draw_on -2147483648\n*resignthreshold_end 2147483647\n*middle_game -5\n",
         {{"draw_on", INT32_MIN}, {"resignthreshold_end", INT32_MAX}, {"middle_game", -5}}},
    });
    // Each reading reports what it finds.
    reset_settings();
    EXPECT_EQ(load("*drawlimitthreshold -3\n"),
              greeting + "\nzarn.ini: drawlimitthreshold -3 out of range, using 1\n" + done);
    EXPECT_EQ(load(),
              greeting + "\nzarn.ini: drawlimitthreshold -3 out of range, using 1\n" + done);
}

// A junk file cannot flood the output: one reading reports each setting once and 20 values
// in all, then says how many more it left out; every value is held in its range all the same.
TEST_F(Zarn16Settings, ReportsOfOneReadingAreBounded) {
    const std::string greeting = "\nzarn.ini found. Loading values....   ";
    const std::string done = "done. \n\n";
    // The 36 material keys, each at 9000, the first three times over.
    std::vector<std::string> material;
    for (int i = 0; i < SETTING_COUNT; i++)
        if (setting_ranges[i].max == MATERIAL_LIMIT) material.push_back(setting_names[i]);
    ASSERT_EQ(material.size(), 36u);
    std::string file = "*" + material[0] + " 9000\n*" + material[0] + " 9000\n";
    std::string reports = "\n";
    Changes changes;
    for (size_t k = 0; k < material.size(); k++) {
        file += "*" + material[k] + " 9000\n";
        if (k < 20) reports += "zarn.ini: " + material[k] + " 9000 out of range, using 5000\n";
        changes.push_back({setting_names[setting_index(material[k].c_str())], 5000});
    }
    // 2 repeats and 16 keys past the twentieth.
    const std::string expected =
        greeting + reports + "zarn.ini: 18 more out of range, not reported\n" + done;
    EXPECT_EQ(load(file), expected);
    expect_values(defaults_with(changes));
    // Each reading starts afresh.
    EXPECT_EQ(load(), expected);
    // One setting wrong a hundred thousand times is one report and one count.
    std::string junk;
    for (int n = 0; n < 100000; n++) junk += "*drawlimitthreshold -3 ";
    EXPECT_EQ(load(junk), greeting + "\nzarn.ini: drawlimitthreshold -3 out of range, using 1\n" +
                              "zarn.ini: 99999 more out of range, not reported\n" + done);
    // Outside a reading, every value out of range is told.
    for (int n = 0; n < 30; n++)
        EXPECT_EQ(output_of([] { apply_setting("drawlimitthreshold", "0"); }),
                  "zarn.ini: drawlimitthreshold 0 out of range, using 1\n");
}

// A FIFO or a device as "zarn.ini" would never end or block reading: it counts as missing.
TEST_F(Zarn16Settings, SettingsFileThatIsNotRegularIsMissing) {
    ASSERT_EQ(mkfifo((dir / SETTINGS_FILE).c_str(), 0600), 0);
    EXPECT_EQ(load(), NOT_FOUND);
    fs::remove(dir / SETTINGS_FILE);
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        fs::create_symlink(device, dir / SETTINGS_FILE);
        EXPECT_EQ(load(), NOT_FOUND);
        fs::remove(dir / SETTINGS_FILE);
    }
    fs::create_directory(dir / SETTINGS_FILE);
    EXPECT_EQ(load(), NOT_FOUND);
    expect_values(defaults_with({}));
}

}  // namespace
